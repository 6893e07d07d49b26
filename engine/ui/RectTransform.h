#pragma once
// The rectangle layout of an interface object. It drives the object's Transform: its local x and y
// are the pivot's place in the parent's rectangle, computed from the anchors (fractions of the parent
// rectangle), the anchored position, the size delta and the pivot. Changing any of them, or the
// parent's rectangle, lays the object and its descendants out again at once. Rects are in local units;
// under a screen-overlay canvas world units are screen pixels.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <array>

namespace Engine
{

class FieldVisitor;
class IScreenCamera;

class RectTransform : public Component
{
public:
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };
    enum class Edge : int32_t
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    Vector2 Pivot() const { return pivot_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetPivot(Vector2 v);
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 OffsetMax() const
    {
        return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, with this size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in local space (the pivot at the origin).
    Rect GetRect() const;
    // Local corners, then world corners: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // The parent's rect transform, or null.
    RectTransform* ParentRect() const;

    // Writes the layout into the Transform and lays out the rect children; a change of size marks the
    // graphics on the object for a rebuild. Setters call it; call it after reparenting a rect by hand.
    void Layout();

    void Fields(FieldVisitor& f);
    void OnCreated() override { Layout(); }

    // --- screen mapping (the camera is null for screen-overlay canvases: world units are pixels) ---
    static Vector2 WorldToScreenPoint(const IScreenCamera* camera, Vector3 world);
    // The point where the screen ray meets the rect's plane, in the rect's local space; false when the
    // ray runs parallel to the plane or the plane lies behind it.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                   const IScreenCamera* camera, Vector2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                   const IScreenCamera* camera, Vector3& world);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                             const IScreenCamera* camera);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    // The size of the last layout, to tell when the graphics must be rebuilt.
    Vector2 laidOutSize_{-1.0f, -1.0f};
};

} // namespace Engine
