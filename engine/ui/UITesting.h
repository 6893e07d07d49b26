#pragma once
// Small builders for interface tests: an overlay canvas that takes touches, and rect objects under it.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <string_view>

namespace Engine::UITesting
{

inline SceneObject* MakeCanvas(std::string_view name = "Canvas", int sortingOrder = 0)
{
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<RectTransform>();
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    o->AddComponent<GraphicRaycaster>();
    canvas->Refresh();
    return o;
}

// A rect under `parent` with point anchors at `anchor` (fractions of the parent), centred pivot.
inline SceneObject* MakeRect(SceneObject* parent, std::string_view name, Vector2 anchor, Vector2 position,
                             Vector2 size)
{
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    RectTransform* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o;
}

template <class T>
inline T* MakeWidget(SceneObject* parent, std::string_view name, Vector2 anchor, Vector2 position,
                     Vector2 size)
{
    return MakeRect(parent, name, anchor, position, size)->AddComponent<T>();
}

} // namespace Engine::UITesting
