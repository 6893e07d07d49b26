#include "engine/ui/Canvas.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/camera/IScreenCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
// Every canvas that was ever activated; absent and inactive entries are skipped and pruned.
std::vector<Ref<Canvas>>& Registered()
{
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

int ModeRank(RenderMode mode)
{
    // Drawn first: world space, then camera canvases, then overlays on top.
    switch (mode)
    {
    case RenderMode::WorldSpace:
        return 0;
    case RenderMode::ScreenSpaceCamera:
        return 1;
    case RenderMode::ScreenSpaceOverlay:
        return 2;
    }
    return 2;
}
} // namespace

void Canvas::SetScaleFactor(float factor)
{
    if (std::isfinite(factor) && factor > 0.0f)
        scaleFactor_ = factor;
}

bool Canvas::IsRootCanvas() const
{
    const Transform* t = GetTransform();
    for (const Transform* p = t != nullptr ? t->GetParent() : nullptr; p != nullptr; p = p->GetParent())
    {
        const Canvas* c = p->GetSceneObject()->GetComponent<Canvas>();
        if (c != nullptr && c->Enabled())
            return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas()
{
    Canvas* root = this;
    for (const Transform* p = GetTransform()->GetParent(); p != nullptr; p = p->GetParent())
    {
        Canvas* c = p->GetSceneObject()->GetComponent<Canvas>();
        if (c != nullptr && c->Enabled())
            root = c;
    }
    return root;
}

const IScreenCamera* Canvas::ScreenCamera() const
{
    if (renderMode != RenderMode::ScreenSpaceCamera)
        return nullptr;
    return dynamic_cast<const IScreenCamera*>(worldCamera.Get());
}

void Canvas::Refresh()
{
    screenVersion_ = Screen::Version();
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace)
        return;
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->Enabled())
        scaler->Handle();
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr)
        rect = GetSceneObject()->AddComponent<RectTransform>();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float s = scaleFactor_;
    Transform* t = GetTransform();
    const Vector3 centre(w * 0.5f, h * 0.5f, 0.0f);
    if (const IScreenCamera* camera = ScreenCamera())
    {
        const Vector3 at = camera->ScreenToWorldPoint({centre.x, centre.y, planeDistance});
        const Vector3 right = camera->ScreenToWorldPoint({centre.x + 1.0f, centre.y, planeDistance});
        const float unit = (right - at).Magnitude() * s;
        t->SetPosition(at);
        if (const auto* c = dynamic_cast<const Component*>(camera))
            t->SetRotation(c->GetTransform()->Rotation());
        t->SetLocalScale({unit, unit, unit});
    }
    else
    {
        t->SetPosition(centre);
        t->SetRotation(Quaternion::Identity());
        t->SetLocalScale({s, s, s});
    }
    // The root rectangle: the screen in canvas units, pivot in the middle.
    rect->SetAnchors(Vector2::Zero(), Vector2::Zero());
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(Vector2::Zero());
    rect->SetSizeDelta({w / s, h / s});
}

void Canvas::CollectGraphics()
{
    GetSceneObject()->GetComponentsInChildren<Graphic>(false, graphics_);
    // Drop the disabled ones; the order is the hierarchy's, which is the drawing order.
    graphics_.erase(
        std::remove_if(graphics_.begin(), graphics_.end(), [](Graphic* g) { return !g->Enabled(); }),
        graphics_.end());
    int depth = 0;
    for (Graphic* g : graphics_)
        g->depth_ = depth++;
}

void Canvas::UpdateCanvas()
{
    CollectGraphics();
    for (Graphic* g : graphics_)
        if (g->IsVerticesDirty())
            g->Rebuild();
}

void Canvas::RootCanvases(std::vector<Canvas*>& out)
{
    out.clear();
    auto& all = Registered();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Ref<Canvas>& c) { return c.Get() == nullptr; }),
              all.end());
    for (const Ref<Canvas>& ref : all)
    {
        Canvas* c = ref.Get();
        if (c->IsActiveAndEnabled() && c->IsRootCanvas())
            out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b)
                     {
                         const int ra = ModeRank(a->renderMode), rb = ModeRank(b->renderMode);
                         return ra != rb ? ra < rb : a->sortingOrder < b->sortingOrder;
                     });
}

void Canvas::ForceUpdateCanvases()
{
    static std::vector<Canvas*> roots;
    RootCanvases(roots);
    for (Canvas* c : roots)
    {
        c->Refresh();
        c->UpdateCanvas();
    }
}

void Canvas::Fields(FieldVisitor& f)
{
    f.Field("renderMode", renderMode);
    f.Field("sortingOrder", sortingOrder);
    f.Field("scaleFactor", scaleFactor_);
    f.Field("referencePixelsPerUnit", referencePixelsPerUnit);
    f.Field("planeDistance", planeDistance);
    f.Field("worldCamera", worldCamera);
}

void Canvas::OnCreated()
{
    Refresh();
}

void Canvas::OnActivated()
{
    auto& all = Registered();
    for (const Ref<Canvas>& c : all)
        if (c.Get() == this)
            return;
    all.emplace_back(this);
}

void Canvas::OnLateFrame()
{
    if (!IsRootCanvas())
        return;
    // Camera canvases follow their camera every frame; overlays only when the screen changed.
    bool stale = screenVersion_ != Screen::Version() || renderMode == RenderMode::ScreenSpaceCamera;
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>();
        !stale && scaler != nullptr && scaler->Enabled())
        stale = scaler->ScaleFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) !=
                scaleFactor_;
    if (stale)
        Refresh();
    UpdateCanvas();
}

} // namespace Engine
