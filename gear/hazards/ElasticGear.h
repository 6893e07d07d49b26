#pragma once
// Gear that changes how characters move while they touch it, without moving itself. Each effect is
// applied on the peer that simulates the character (the owner's phone for a human, the server for a bot)
// through the walker; none of these classes sends remote calls.
//   - ElasticBehaviour / _ElasticBehaviour: bouncy surfaces that throw a touching character away from
//     the contact (the second one debounces pressed characters and weakens repeated tumbling bounces);
//   - ElasticArea: a volume on a moveable border that launches characters while the border runs one
//     chosen segment;
//   - FountainGear: pushes characters outward from its centre and carries banana peels;
//   - SpeedBump: slows movement, jumps and animation while a character is on it;
//   - AcceleratorBox: a booster that is never ready, so it affects nobody (kept as levels have it).
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class MoveBehaviour;

// The character of a touching object for the elastic classes: tagged "Player", its walker, or for a
// ragdoll body (layer 12) the walker of its ragdoll's target root; none for an invincible walker.
AdvancedWalkerController* ElasticCharacter(Engine::SceneObject& object);

class ElasticBehaviour : public CorvidGearBase
{
public:
    ElasticBehaviour();

    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsReadyToTrigger(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;

    void Fields(Engine::FieldVisitor& f);

    float power = 0.0f; // level data

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(ElasticBehaviour, CorvidGearBase)
};

class _ElasticBehaviour : public _CorvidGearBase
{
public:
    static constexpr float kDebounceTime = 0.1f;
    static constexpr float kTumbleLoss = 0.8f;
    static constexpr float kLateralHalfAngle = 15.0f;

    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsReadyToTrigger(float deltaTime) override;
    void SelfStay(Engine::SceneObject& characterObject) override;

    void Fields(Engine::FieldVisitor& f);

    float power = 0.0f; // level data
    // Walker instance id -> (time of its last stay report, factor of its next tumbling bounce).
    std::map<int32_t, std::pair<float, float>> lastTriggerTime;
    bool LateralElasticity = true; // level data

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(_ElasticBehaviour, _CorvidGearBase)
};

class ElasticArea : public _CorvidGearBase
{
public:
    void OnBegin() override;
    void OnDestroyed() override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void MoveBehaviour_onStartMove(int32_t pointIndex);

    void Fields(Engine::FieldVisitor& f);

    int32_t startElasticIndex = 0; // level data
    Engine::Vector3 dir;           // level data
    float power = 0.0f;            // level data
    bool startElastic = false;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(ElasticArea, _CorvidGearBase)

private:
    Engine::Routine WaitForBorder();
    Engine::Ref<MoveBehaviour> moveBehaviour;
    uint64_t subscription = 0;
};

class FountainGear : public _CorvidGearBase
{
public:
    void InitGearServer() override {}
    void InitGearClient() override {}
    void SelfEnter(Engine::SceneObject&) override {}
    void SelfStay(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;

    // The horizontal unit vector from the fountain to a point.
    Engine::Vector3 Outward(Engine::Vector3 point) const;

    void Fields(Engine::FieldVisitor& f);

    float force = 1.0f;     // level data
    bool canTrigger = true; // level data
    std::vector<Engine::Ref<Engine::SceneObject>> bananaPeels;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(FountainGear, _CorvidGearBase)
};

class SpeedBump : public CorvidGearBase
{
public:
    bool IsReadyToTrigger(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OnDestroyed() override;
    void EffectEnd(AdvancedWalkerController* walker);

    void Fields(Engine::FieldVisitor& f);

    float slowDown = 1.0f;     // level data
    float jumpSlowDown = 1.0f; // level data
    std::vector<Engine::Ref<AdvancedWalkerController>> effectPlayers;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(SpeedBump, CorvidGearBase)
};

// Always ready, so the base's force step boosts whoever touches it (the base alone never is).
class AcceleratorBox : public CorvidGearBase
{
public:
    void AddForceToChar(PlayerInfo& record, float deltaTime) override;
    bool IsReadyToTrigger(float) override { return true; }

    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 accDir;   // level data
    float accelerator = 0.0f; // level data

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(AcceleratorBox, CorvidGearBase)
};

} // namespace Wobbly
