/*
 * Plays a sprite roll as a coroutine: Roll claims the running flag and starts RollRoutine, which
 * waits, shows one sprite per step, releases the flag and then calls back.
 */
#include "ui/toolkit/RandomSprite.h"

#include "engine/ui/Image.h"

namespace Framework
{
namespace
{
// At least until a later frame, also for 0 seconds.
Engine::Routine Wait(float seconds)
{
    if (seconds > 0.0f)
        co_await Engine::WaitForSeconds(seconds);
    else
        co_yield {};
}
} // namespace

void RandomSprite::OnBegin()
{
    _image = GetComponent<Engine::Image>();
}

Engine::Image* RandomSprite::Image()
{
    if (_image.Get() == nullptr)
        _image = GetComponent<Engine::Image>();
    return _image.Get();
}

void RandomSprite::Roll(std::function<void()> callBack, SpriteList sprites)
{
    if (_isStart)
        return;
    _isStart = true;
    _routine = StartRoutine(RollRoutine(std::move(callBack), std::move(sprites)));
    // If no routine could be started, nothing else would release the flag and later rolls would be
    // refused.
    if (!_routine)
        _isStart = false;
}

void RandomSprite::RollSprites(const SpriteList& sprites, int32_t count)
{
    if (sprites.empty())
        return;
    if (Engine::Image* image = Image())
        image->SetSprite(sprites[static_cast<size_t>(count) % sprites.size()]);
}

Engine::Routine RandomSprite::RollRoutine(std::function<void()> callBack, SpriteList sprites)
{
    co_await Wait(_delay);
    for (int32_t count = 0; count < _rollTimes; ++count)
    {
        RollSprites(sprites, count);
        co_await Wait(_rollTimeGap);
    }
    // Released before the callback, so that the callback may start the next roll itself.
    _isStart = false;
    _routine = {};
    if (callBack)
        callBack();
}

} // namespace Framework
