#pragma once
// The root of an interface: where its graphics are drawn and in which order.
// - ScreenSpaceOverlay: world units are screen pixels, origin bottom left; the canvas rectangle covers
//   the screen divided by the scale factor.
// - ScreenSpaceCamera: the same rectangle placed `planeDistance` in front of the camera, filling its
//   view; without a camera it behaves as an overlay.
// - WorldSpace: the rectangle is laid out like any other.
// Canvases below another canvas join the root's drawing order. Root canvases draw by mode (camera
// canvases, then overlays) and ascending sort order; touches meet them the other way round.
// In the late frame (late group) a root canvas follows the screen size and rebuilds its dirty graphics.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class FieldVisitor;
class Graphic;
class IScreenCamera;
class RectTransform;

enum class RenderMode : int32_t
{
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};

class Canvas : public Component
{
public:
    static constexpr int kExecutionOrder = 10000;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t sortingOrder = 0;
    float referencePixelsPerUnit = 100.0f;
    float planeDistance = 100.0f;
    // A component that implements IScreenCamera (the camera of a screen-space camera canvas).
    Ref<Component> worldCamera;

    float ScaleFactor() const { return scaleFactor_; }
    // Non-finite or non-positive values are refused.
    void SetScaleFactor(float factor);

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The camera touches and pictures go through: null for overlays (and camera canvases without one).
    const IScreenCamera* ScreenCamera() const;

    // Places the root rectangle for the current screen, scale and camera, and lays it out.
    void Refresh();
    // Rebuilds the drawing order (depths) and the dirty meshes of every graphic below.
    void UpdateCanvas();
    // This canvas's graphics in drawing order (valid after UpdateCanvas or CollectGraphics).
    const std::vector<Graphic*>& OrderedGraphics() const { return graphics_; }
    void CollectGraphics();

    // Root canvases that are active, in drawing order (bottom first); the vector is reused.
    static void RootCanvases(std::vector<Canvas*>& out);
    // Refreshes and updates every root canvas (tests and the picture writer call it between frames).
    static void ForceUpdateCanvases();

    void Fields(FieldVisitor& f);
    void OnCreated() override;
    void OnActivated() override;
    void OnLateFrame() override;

private:
    float scaleFactor_ = 1.0f;
    uint32_t screenVersion_ = ~0u;
    std::vector<Graphic*> graphics_;
};

} // namespace Engine
