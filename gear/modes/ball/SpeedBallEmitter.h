#pragma once
// Puts the balls of the ball game into play on the battle server. An authored timetable of rules (which
// ball type, after how much playing time, how many, to which side) is expanded into a queue of single
// balls; while the level plays, the front entry fires once its time has come and at least
// `ballInterval` has passed since this emitter's last emission. An emitter marked `isEmitNewBall` also
// answers the ball flow's requests for fresh medium balls, ahead of the timetable. Each ball is spawned
// through the gear factory at the next start position, with that position's emission clip, a start
// velocity turned 10 to 45 degrees to its side, a serial number shared by all emitters and the point
// value of its type. Phones only play the start effect and sound.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/modes/ball/BallLinks.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace Wobbly
{

struct EmitterRule
{
    BallType SpeedBallType = BallType::Small;
    BallDirection SpeedBallDirection = BallDirection::Left;
    float EmitAtTime = 0.0f;
    int32_t EmitBallCount = 1;
    bool IsBidirectional = false;

    void Fields(Engine::FieldVisitor& f);
};

class SpeedBallEmitter : public CorvidGearBase
{
public:
    static constexpr float kMinAngle = 10.0f;
    static constexpr float kMaxAngle = 45.0f;

    // Serial number of the last emitted ball, shared by every emitter; restarts at each server start.
    static inline int32_t SpeedBallIdCounter = -1;

    std::string smallBallTemplate;
    std::string mediumBallTemplate;
    std::string goldBallTemplate;
    float ballInterval = 2.0f;
    float initBallSpeed = 10.0f;
    bool isEmitNewBall = false;
    std::vector<EmitterRule> emitterRules;
    std::vector<Engine::Ref<Engine::Transform>> startPosList;
    // The emission clip's name per start position (same index).
    std::vector<std::string> startAnimList;
    int32_t startPosIndex = 0;
    Engine::Ref<Engine::ParticleSystem> effectPlayer;
    std::function<void()> newBallEmitted;

    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void OnDestroyed() override;

    void SetupEmitRules();
    // The flow's request for new medium balls.
    void EmitNewBalls(int32_t count, std::function<void()> onNewBallEmitted);
    // One emission of `ballCount` balls of the type to the side.
    void EmitBalls(BallType ballType, int32_t ballCount, BallDirection direction,
                   const std::function<void()>& onBallEmitted);
    // Phones: the start effect and sound.
    void RpcEmitterBallStart(int32_t ballType);

    const std::deque<EmitterRule>& Queue() const { return queue; }
    float PlayingClock() const { return playingClock; }

    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(SpeedBallEmitter, CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcEmitterBallStart))

private:
    static BallDirection RandomDirection();

    std::deque<EmitterRule> queue;
    float playingClock = 0.0f;
    float emissionClock = 0.0f;
    int32_t emitBallsHandle = -1;
    IBallFlow* subscribedFlow = nullptr;
};

} // namespace Wobbly
