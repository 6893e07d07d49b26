#pragma once
// Everything an interface draws: colour, whether it catches touches, and its geometry. The geometry is
// rebuilt from OnPopulateMesh (the mesh-fill hook, which subclasses override) followed by every mesh
// modifier on the object, whenever a dirty mark asks for it: the canvas rebuilds dirty graphics in
// the late frame, and GetMesh rebuilds at once when read.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/VertexHelper.h"

#include <memory>

namespace Engine
{

class Canvas;
class FieldVisitor;
class IScreenCamera;
class Material;
class RectTransform;
class Texture2D;

// A component that changes the vertices of the graphic on its object after the graphic filled them.
class IMeshModifier
{
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// A component that refuses touches at some points of its rectangle (and of those below it).
class ICanvasRaycastFilter
{
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const IScreenCamera* eventCamera) = 0;
};

class Graphic : public Component
{
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Optional; the picture writer and renderers read its main texture and colour.
    std::shared_ptr<Material> material;

    Color GetColor() const { return color; }
    void SetColor(Color c);
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // The texture the mesh's texture coordinates refer to; null draws untextured (white).
    virtual std::shared_ptr<const Texture2D> MainTexture() const { return nullptr; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas above (or on) this object, and its root.
    Canvas* GetCanvas() const;
    // Place in the root canvas's drawing order; -1 until a canvas update saw it.
    int Depth() const { return depth_; }

    void SetVerticesDirty();
    void SetMaterialDirty() { materialDirty_ = true; }
    void SetAllDirty()
    {
        SetVerticesDirty();
        SetMaterialDirty();
    }
    bool IsVerticesDirty() const { return verticesDirty_; }
    // Rebuilds the geometry now.
    void Rebuild();
    // The last built geometry, rebuilt first when dirty.
    const VertexHelper& GetMesh();
    // How often the geometry was built.
    int RebuildCount() const { return rebuildCount_; }

    // The drawn tint over `color` (the selectables' colour transitions): it moves from its current
    // value to `target` over `duration` seconds of unscaled (or game) time.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color CurrentTint() const;
    // color x tint x the canvas groups' alpha: what is drawn.
    Color DrawnColor() const;

    // Whether the screen point hits this graphic: it must lie in the rectangle and inside the rect
    // masks above, and no canvas group or raycast filter on the way up may refuse it.
    virtual bool Raycast(Vector2 screenPoint, const IScreenCamera* eventCamera);
    // The clip of the rect masks above, in screen pixels; false when there is none.
    bool ScreenClipRect(const IScreenCamera* camera, Rect& clip) const;

    void Fields(FieldVisitor& f);
    void OnActivated() override { SetAllDirty(); }

protected:
    // The mesh-fill hook: fills vh (cleared) with the graphic's geometry in local space. The default is
    // the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    friend class Canvas;
    VertexHelper mesh_;
    int depth_ = -1;
    int rebuildCount_ = 0;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    // Tint transition.
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    float tintStart_ = 0.0f;
    float tintDuration_ = 0.0f;
    bool tintUnscaled_ = true;
};

// A graphic that rect masks clip.
class MaskableGraphic : public Graphic
{
public:
    bool maskable = true;
};

} // namespace Engine
