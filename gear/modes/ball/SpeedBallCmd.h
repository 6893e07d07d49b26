#pragma once
// The predicted ball of the ball game: its motion runs through the command scheduler. The battle server
// simulates it; every phone simulates it ahead as a prediction and is corrected by the server's results.
// Kicks of a phone's own character and goal pulls enter the prediction at once as pending changes
// (`AppliedVelocityChange`, `AppliedForce`) that the next command step applies. The emission runs on a
// simulated clock (`AnimationTime`) so that a correction can rewind and replay it: inside the emission
// the clip poses the kinematic ball, past its end the ball is a dynamic body at height 0.1.
// `SpeedBallController` is the scheduler-facing part on the same object. Main thread only.
#include "gear/modes/ball/SpeedBallBase.h"
#include "net/objects/commands/CommandBehaviour.h"
#include "net/objects/commands/RigidBodyResult.h"

namespace Engine
{
struct Contact;
}

namespace Wobbly
{

// A ball command carries no input.
class SpeedBallInput final : public Corvid::Network::ISerializableCommandItem<SpeedBallInput>
{
public:
    void Serialize(std::span<uint8_t>, int32_t&) const override {}
    void Deserialize(std::span<const uint8_t>, int32_t&) override {}
    void CopyFrom(const SpeedBallInput&) override {}
};

// The body without rotation and angular velocity, the pending force (in the force vector) and velocity
// change (in the velocity-change vector), then the emission clock as a 32-bit float.
class SpeedBallResult final : public Corvid::Network::ISerializableCommandItem<SpeedBallResult>,
                              public Corvid::Network::ISmooth<SpeedBallResult>
{
public:
    SpeedBallResult();
    SpeedBallResult(const SpeedBallResult& other);
    SpeedBallResult& operator=(const SpeedBallResult& other);

    Corvid::Network::RigidBodyResult RigidBodyResult;
    float TimeSinceStart = 0.0f;

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override;
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override;
    void CopyFrom(const SpeedBallResult& other) override;
    void Smooth(const SpeedBallResult& fromObj, const SpeedBallResult& toObj, float t) override;
};

class SpeedBallCmd : public SpeedBallBase
{
public:
    Engine::Vector3 AppliedVelocityChange;
    Engine::Vector3 AppliedForce;

    float AnimationTime() const { return animationTime; }
    // Poses the ball at that moment of the emission, or releases it past the end.
    void SetAnimationTime(float t);
    float AnimationDuration() const { return animationDuration; }
    bool InEmission() const { return animationTime < animationDuration; }

    void OnStartServer() override;
    void OnStartClient() override;
    void Init();
    void ApplySpeedConstraint();

    // One command step: the clock advances by the fixed step (the start velocity as it passes the end),
    // then the pending velocity change and force are applied and cleared. resetState restores the
    // result instead.
    void ExecuteStep(const SpeedBallResult& result, bool resetState);
    void CollectResult(SpeedBallResult& result);

    void OnContactEnter(const Engine::Contact& contact) override;
    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;
    void SelfEnter(Engine::SceneObject& characterObject, PlayerBase& character);

    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(SpeedBallCmd, SpeedBallBase)

private:
    void EnterEmission();
    void LeaveEmission();
    void PoseAt(float t);

    float animationTime = 0.0f;
    float animationDuration = 0.0f;
};

class SpeedBallController : public Corvid::Network::ServerBehaviour<SpeedBallInput, SpeedBallResult>
{
public:
    float allowedPosDiff = 0.01f;
    float allowedVecDiff = 0.002f;
    float allowedForceDiff = 0.001f;
    static constexpr float kAllowedTimeDiff = 0.001f;

    void OnNetCreated() override;
    // Finds the body and the ball of the object; a missing one is logged.
    void OnAwake();
    SpeedBallCmd* Ball() const { return ball.Get(); }

    // --- the scheduler's steps (public for tests) ---
    void ExecuteCommand(CommandType& command, bool resetState, bool isResimulate,
                        bool& isMilestoneFrame) override;
    void DoSimulate(int32_t, int32_t, bool) override {}
    void CollectResult(SpeedBallResult& result, bool isResimulate) override;
    bool LocalAndRemoteResultEqual(const CommandType& command) override;
    bool ResultsEqual(const SpeedBallResult& local, const SpeedBallResult& server) const;
    void BeforeCorrection() override;

    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Ref<Engine::Rigidbody> body;
    Engine::Ref<SpeedBallCmd> ball;
    bool awake = false;
};

} // namespace Wobbly
