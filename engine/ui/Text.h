#pragma once
// Labels. The model keeps what a label shows and how, and never measures glyphs: its mesh is empty and
// its touch area is its rectangle; the picture writer lays the text out.
// - Text: the toolkit label (font, size, style, alignment, wrap and overflow, markup on request).
// - RichText: the second kind, markup always on, whose look comes from a font material shared by every
//   label that holds it (FontMaterial()` gives the label a copy of its own).
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

enum class TextAnchor : int32_t
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class FontStyle : int32_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};

enum class HorizontalWrapMode : int32_t
{
    Wrap = 0,
    Overflow = 1,
};

enum class VerticalWrapMode : int32_t
{
    Truncate = 0,
    Overflow = 1,
};

// The font material at an address, shared by every caller while one holds it; null when it cannot
// be loaded.
std::shared_ptr<FontMaterial> SharedFontMaterial(std::string_view address);

class LabelBase : public MaskableGraphic
{
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    const std::shared_ptr<const Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<const Font> font);
    // Clamped to 1..1000.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    virtual bool SupportsMarkup() const = 0;
    // The text as shown, without markup when markup is on.
    std::string ShownText() const;

    void Fields(FieldVisitor& f);
    // Loads the font a template named by address ("font").
    void OnCreated() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }

    std::string text_;
    std::shared_ptr<const Font> font_;
    std::string fontAddress_;
    float fontSize_ = 14.0f;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
};

class Text : public LabelBase
{
public:
    bool SupportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value);
    bool SupportsMarkup() const override { return supportRichText_; }

    void Fields(FieldVisitor& f);

private:
    bool supportRichText_ = true;
};

class RichText : public LabelBase
{
public:
    RichText() { fontSize_ = 36.0f; }

    bool SupportsMarkup() const override { return true; }
    // The shared look; setting it drops the label's own copy.
    const std::shared_ptr<FontMaterial>& FontSharedMaterial() const { return sharedMaterial_; }
    void SetFontSharedMaterial(std::shared_ptr<FontMaterial> material);
    // The label's own copy of the shared look, made on first use.
    const std::shared_ptr<FontMaterial>& GetFontMaterial();
    // What draws the label: the own copy when there is one, else the shared material (may be null).
    const std::shared_ptr<FontMaterial>& ActiveMaterial() const
    {
        return ownMaterial_ ? ownMaterial_ : sharedMaterial_;
    }

    void Fields(FieldVisitor& f);
    void OnCreated() override;

private:
    std::shared_ptr<FontMaterial> sharedMaterial_;
    std::shared_ptr<FontMaterial> ownMaterial_;
    std::string materialAddress_;
};

} // namespace Engine
