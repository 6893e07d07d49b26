#pragma once
// The ball game's shared enumerations and what its gear asks of the ball level's rule object (the ball
// flow with its bot director), which lies above the gear: a small interface the flow implements when it
// lands, reached as the current rule object asked for it. Tests install a double. Main thread only.
#include <cstdint>
#include <functional>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

enum class BallType : int32_t
{
    Small = 0,
    Medium = 1,
    Gold = 2,
};

enum class BallDirection : int32_t
{
    Left = 0,
    Right = 1,
};

class IBallFlow
{
public:
    // Asks for `count` new medium balls; the callback marks the request served.
    using EmitBallsHandler = std::function<void(int32_t count, std::function<void()> served)>;

    virtual ~IBallFlow() = default;
    virtual int32_t smallBallPoint() const = 0;
    virtual int32_t mediumBallPoint() const = 0;
    virtual int32_t goldBallPoint() const = 0;
    // The medium balls counted in play.
    virtual int32_t MediumBallCount() const = 0;
    virtual void AddMediumBallCount(int32_t count) = 0;
    // Server: the type's points to the team group and to the owner (uid 0: nobody).
    virtual void ReportGoal(BallType ballType, int32_t groupIndex, uint64_t ownerUid) = 0;
    // The flow's `onEmitBalls` event; the handle removes the handler again.
    virtual int32_t SubscribeEmitBalls(EmitBallsHandler handler) = 0;
    virtual void UnsubscribeEmitBalls(int32_t handle) = 0;
    // The bot director's list of balls in play gets a new ball.
    virtual void AddBotBall(Engine::SceneObject& ball) = 0;

    // The current rule object when it is the ball flow, else null.
    static IBallFlow* Current();
};

namespace BallFlow
{
// The rule object exists and plays.
bool IsGaming();
} // namespace BallFlow

} // namespace Wobbly
