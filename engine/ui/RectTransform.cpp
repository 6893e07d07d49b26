/*
 * Turns anchors, anchored position, size delta and pivot into a rectangle and a local position,
 * and maps screen points onto that rectangle. Setters store their values and then call Layout,
 * which places the pivot in the parent's rectangle, marks graphics dirty after a size change and
 * recurses into the rect children. GetRect caches nothing: it recomputes sizes up the chain of
 * parents, so a child reads its parent's current size. The screen functions build on one another,
 * from ray against plane to local point to containment.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/IScreenCamera.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

#include <cmath>

namespace Engine
{

namespace
{
// Non-finite input keeps the old value: layout values arrive from scripts and content.
Vector2 Sane(Vector2 v, Vector2 old)
{
    // Each component is judged alone: (NaN, 5) over an old (1, 2) gives (1, 5).
    return {std::isfinite(v.x) ? v.x : old.x, std::isfinite(v.y) ? v.y : old.y};
}

// Overlay canvases look into the screen along +z from in front of every element.
constexpr float kOverlayRayStart = -100000.0f;
} // namespace

void RectTransform::SetAnchorMin(Vector2 v)
{
    anchorMin_ = Sane(v, anchorMin_);
    Layout();
}

void RectTransform::SetAnchorMax(Vector2 v)
{
    anchorMax_ = Sane(v, anchorMax_);
    Layout();
}

// Stores both anchors before a single Layout, so the state with just one of them moved is never
// laid out.
void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    anchorMin_ = Sane(min, anchorMin_);
    anchorMax_ = Sane(max, anchorMax_);
    Layout();
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    anchoredPosition_ = Sane(v, anchoredPosition_);
    Layout();
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    sizeDelta_ = Sane(v, sizeDelta_);
    Layout();
}

void RectTransform::SetPivot(Vector2 v)
{
    pivot_ = Sane(v, pivot_);
    Layout();
}

void RectTransform::SetOffsetMin(Vector2 v)
{
    // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and
    // position 0, changing the offset from -50 to -40 gives size 90 and position 5, so OffsetMax
    // stays 5 + 45 = 50.
    const Vector2 offset = Sane(v, OffsetMin()) - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Layout();
}

void RectTransform::SetOffsetMax(Vector2 v)
{
    const Vector2 offset = Sane(v, OffsetMax()) - OffsetMax();
    sizeDelta_ += offset;
    // The mirror case: shifting the position by the pivot's share of the growth cancels the larger
    // size in OffsetMin, which stays put.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Layout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    if (!std::isfinite(size))
        return;
    const int i = static_cast<int>(axis);
    const RectTransform* parent = ParentRect();
    const float parentSize = parent != nullptr ? parent->GetRect().Size()[i] : 0.0f;
    // The anchors already contribute their span of the parent, so the delta holds the remainder:
    // size 380 in a 400-wide parent with anchors 0 and 1 gives -20.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    Layout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    if (!std::isfinite(inset) || !std::isfinite(size))
        return;
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // The position runs from the edge to the pivot, negative from the top or right. Right edge,
    // inset 10, size 100, pivot 0.5 gives -60, so the rectangle spans -110 to -10 from that edge.
    // The other axis is untouched.
    anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Layout();
}

// Looks at the direct parent alone; a parent object without a RectTransform counts as no parent
// rectangle.
RectTransform* RectTransform::ParentRect() const
{
    Transform* t = GetTransform();
    if (t == nullptr || t->GetParent() == nullptr)
        return nullptr;
    return t->GetParent()->GetSceneObject()->GetComponent<RectTransform>();
}

Rect RectTransform::GetRect() const
{
    const RectTransform* parent = ParentRect();
    // Without a parent rectangle the anchors add nothing and the size is the size delta itself.
    const Vector2 parentSize = parent != nullptr ? parent->GetRect().Size() : Vector2::Zero();
    const Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-Vector2::Scale(pivot_, size), size};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const
{
    const Rect r = GetRect();
    return {Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f),
            Vector3(r.XMax(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Transform* t = GetTransform();
    for (Vector3& c : corners)
        c = t->TransformPoint(c);
    return corners;
}

void RectTransform::Layout()
{
    Transform* t = GetTransform();
    if (t == nullptr)
        return;
    // With no parent rectangle the local position is left as it is, so whoever owns a root may
    // place it.
    if (const RectTransform* parent = ParentRect())
    {
        const Rect pr = parent->GetRect();
        const Vector2 anchorLow = pr.Min() + Vector2::Scale(pr.Size(), anchorMin_);
        const Vector2 anchorHigh = pr.Min() + Vector2::Scale(pr.Size(), anchorMax_);
        const Vector2 pivotAt =
            anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot_) + anchoredPosition_;
        const Vector3 old = t->LocalPosition();
        // Writes the Transform only on a real change and carries z over, since the layout governs
        // x and y alone.
        if (old.x != pivotAt.x || old.y != pivotAt.y)
            t->SetLocalPosition({pivotAt.x, pivotAt.y, old.z});
    }
    const Vector2 size = GetRect().Size();
    if (size != laidOutSize_)
    {
        laidOutSize_ = size;
        SceneObject* o = GetSceneObject();
        for (int i = 0; i < o->ComponentCount(); ++i)
            if (auto* graphic = dynamic_cast<Graphic*>(o->GetComponentAt(i)))
                graphic->SetVerticesDirty();
    }
    // Children are visited even if this size did not change. The walk stops at a child without a
    // RectTransform, so rects below such a child are not reached.
    for (Transform* child : t->Children())
        if (RectTransform* rect = child->GetSceneObject()->GetComponent<RectTransform>())
            rect->Layout();
}

void RectTransform::Fields(FieldVisitor& f)
{
    f.Field("anchorMin", anchorMin_);
    f.Field("anchorMax", anchorMax_);
    f.Field("anchoredPosition", anchoredPosition_);
    f.Field("sizeDelta", sizeDelta_);
    f.Field("pivot", pivot_);
}

Vector2 RectTransform::WorldToScreenPoint(const IScreenCamera* camera, Vector3 world)
{
    if (camera == nullptr)
        return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                       const IScreenCamera* camera, Vector3& world)
{
    // Without a camera the ray starts far in front and runs along +z, so an unrotated rect at z 0
    // is met at distance 100000.
    const Ray ray = camera != nullptr
                        ? camera->ScreenPointToRay(screen)
                        : Ray(Vector3(screen.x, screen.y, kOverlayRayStart), Vector3::Forward());
    const Transform* t = rect.GetTransform();
    const Vector3 normal = t->Rotation() * Vector3::Back();
    const float denom = Vector3::Dot(ray.Direction(), normal);
    // A ray nearly parallel to the plane would divide by almost zero. The sign of the denominator
    // does not matter, so a rect is hit from either side.
    if (std::fabs(denom) < 1e-6f)
        return false;
    const float distance = Vector3::Dot(t->Position() - ray.Origin(), normal) / denom;
    if (distance < 0.0f)
        return false;
    world = ray.GetPoint(distance);
    return true;
}

// On failure `local` keeps the caller's value; a caller that ignores the result must initialise it
// first.
bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                       const IScreenCamera* camera, Vector2& local)
{
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world))
        return false;
    const Vector3 p = rect.GetTransform()->InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

// Compares in the rect's local space, so rotation and scale of the object are taken into account.
bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                 const IScreenCamera* camera)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local))
        return false;
    const Rect r = rect.GetRect();
    // Inclusive on every edge, so that a point on a shared border belongs to both widgets.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

} // namespace Engine
