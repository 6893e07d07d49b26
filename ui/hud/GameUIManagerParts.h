/*
 * Lets callers act on HUD widgets without testing for null: a Ref whose target is missing makes
 * Show and SetLabel do nothing. The tween helpers wrap the engine's tweens for plain floats.
 */
#pragma once
// Small helpers shared by the sources of the battle screen (GameUIManager*.cpp). Main thread only.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Wobbly::GameUIManagerParts
{

inline void Show(Engine::SceneObject* object, bool shown)
{
    if (object != nullptr)
        object->SetActive(shown);
}

template <class T> void Show(const Engine::Ref<T>& component, bool shown)
{
    if (T* c = component.Get())
        c->GetSceneObject()->SetActive(shown);
}

// Overload resolution prefers this non-template for a Ref to a SceneObject; the template above
// would ask the target for its owning object instead.
inline void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    Show(object.Get(), shown);
}

inline void SetLabel(const Engine::Ref<Engine::LabelBase>& label, std::string_view text)
{
    if (Engine::LabelBase* l = label.Get())
        l->SetText(text);
}

inline void SetLabel(const Engine::Ref<Engine::RichText>& label, std::string_view text)
{
    if (Engine::RichText* l = label.Get())
        l->SetText(text);
}

// A virtual float tween on the tween library's default easing.
inline Engine::Tween FloatTween(float from, float to, float duration, std::function<void(float)> update)
{
    // Getter and setter share this value, which lives on the heap because both outlast the call.
    // update must hold a callable, since an empty std::function throws when called.
    auto value = std::make_shared<float>(from);
    return Engine::Tweens::To([value]() { return *value; },
                              [value, update = std::move(update)](float v)
                              {
                                  *value = v;
                                  update(v);
                              },
                              to, duration);
}

// Kill(true) also runs the completion callback, which a plain Kill() skips. A tween that is not
// playing is left alone.
inline void KillWithCompletion(Engine::Tween& tween)
{
    if (tween.IsPlaying())
        tween.Kill(true);
}

} // namespace Wobbly::GameUIManagerParts
