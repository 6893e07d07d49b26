#pragma once
// Tweens the alpha of the first of: a canvas group on the object, a sprite renderer on it, the material
// of a renderer on it, a canvas group among its children.
#include "engine/scene/Ref.h"
#include "ui/toolkit/Tweener.h"

#include <memory>

namespace Engine
{
class CanvasGroup;
class Material;
class SpriteRenderer;
} // namespace Engine

namespace FrameWork::Tween::UI
{

class UITweenAlpha : public Tweener
{
public:
    float From = 1.0f;
    float To = 1.0f;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    // 1 without a target; writing without one does nothing.
    float Value();
    void SetValue(float alpha);

    static UITweenAlpha* Begin(Engine::SceneObject* object, float duration, float alpha);
    void SetStartToCurrentValue() override { From = Value(); }
    void SetEndToCurrentValue() override { To = Value(); }

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    void Cache();
    bool _mCached = false;
    Engine::Ref<Engine::CanvasGroup> _mRect;
    std::shared_ptr<Engine::Material> _mMat;
    Engine::Ref<Engine::SpriteRenderer> _mSr;
};

} // namespace FrameWork::Tween::UI
