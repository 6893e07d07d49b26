#pragma once
// What the ball level's rule object asks of the ball game's bot director, which lies above it in the
// bots library: the balls the emitter puts in play are handed on, and the bots' chase step asks whether
// any is left. The director implements it; the flow references the director's component.
namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class IBallBotDirector
{
public:
    virtual ~IBallBotDirector() = default;
    virtual void AddBall(Engine::SceneObject& ball) = 0;
    virtual bool HasBall() const = 0;
};

} // namespace Wobbly
