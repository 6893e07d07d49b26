#include "engine/picture/PictureWriter.h"

#include "engine/math/Mathf.h"
#include "engine/rendering/PngCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Engine
{

namespace
{
uint32_t Pack(Color32 c)
{
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 |
           static_cast<uint32_t>(c.b) << 8 | c.a;
}

// Screen pixels (y up) to cairo's device space (y down).
struct Projector
{
    const IScreenCamera* camera;
    const Matrix4x4* localToWorld;
    double height;
    void operator()(Vector3 local, double& x, double& y) const
    {
        const Vector2 s = RectTransform::WorldToScreenPoint(camera, localToWorld->MultiplyPoint3x4(local));
        x = s.x;
        y = height - s.y;
    }
};

Color Modulate(Color32 vertex, Color tint)
{
    const Color v = vertex.ToColor();
    return {v.r * tint.r, v.g * tint.g, v.b * tint.b, v.a * tint.a};
}
} // namespace

PictureWriter::~PictureWriter()
{
    for (TintEntry& e : tinted_)
        cairo_surface_destroy(e.surface);
    if (cr_ != nullptr)
        cairo_destroy(cr_);
    if (surface_ != nullptr)
        cairo_surface_destroy(surface_);
}

void PictureWriter::EnsureSurface(int32_t width, int32_t height)
{
    if (surface_ != nullptr && width == width_ && height == height_)
        return;
    if (cr_ != nullptr)
        cairo_destroy(cr_);
    if (surface_ != nullptr)
        cairo_surface_destroy(surface_);
    width_ = width;
    height_ = height;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

cairo_surface_t* PictureWriter::TintedTexture(const Texture2D& texture, Color32 tint)
{
    const uint32_t key = Pack(tint);
    for (const TintEntry& e : tinted_)
        if (e.texture == &texture && e.tint == key)
            return e.surface;
    const int w = texture.Width(), h = texture.Height();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const Color t = tint.ToColor();
    for (int y = 0; y < h; ++y)
    {
        // Texture row 0 is the bottom row; cairo's row 0 is the top.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(h - 1 - y) * stride);
        for (int x = 0; x < w; ++x)
        {
            const Color32 p = texture.GetPixel(x, y);
            const float a = p.a / 255.0f * t.a;
            const auto ch = [a](uint8_t v, float k) { return static_cast<uint32_t>(v * k * a + 0.5f); };
            row[x] = static_cast<uint32_t>(a * 255.0f + 0.5f) << 24 | ch(p.r, t.r) << 16 | ch(p.g, t.g) << 8 |
                     ch(p.b, t.b);
        }
    }
    cairo_surface_mark_dirty(s);
    tinted_.push_back({&texture, key, s});
    return s;
}

void PictureWriter::DrawGraphic(Graphic& graphic, const IScreenCamera* camera)
{
    const VertexHelper& mesh = graphic.GetMesh();
    if (mesh.indices.empty())
        return;
    Color tint = graphic.CurrentTint();
    tint.a *= CanvasGroup::GroupAlpha(graphic.GetSceneObject());
    if (tint.a <= 0.0f)
        return;
    const Projector project{camera, &graphic.GetTransform()->LocalToWorldMatrix(),
                            static_cast<double>(height_)};
    const std::shared_ptr<const Texture2D> texture = graphic.MainTexture();
    cairo_save(cr_);
    Rect clip;
    if (graphic.ScreenClipRect(camera, clip))
    {
        cairo_rectangle(cr_, clip.x, height_ - clip.YMax(), clip.width, clip.height);
        cairo_clip(cr_);
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        const int ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= mesh.CurrentVertCount() || ib >= mesh.CurrentVertCount() ||
            ic >= mesh.CurrentVertCount())
            continue;
        const UIVertex& a = mesh.vertices[static_cast<size_t>(ia)];
        const UIVertex& b = mesh.vertices[static_cast<size_t>(ib)];
        const UIVertex& c = mesh.vertices[static_cast<size_t>(ic)];
        double ax, ay, bx, by, cx, cy;
        project(a.position, ax, ay);
        project(b.position, bx, by);
        project(c.position, cx, cy);
        cairo_new_path(cr_);
        cairo_move_to(cr_, ax, ay);
        cairo_line_to(cr_, bx, by);
        cairo_line_to(cr_, cx, cy);
        cairo_close_path(cr_);
        const Color col = Modulate(a.color, tint);
        if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0)
        {
            cairo_set_source_rgba(cr_, col.r, col.g, col.b, col.a);
            cairo_fill(cr_);
            continue;
        }
        // The affine map from texture pixels (cairo rows, y down) to the screen that takes the three
        // texture coordinates to the three corners.
        const double tw = texture->Width(), th = texture->Height();
        const double u0 = a.uv0.x * tw, v0 = (1.0 - a.uv0.y) * th;
        const double u1 = b.uv0.x * tw, v1 = (1.0 - b.uv0.y) * th;
        const double u2 = c.uv0.x * tw, v2 = (1.0 - c.uv0.y) * th;
        const double det = (u1 - u0) * (v2 - v0) - (u2 - u0) * (v1 - v0);
        if (std::abs(det) < 1e-12)
        {
            // Degenerate texture coordinates: the texel's colour fills the triangle.
            const Color32 texel =
                texture->GetPixel(static_cast<int32_t>(u0), static_cast<int32_t>(a.uv0.y * th));
            const Color t = texel.ToColor();
            cairo_set_source_rgba(cr_, t.r * col.r, t.g * col.g, t.b * col.b, t.a * col.a);
            cairo_fill(cr_);
            continue;
        }
        // Screen = M * texture: solve for M's rows.
        const double du1 = u1 - u0, dv1 = v1 - v0, du2 = u2 - u0, dv2 = v2 - v0;
        const double xx = ((bx - ax) * dv2 - (cx - ax) * dv1) / det;
        const double xy = ((cx - ax) * du1 - (bx - ax) * du2) / det;
        const double yx = ((by - ay) * dv2 - (cy - ay) * dv1) / det;
        const double yy = ((cy - ay) * du1 - (by - ay) * du2) / det;
        cairo_matrix_t toScreen;
        cairo_matrix_init(&toScreen, xx, yx, xy, yy, ax - xx * u0 - xy * v0, ay - yx * u0 - yy * v0);
        cairo_matrix_t toTexture = toScreen;
        if (cairo_matrix_invert(&toTexture) != CAIRO_STATUS_SUCCESS)
            continue;
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(TintedTexture(*texture, Color32(col)));
        cairo_pattern_set_matrix(pattern, &toTexture);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_set_source(cr_, pattern);
        cairo_fill(cr_);
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr_);
}

