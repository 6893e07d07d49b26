#pragma once
// The shared body of the two size members: one axis of the rectangle's size delta, written as the
// nearest whole number (halves to the even one); the other axis stays.
#include "engine/scene/Ref.h"
#include "ui/toolkit/Tweener.h"

namespace Engine
{
class RectTransform;
}

namespace FrameWork::Tween::UI
{

class UITweenSizeDelta : public Tweener
{
public:
    float From = 100.0f;
    float To = 100.0f;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    float Value();
    void SetValue(float size);
    Engine::RectTransform* CachedWidget();

    void SetStartToCurrentValue() override { From = Value(); }
    void SetEndToCurrentValue() override { To = Value(); }
    void SetCurrentValueToStart() { SetValue(From); }
    void SetCurrentValueToEnd() { SetValue(To); }

protected:
    explicit UITweenSizeDelta(int axis) : _axis(axis) {}
    void OnUpdate(float factor, bool isFinished) override;

    template <class T> static T* BeginSize(Engine::RectTransform* rect, float duration, int size);

private:
    static Engine::SceneObject* ObjectOf(Engine::RectTransform* rect);
    int _axis;
    Engine::Ref<Engine::RectTransform> _mWidget;
};

template <class T> T* UITweenSizeDelta::BeginSize(Engine::RectTransform* rect, float duration, int size)
{
    T* comp = Tweener::Begin<T>(ObjectOf(rect), duration);
    if (comp == nullptr)
        return nullptr;
    comp->From = comp->Value();
    comp->To = static_cast<float>(size);
    comp->SettleWhenInstant(duration);
    return comp;
}

} // namespace FrameWork::Tween::UI
