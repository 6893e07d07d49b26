/*
 * Builds a graphic's mesh on demand, fades its tint and decides whether a screen point hits it.
 * Setters only mark the mesh dirty, and the next read or canvas update rebuilds it. The tint stays
 * out of the mesh: it is computed from the clock when asked for, so a running fade needs neither a
 * per-frame update nor a rebuild. Hit tests and clipping both walk from the graphic's own object
 * up to the root.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine
{

void Graphic::SetColor(Color c)
{
    // An unchanged colour costs no rebuild. Writing the public field directly skips the dirty
    // mark, so the mesh keeps its old colour until something else marks it.
    if (c == color)
        return;
    color = c;
    SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const
{
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const
{
    return GetComponentInParent<Canvas>();
}

void Graphic::SetVerticesDirty()
{
    verticesDirty_ = true;
}

void Graphic::Rebuild()
{
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    SceneObject* o = GetSceneObject();
    // Modifiers run in component order on the same mesh, so each one sees the changes of those
    // before it.
    for (int i = 0; i < o->ComponentCount(); ++i)
    {
        Component* c = o->GetComponentAt(i);
        if (auto* modifier = dynamic_cast<IMeshModifier*>(c); modifier != nullptr && c->Enabled())
            modifier->ModifyMesh(mesh_);
    }
    // Cleared last, so a dirty mark set while filling or modifying the mesh is dropped as well.
    verticesDirty_ = false;
    materialDirty_ = false;
    ++rebuildCount_;
}

const VertexHelper& Graphic::GetMesh()
{
    if (verticesDirty_)
        Rebuild();
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh)
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
        return;
    const Rect r = rect->GetRect();
    vh.AddQuad(r.Min(), r.Max(), Color32(color), {0.0f, 0.0f}, {1.0f, 1.0f});
}

namespace
{
float Now(bool unscaled)
{
    return unscaled ? Time::UnscaledTime() : Time::TimeSinceStart();
}
} // namespace

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha)
{
    // Starts from the tint as it is now, read before the fields are overwritten, so a fade that
    // interrupts another does not jump. A fade of alpha from 1 to 0 over 2 seconds, replaced after
    // 1 second, continues from 0.5.
    const Color from = CurrentTint();
    if (!useAlpha)
        target.a = from.a;
    tintFrom_ = from;
    tintTo_ = target;
    tintUnscaled_ = ignoreTimeScale;
    tintStart_ = Now(ignoreTimeScale);
    // A zero, negative or non-finite duration becomes 0, which CurrentTint takes as finished, so
    // the target applies at once and nothing is divided by zero.
    tintDuration_ = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    Color target = CurrentTint();
    // A non-finite alpha keeps the current one.
    target.a = std::isfinite(alpha) ? alpha : target.a;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::CurrentTint() const
{
    if (tintDuration_ <= 0.0f)
        return tintTo_;
    const float t = (Now(tintUnscaled_) - tintStart_) / tintDuration_;
    return Color::Lerp(tintFrom_, tintTo_, t);
}

Color Graphic::DrawnColor() const
{
    Color c = color * CurrentTint();
    c.a *= CanvasGroup::GroupAlpha(GetSceneObject());
    return c;
}

bool Graphic::ScreenClipRect(const IScreenCamera* camera, Rect& clip) const
{
    if (dynamic_cast<const MaskableGraphic*>(this) == nullptr ||
        !static_cast<const MaskableGraphic*>(this)->maskable)
        return false;
    // Tells the first mask, which sets the clip, from later ones, which narrow it: 0 to 100 and 50
    // to 200 leave 50 to 100. Without an enabled mask the caller's clip stays untouched.
    bool any = false;
    for (const Transform* t = GetTransform(); t != nullptr; t = t->GetParent())
    {
        const RectMask2D* mask = t->GetSceneObject()->GetComponent<RectMask2D>();
        if (mask == nullptr || !mask->Enabled())
            continue;
        const Rect r = mask->ScreenRect(camera);
        if (!any)
            clip = r;
        else
            clip = Rect::MinMaxRect(Mathf::Max(clip.XMin(), r.XMin()), Mathf::Max(clip.YMin(), r.YMin()),
                                    Mathf::Min(clip.XMax(), r.XMax()), Mathf::Min(clip.YMax(), r.YMax()));
        any = true;
    }
    return any;
}

bool Graphic::Raycast(Vector2 screenPoint, const IScreenCamera* eventCamera)
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !RectTransform::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera))
        return false;
    Rect clip;
    if (ScreenClipRect(eventCamera, clip) && !(screenPoint.x >= clip.XMin() && screenPoint.x <= clip.XMax() &&
                                               screenPoint.y >= clip.YMin() && screenPoint.y <= clip.YMax()))
        return false;
    // Turns false above a group that ignores its parents. Groups higher up are then skipped, but
    // raycast filters are still asked all the way to the root.
    bool groupsCount = true;
    for (const Transform* t = GetTransform(); t != nullptr; t = t->GetParent())
    {
        SceneObject* o = t->GetSceneObject();
        bool stopGroups = false;
        for (int i = 0; i < o->ComponentCount(); ++i)
        {
            Component* c = o->GetComponentAt(i);
            if (!c->Enabled())
                continue;
            if (auto* group = dynamic_cast<CanvasGroup*>(c))
            {
                if (!groupsCount)
                    continue;
                if (!group->blocksRaycasts)
                    return false;
                stopGroups = stopGroups || group->ignoreParentGroups;
            }
            else if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c))
            {
                if (!filter->IsRaycastLocationValid(screenPoint, eventCamera))
                    return false;
            }
        }
        // Applied only after the whole object is examined, so other groups on the same object
        // still count.
        if (stopGroups)
            groupsCount = false;
    }
    return true;
}

void Graphic::Fields(FieldVisitor& f)
{
    f.Field("color", color);
    f.Field("raycastTarget", raycastTarget);
}

} // namespace Engine
