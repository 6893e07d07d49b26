/*
 * Blends between two colours and writes the result to the material of the object's renderer. Reads
 * and writes both go through one cached renderer lookup, and writing does nothing without a
 * renderer or material.
 */
#include "ui/toolkit/TweenColor.h"

#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace FrameWork::Tween
{

Engine::Renderer* TweenColor::Cached()
{
    if (!_mCached)
    {
        // Set even when no renderer is found, so the lookup is not repeated and a renderer added
        // later goes unnoticed.
        _mCached = true;
        _mSr = GetComponent<Engine::Renderer>();
    }
    return _mSr.Get();
}

Engine::Color TweenColor::Value()
{
    Engine::Renderer* renderer = Cached();
    if (renderer == nullptr)
        return Engine::Color::Black();
    const auto material = renderer->GetMaterial();
    return material != nullptr ? material->GetColor() : Engine::Color::Black();
}

void TweenColor::SetValue(Engine::Color color)
{
    Engine::Renderer* renderer = Cached();
    if (renderer == nullptr)
        return;
    if (const auto material = renderer->GetMaterial())
        material->SetColor(color);
}

void TweenColor::OnUpdate(float f, bool)
{
    SetValue(Engine::Color::Lerp(From, To, f));
}

TweenColor* TweenColor::Begin(Engine::SceneObject* object, float duration, Engine::Color color)
{
    TweenColor* comp = Tweener::Begin<TweenColor>(object, duration);
    if (comp == nullptr)
        return nullptr;
    comp->From = comp->Value();
    comp->To = color;
    // Comes last because a duration of 0 or less samples at once, using From and To.
    comp->SettleWhenInstant(duration);
    return comp;
}

} // namespace FrameWork::Tween
