#pragma once
// The goals of the ball game and the team boxes. A goal pulls a ball inside its trigger volume deeper
// along its forward direction; when the ball leaves the volume moving forward, the battle server reports
// the goal to the ball flow for the goal's team group, crediting that group's latest kicker, logs it and
// removes the ball (a ball is scored once, however many of its colliders report the exit). Phones play
// the goal's effect when the flow announces points for its side: "red" in the parent's name is side 1,
// "blue" side 0. `SpeedBallGate` pulls the plain ball's body; `SpeedBallGateCmd` queues the pull on the
// predicted ball. `SpeedBallBox` pulls characters along its forward direction while they are inside and
// not being reset. None of the three has synchronised fields of its own.
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <map>

namespace Engine
{
class Animator;
class FieldVisitor;
class ParticleSystem;
} // namespace Engine

namespace Wobbly
{

class SpeedBallBase;

class SpeedBallGate : public CorvidGearBase
{
public:
    int32_t groupIndex = 0;
    float pullSpeed = 10.0f;
    Engine::Ref<Engine::ParticleSystem> effectPlayer;
    Engine::Ref<Engine::Animator> effectAnimator;

    void OnStartInit() override;
    void OnDestroyed() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void OtherStay(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;

    // A point announcement of the flow: the effect for this goal's side.
    void UpdateScore(int32_t point, int32_t index);
    void PlayGoalEffect();
    // 1 for a parent named with "red", 0 with "blue", -1 otherwise.
    int32_t Side() const;
    int32_t GoalEffects() const { return goalEffects; }

    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(SpeedBallGate, CorvidGearBase)

protected:
    virtual void Pull(Engine::SceneObject& object);
    static bool OnItemLayer(const Engine::SceneObject& object);

private:
    uint64_t scoreSubscription = 0;
    bool subscribed = false;
    int32_t goalEffects = 0;
};

class SpeedBallGateCmd : public SpeedBallGate
{
public:
    CORVID_RPC_CLASS(SpeedBallGateCmd, SpeedBallGate)

protected:
    void Pull(Engine::SceneObject& object) override;
};

class SpeedBallBox : public CorvidGearBase
{
public:
    float pullSpeed = 10.0f;

    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OnPlayerEnterServer(PlayerBase& player) override;
    void OnPlayerExitServer(PlayerBase& player) override;

    bool IsPulling(const AdvancedWalkerController& walker) const;

    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(SpeedBallBox, CorvidGearBase)

private:
    void StartPull(Engine::SceneObject& characterObject);
    void StopPull(Engine::SceneObject& characterObject);
    Engine::Routine Pulling(Engine::Ref<AdvancedWalkerController> walker);

    std::map<const AdvancedWalkerController*, Engine::RoutineHandle> pullingPlayers;
};

} // namespace Wobbly
