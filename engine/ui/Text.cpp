/*
 * Stores what a label shows, marks the graphic dirty only when a setting really changes, and turns
 * font and material addresses into loaded objects. Fields hands the raw members to a visitor, and
 * OnCreated then loads by address whatever has not been set already. RichText holds two materials:
 * one that labels with the same address share, and a private copy made on demand that takes
 * precedence when drawing.
 */
#include "engine/ui/Text.h"

#include "engine/assets/AssetAddresses.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/ui/TextMarkup.h"

#include <cmath>
#include <map>

namespace Engine
{

void LabelBase::SetText(std::string_view text)
{
    if (text == text_)
        return;
    text_ = text;
    SetVerticesDirty();
}

void LabelBase::SetFont(std::shared_ptr<const Font> font)
{
    if (font == font_)
        return;
    font_ = std::move(font);
    // The comparison above is by pointer, not content. A new font dirties everything, where the
    // other settings here dirty only the vertices.
    SetAllDirty();
}

void LabelBase::SetFontSize(float size)
{
    if (!std::isfinite(size))
        return;
    const float s = Mathf::Clamp(size, 1.0f, 1000.0f);
    // Compares the clamped size: after 5000 is stored as 1000, setting 5000 again changes nothing.
    if (s != fontSize_)
    {
        fontSize_ = s;
        SetVerticesDirty();
    }
}

void LabelBase::SetFontStyle(FontStyle style)
{
    if (style != fontStyle_)
    {
        fontStyle_ = style;
        SetVerticesDirty();
    }
}

void LabelBase::SetAlignment(TextAnchor anchor)
{
    if (anchor != alignment_)
    {
        alignment_ = anchor;
        SetVerticesDirty();
    }
}

void LabelBase::SetHorizontalOverflow(HorizontalWrapMode mode)
{
    if (mode != horizontalOverflow_)
    {
        horizontalOverflow_ = mode;
        SetVerticesDirty();
    }
}

void LabelBase::SetVerticalOverflow(VerticalWrapMode mode)
{
    if (mode != verticalOverflow_)
    {
        verticalOverflow_ = mode;
        SetVerticesDirty();
    }
}

void LabelBase::SetLineSpacing(float spacing)
{
    if (std::isfinite(spacing) && spacing != lineSpacing_)
    {
        lineSpacing_ = spacing;
        SetVerticesDirty();
    }
}

std::string LabelBase::ShownText() const
{
    return SupportsMarkup() ? TextMarkup::PlainText(text_) : text_;
}

void LabelBase::Fields(FieldVisitor& f)
{
    Graphic::Fields(f);
    f.Field("text", text_);
    f.Field("font", fontAddress_);
    f.Field("fontSize", fontSize_);
    f.Field("fontStyle", fontStyle_);
    f.Field("alignment", alignment_);
    f.Field("horizontalOverflow", horizontalOverflow_);
    f.Field("verticalOverflow", verticalOverflow_);
    f.Field("lineSpacing", lineSpacing_);
}

void LabelBase::OnCreated()
{
    // A font set before creation wins over the address.
    if (!font_ && !fontAddress_.empty())
        SetFont(AssetAddresses::Load<Font>(fontAddress_));
}

void Text::SetSupportRichText(bool value)
{
    if (value != supportRichText_)
    {
        supportRichText_ = value;
        SetVerticesDirty();
    }
}

void Text::Fields(FieldVisitor& f)
{
    LabelBase::Fields(f);
    f.Field("supportRichText", supportRichText_);
}

std::shared_ptr<FontMaterial> SharedFontMaterial(std::string_view address)
{
    // One editable material per address while any label holds it.
    static std::map<std::string, std::weak_ptr<FontMaterial>, std::less<>> shared;
    const auto it = shared.find(address);
    // An entry may outlive its material, because the map holds only weak pointers. Then lock()
    // gives null and the code falls through to load again and replace the entry.
    if (it != shared.end())
        if (auto live = it->second.lock())
            return live;
    auto loaded = AssetAddresses::Load<FontMaterial>(address);
    // Returns before the map is touched, so a failed address is tried again on the next call.
    if (!loaded)
        return nullptr;
    // Labels edit this copy, and the loaded asset stays as it was.
    auto material = std::make_shared<FontMaterial>(*loaded);
    shared[std::string(address)] = material;
    return material;
}

void RichText::SetFontSharedMaterial(std::shared_ptr<FontMaterial> material)
{
    // ActiveMaterial prefers the own copy, so keeping it would hide the new shared look.
    ownMaterial_.reset();
    sharedMaterial_ = std::move(material);
    SetMaterialDirty();
}

const std::shared_ptr<FontMaterial>& RichText::GetFontMaterial()
{
    if (!ownMaterial_)
    {
        // The copy is taken once: later edits to the shared material do not reach it. Without a
        // shared material the label starts from a default one.
        ownMaterial_ = sharedMaterial_ ? std::make_shared<FontMaterial>(*sharedMaterial_)
                                       : std::make_shared<FontMaterial>();
        // The label now draws with another object, so even this first read dirties the material.
        SetMaterialDirty();
    }
    return ownMaterial_;
}

void RichText::Fields(FieldVisitor& f)
{
    LabelBase::Fields(f);
    f.Field("fontMaterial", materialAddress_);
}

void RichText::OnCreated()
{
    LabelBase::OnCreated();
    // A material set earlier is kept, as with the font.
    if (!sharedMaterial_ && !materialAddress_.empty())
        SetFontSharedMaterial(SharedFontMaterial(materialAddress_));
}

} // namespace Engine
