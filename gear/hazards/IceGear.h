#pragma once
// The ice gear, decided on the server:
//   - IceMaker spawns ice blocks through the gear factory at its spawn points, steadily (linear) or in
//     timed waves (interval), and launches each one along its own backward axis;
//   - IceObject is a block: every frame the server scales and steers its body so that it never rises
//     and always travels toward world back (-z); it pushes the characters it touches, then rests;
//   - SimulatedTrajectory pushes the blocks inside its volume along a sampled curve while they are slow;
//   - Ice breaks into its broken model when an obstacle touches it; IceObstacle destroys pearls and
//     shows a break effect on the clients.
// Blocks, pearls, obstacles and reset triggers are recognised by their names.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/BezierController.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Wobbly
{

class IceMaker : public CorvidGearBase
{
public:
    enum class IceState : int32_t
    {
        IceState_linear = 0,
        IceState_interval = 1,
    };
    enum class State : int32_t
    {
        State_Start = 0,
        State_Work = 1,
    };

    void InitGearServer() override;
    void UpdateGearOrientation(float deltaTime) override;
    // One block at a random unused spawn point; none without points or templates.
    void GenerateIce();

    void Fields(Engine::FieldVisitor& f);

    std::vector<std::string> iceModel; // level data: block template names
    Engine::Ref<Engine::SceneObject> iceObj;
    float startTime = 0.0f; // level data
    float nowTime = 0.0f;
    IceState iceState = IceState::IceState_linear;              // level data
    std::vector<Engine::Ref<Engine::Transform>> generateIcePos; // level data
    std::vector<Engine::Ref<Engine::Transform>> posList;
    float IceInitialVelocity = 0.0f; // level data
    float timerOne = 0.0f;
    float timeOne = 1.0f; // level data
    float timerWave = 0.0f;
    int32_t countPerWave = 0; // level data
    float timeWave = 1.0f;    // level data
    int32_t countPerWaveNow = 0;
    State m_curState = State::State_Start;

    CORVID_RPC_CLASS(IceMaker, CorvidGearBase)

private:
    void Refill();
};

class IceObject : public CorvidGearBase
{
public:
    enum class ForceType : int32_t
    {
        addForceUseMass = 0,
        addForceUseMassQuickly = 1,
        addAccelerationIgnoreMass = 2,
        addVelocityChangeIgnoreMass = 3,
    };
    static constexpr float kRestTime = 5.0f;
    static constexpr float kMaxAcceleration = 500.0f;
    static constexpr const char* kResetTriggerName = "ResetTrigger";

    void AddForceToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;

    // The steering of one frame applied to a velocity.
    Engine::Vector3 Steer(Engine::Vector3 v) const;

    void Fields(Engine::FieldVisitor& f);

    float Impactforce = 1.0f; // level data
    Engine::Ref<Engine::Rigidbody> rig;
    float X_axisSpeed = 1.0f; // level data
    float Y_axisSpeed = 1.0f; // level data
    float Z_axisSpeed = 1.0f; // level data
    float z = 0.0f;
    float timer = 0.0f; // synchronised
    bool allowAddForce = false;
    ForceType forceType = ForceType::addForceUseMass; // level data

    CORVID_RPC_CLASS(IceObject, CorvidGearBase)
};

class SimulatedTrajectory : public CorvidGearBase
{
public:
    static constexpr float kCurveForce = 100.0f;

    bool IsReadyToTrigger(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;
    void OnDestroyed() override;

    // The curve direction at a point: the direction of the first segment whose start the point does not
    // lie ahead of (the last one when it lies ahead of all); zero with fewer than two samples.
    Engine::Vector3 CurveDirection(Engine::Vector3 p) const;
    // One physics step of the curve push on a block's part.
    void PushOnce(Engine::SceneObject& object);

    void Fields(Engine::FieldVisitor& f);

    float ForwardSpeed = 0.5f;                              // level data, not read
    float DownAccelerator = 10.0f;                          // level data, not read
    float maxSlideVelocity = 0.0f;                          // level data
    bool useCurve = false;                                  // level data
    BezierController bezier;                                // level data
    std::vector<Engine::Ref<Engine::Transform>> controlPts; // editor handles

    CORVID_RPC_CLASS(SimulatedTrajectory, CorvidGearBase)

private:
    Engine::Routine SimulateUpdate(Engine::Ref<Engine::SceneObject> object);
    std::map<int32_t, Engine::RoutineHandle> running;
};

class Ice : public CorvidGearBase
{
public:
    static constexpr const char* kObstacleName = "Obstacle";

    void UpdateGearPresentation(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;

    void Fields(Engine::FieldVisitor& f);

    std::string brokenIce; // level data: template of the broken model
    // Broken already: a second obstacle in the same step breaks nothing more.
    bool broken = false;

    CORVID_RPC_CLASS(Ice, CorvidGearBase)
};

class IceObstacle : public CorvidGearBase
{
public:
    static constexpr const char* kPearlName = "Pearl";
    static constexpr float kEffectTime = 2.0f;

    void OtherEnter(Engine::SceneObject& object) override;
    void RpcGenerateEffect();
    void RpcDestoryEffect();
    void RpcGenerateEffectClient();
    void RpcDestoryEffectClient();

    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 Objpos;      // synchronised
    std::string IceBrokenEffect; // level data: effect template
    Engine::Ref<Engine::SceneObject> effect;

    CORVID_RPC_CLASS(IceObstacle, CorvidGearBase, CORVID_RPC(RpcGenerateEffectClient),
                     CORVID_RPC(RpcDestoryEffectClient))
};

} // namespace Wobbly