void PictureWriter::DrawLabel(LabelBase& label, const IScreenCamera* camera)
{
    const RectTransform* rect = label.GetRectTransform();
    if (rect == nullptr || label.GetText().empty())
        return;
    Color base = label.color * label.CurrentTint();
    base.a *= CanvasGroup::GroupAlpha(label.GetSceneObject());
    const FontMaterial* material = nullptr;
    if (auto* rich = dynamic_cast<RichText*>(&label))
        if (rich->ActiveMaterial())
        {
            material = rich->ActiveMaterial().get();
            base = base * material->faceColor;
        }
    if (base.a <= 0.0f)
        return;
    // The rectangle on the screen and the size of one local unit there.
    Vector2 lo = Vector2::PositiveInfinity(), hi = Vector2::NegativeInfinity();
    for (const Vector3& corner : rect->GetWorldCorners())
    {
        const Vector2 s = RectTransform::WorldToScreenPoint(camera, corner);
        lo = Vector2::Min(lo, s);
        hi = Vector2::Max(hi, s);
    }
    const float localWidth = rect->GetRect().width;
    const float unit = localWidth > 0.0f ? (hi.x - lo.x) / localWidth : 1.0f;
    const double boxX = lo.x, boxY = height_ - hi.y, boxW = hi.x - lo.x, boxH = hi.y - lo.y;

    static std::vector<TextRun> runs;
    if (label.SupportsMarkup())
        TextMarkup::Parse(label.GetText(), runs);
    else
        runs.assign(1, TextRun{label.GetText()});
    std::string text;
    for (const TextRun& r : runs)
        text += r.text;

    PangoLayout* layout = pango_cairo_create_layout(cr_);
    PangoFontDescription* desc = pango_font_description_new();
    const auto& font = label.GetFont();
    pango_font_description_set_family(desc, font ? font->family.c_str() : "DejaVu Sans");
    const FontStyle style = label.GetFontStyle();
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic || (font && font->bold);
    const bool italic =
        style == FontStyle::Italic || style == FontStyle::BoldAndItalic || (font && font->italic);
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc, label.FontSize() * unit * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));

    PangoAttrList* attrs = pango_attr_list_new();
    guint start = 0;
    auto channel = [](float v) { return static_cast<guint16>(Mathf::Clamp01(v) * 65535.0f + 0.5f); };
    for (const TextRun& r : runs)
    {
        const guint end = start + static_cast<guint>(r.text.size());
        const Color c = r.hasColor ? Color(r.color.r, r.color.g, r.color.b, r.color.a * base.a) : base;
        auto add = [&](PangoAttribute* a)
        {
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attrs, a);
        };
        add(pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)));
        add(pango_attr_foreground_alpha_new(channel(c.a)));
        if (r.bold)
            add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
        if (r.italic)
            add(pango_attr_style_new(PANGO_STYLE_ITALIC));
        if (r.size > 0.0f)
            add(pango_attr_size_new_absolute(static_cast<int>(r.size * unit * PANGO_SCALE)));
        start = end;
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    const int column = static_cast<int>(label.Alignment()) % 3;
    const int line = static_cast<int>(label.Alignment()) / 3;
    if (label.HorizontalOverflow() == HorizontalWrapMode::Wrap)
    {
        pango_layout_set_width(layout, static_cast<int>(boxW * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, column == 0   ? PANGO_ALIGN_LEFT
                                       : column == 1 ? PANGO_ALIGN_CENTER
                                                     : PANGO_ALIGN_RIGHT);
    pango_layout_set_spacing(
        layout, static_cast<int>((label.LineSpacing() - 1.0f) * label.FontSize() * unit * PANGO_SCALE));
    int textW = 0, textH = 0;
    pango_layout_get_pixel_size(layout, &textW, &textH);
    double x = boxX;
    if (label.HorizontalOverflow() != HorizontalWrapMode::Wrap)
        x = column == 0 ? boxX : column == 1 ? boxX + (boxW - textW) / 2.0 : boxX + boxW - textW;
    const double y = line == 0 ? boxY : line == 1 ? boxY + (boxH - textH) / 2.0 : boxY + boxH - textH;

    cairo_save(cr_);
    Rect clip;
    if (label.ScreenClipRect(camera, clip))
    {
        cairo_rectangle(cr_, clip.x, height_ - clip.YMax(), clip.width, clip.height);
        cairo_clip(cr_);
    }
    if (label.VerticalOverflow() == VerticalWrapMode::Truncate)
    {
        cairo_rectangle(cr_, boxX, boxY, boxW, boxH);
        cairo_clip(cr_);
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    cairo_move_to(cr_, x, y);
    if (material != nullptr && material->outlineWidth > 0.0f)
    {
        pango_cairo_layout_path(cr_, layout);
        const Color o = material->outlineColor;
        cairo_set_source_rgba(cr_, o.r, o.g, o.b, o.a * base.a);
        cairo_set_line_width(cr_, material->outlineWidth * label.FontSize() * unit);
        cairo_stroke(cr_);
        cairo_move_to(cr_, x, y);
    }
    pango_cairo_show_layout(cr_, layout);
    unknownGlyphs_ += pango_layout_get_unknown_glyphs_count(layout);
    cairo_restore(cr_);
    g_object_unref(layout);
}

void PictureWriter::Draw(Color background)
{
    Canvas::ForceUpdateCanvases();
    unknownGlyphs_ = 0;
    EnsureSurface(Screen::Width(), Screen::Height());
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, background.r, background.g, background.b, background.a);
    cairo_paint(cr_);
    cairo_restore(cr_);
    static std::vector<Canvas*> canvases;
    Canvas::RootCanvases(canvases);
    for (Canvas* canvas : canvases)
    {
        if (canvas->renderMode == RenderMode::WorldSpace)
            continue;
        const IScreenCamera* camera = canvas->ScreenCamera();
        for (Graphic* g : canvas->OrderedGraphics())
        {
            if (!g->IsActiveAndEnabled())
                continue;
            if (auto* label = dynamic_cast<LabelBase*>(g))
                DrawLabel(*label, camera);
            else
                DrawGraphic(*g, camera);
        }
    }
    cairo_surface_flush(surface_);
    for (TintEntry& e : tinted_)
        cairo_surface_destroy(e.surface);
    tinted_.clear();
    pictureStale_ = true;
}

const Texture2D& PictureWriter::Picture()
{
    if (!pictureStale_ || surface_ == nullptr)
        return picture_;
    if (picture_.Width() != width_ || picture_.Height() != height_)
        picture_ = Texture2D("picture", width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<Color32>& pixels = picture_.Pixels();
    for (int y = 0; y < height_; ++y)
    {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(height_ - 1 - y) * stride);
        for (int x = 0; x < width_; ++x)
        {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Cairo keeps premultiplied colour.
            const auto un = [a](uint32_t v)
            { return static_cast<uint8_t>(a == 0 ? 0 : (v * 255 + a / 2) / a); };
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
                Color32(un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), static_cast<uint8_t>(a));
        }
    }
    pictureStale_ = false;
    return picture_;
}

bool PictureWriter::WritePng(const std::string& path, Color background)
{
    Draw(background);
    std::vector<uint8_t> bytes;
    if (!PngCodec::Encode(Picture(), bytes))
    {
        Log::Error("cannot encode the picture " + path);
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        Log::Error("cannot write the picture " + path);
        return false;
    }
    return true;
}

void PictureWriter::ReleaseSharedCaches()
{
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}

std::string PictureWriter::PicturesFolder()
{
    const char* env = std::getenv("CORVID_PICTURES_DIR");
#ifdef CORVID_PICTURES_DEFAULT
    std::string folder = env != nullptr && *env != '\0' ? env : CORVID_PICTURES_DEFAULT;
#else
    std::string folder = env != nullptr && *env != '\0' ? env : "pictures";
#endif
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

} // namespace Engine
