/*
 * Fades whichever alpha target the object has. Value and SetValue both go through Cache, which
 * looks the targets up once, and then test them in the same order, so a read and the next write
 * reach the same target.
 */
#include "ui/toolkit/UITweenAlpha.h"

#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"

namespace FrameWork::Tween::UI
{

void UITweenAlpha::Cache()
{
    // Set before the search, so an object without a target is not searched again on each later
    // update.
    _mCached = true;
    _mRect = GetComponent<Engine::CanvasGroup>();
    _mSr = GetComponent<Engine::SpriteRenderer>();
    if (_mRect.Get() == nullptr && _mSr.Get() == nullptr)
    {
        if (Engine::Renderer* renderer = GetComponent<Engine::Renderer>())
            _mMat = renderer->GetMaterial();
        // Children are searched last, only when the object itself gave no group, sprite or
        // material.
        if (_mMat == nullptr)
            _mRect = GetComponentInChildren<Engine::CanvasGroup>();
    }
}

float UITweenAlpha::Value()
{
    if (!_mCached)
        Cache();
    if (Engine::CanvasGroup* group = _mRect.Get())
        return group->alpha;
    if (Engine::SpriteRenderer* sr = _mSr.Get())
        return sr->color.a;
    if (_mMat != nullptr)
        return _mMat->GetColor().a;
    return 1.0f;
}

void UITweenAlpha::SetValue(float alpha)
{
    if (!_mCached)
        Cache();
    if (Engine::CanvasGroup* group = _mRect.Get())
        group->alpha = alpha;
    else if (Engine::SpriteRenderer* sr = _mSr.Get())
        sr->color.a = alpha;
    else if (_mMat != nullptr)
    {
        Engine::Color c = _mMat->GetColor();
        c.a = alpha;
        _mMat->SetColor(c);
    }
}

void UITweenAlpha::OnUpdate(float factor, bool)
{
    // The clamp stops overshoot: from 0.2 to 1.0, a factor of 1.5 writes 1.0.
    SetValue(From + (To - From) * std::clamp(factor, 0.0f, 1.0f));
}

UITweenAlpha* UITweenAlpha::Begin(Engine::SceneObject* object, float duration, float alpha)
{
    UITweenAlpha* comp = Tweener::Begin<UITweenAlpha>(object, duration);
    if (comp == nullptr)
        return nullptr;
    // Starts from the current alpha, so a fade begun midway through another does not jump.
    comp->From = comp->Value();
    comp->To = alpha;
    comp->SettleWhenInstant(duration);
    return comp;
}

} // namespace FrameWork::Tween::UI
