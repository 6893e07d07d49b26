#pragma once
// Rolls through a list of sprites on the image of its object: after _delay seconds it shows sprite
// i modulo the list's length for each of _rollTimes steps, _rollTimeGap seconds apart, then runs the
// callback. One roll at a time; an empty list shows nothing and still completes.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine
{
class Image;
class Sprite;
} // namespace Engine

namespace Framework
{

class RandomSprite : public Engine::Component
{
public:
    using SpriteList = std::vector<std::shared_ptr<const Engine::Sprite>>;

    float _delay = 0.0f;
    float _rollTimeGap = 0.0f;
    int32_t _rollTimes = 0;

    // Ignored while a roll runs.
    void Roll(std::function<void()> callBack, SpriteList sprites);
    bool Rolling() const { return _isStart; }

    void OnBegin() override;

private:
    Engine::Routine RollRoutine(std::function<void()> callBack, SpriteList sprites);
    void RollSprites(const SpriteList& sprites, int32_t count);
    Engine::Image* Image();

    Engine::Ref<Engine::Image> _image;
    bool _isStart = false;
    Engine::RoutineHandle _routine;
};

} // namespace Framework
