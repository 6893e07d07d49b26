#pragma once
// Draws what the screen-space canvases of the current frame show into a picture of the screen size,
// so that a person can look at an interface the headless process only models: meshes with their
// sprites, labels laid out by Pango (markup, wrapping, alignment, outlines), rect masks and group
// alpha. Camera canvases are drawn first, overlays on top, each by sort order. Drawing is not
// anti-aliased at mesh edges, so that tests can check exact pixels.
// Main thread only; links cairo and Pango, which the battle server never does.
#include "engine/rendering/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace Engine
{

class Graphic;
class IScreenCamera;
class LabelBase;

class PictureWriter
{
public:
    PictureWriter() = default;
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Brings the canvases up to date, then draws them over `background`. The picture keeps the
    // screen's size.
    void Draw(Color background = Color::Clear());
    // The last drawing, row 0 at the bottom (the screen's y).
    const Texture2D& Picture();
    // Draws and writes a PNG; false (logged) when the file cannot be written.
    bool WritePng(const std::string& path, Color background = Color::Clear());

    // Characters of the last drawing that no installed font could show.
    int UnknownGlyphs() const { return unknownGlyphs_; }

    // Lets go of the font and drawing caches that Pango, fontconfig and cairo keep for the process, so
    // that a leak checker sees none at exit. No picture may be drawn afterwards.
    static void ReleaseSharedCaches();

    // Where interface tests leave pictures for a person to look at: $CORVID_PICTURES_DIR, else
    // the build folder's "pictures"; made when missing.
    static std::string PicturesFolder();

private:
    void EnsureSurface(int32_t width, int32_t height);
    void DrawGraphic(Graphic& graphic, const IScreenCamera* camera);
    void DrawLabel(LabelBase& label, const IScreenCamera* camera);
    cairo_surface_t* TintedTexture(const Texture2D& texture, Color32 tint);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    Texture2D picture_;
    bool pictureStale_ = true;
    int unknownGlyphs_ = 0;
    struct TintEntry
    {
        const Texture2D* texture;
        uint32_t tint;
        cairo_surface_t* surface;
    };
    std::vector<TintEntry> tinted_;
};

} // namespace Engine
