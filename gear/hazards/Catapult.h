#pragma once
// The throwers on the first gear base. The catapult's spoon is driven by its animation: the events of
// each frame step a five-state cycle on the server, and at the throw event the characters in the spoon
// are flung, straight when they sat in the sweet spot, else at an angle that depends on where they
// sat. The ejector's plate tilts up on its first touch, throws touching characters along their ground
// normal while it stands above its eject angle, and returns once the tilt is complete.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <vector>

namespace Wobbly
{

class Catapult : public CorvidGearBase
{
public:
    enum class State : int32_t
    {
        State_Start = 0,
        State_Ready = 1,
        State_Fire = 2,
        State_Cooldown = 3,
        State_Reset = 4,
    };

    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void AddForceToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    // The bots' wait areas ask it: false only while the spoon recharges.
    bool IsWaiting(float min, float max) override;
    void Fields(Engine::FieldVisitor& f);

    // The spoon's mesh colliders become trigger volumes (true) or solid; the border shows while solid.
    void SwitchTrigger(bool isTrigger);
    void SetActiveSpoonForAI();
    // The straight throw's direction in world space.
    Engine::Vector3 forceDir() const;
    // The off-centre throw's direction for an offset from the centre (y is dropped).
    Engine::Vector3 OffCentreDirection(Engine::Vector3 offset) const;

    void TargetRpcSavePlayerPositionTarget();
    void RpcSetActiveSpoonClient();
    void RpcPlayChargeSound();

    float throwInterval = 0.0f;              // level data
    float throwForce = 0.0f;                 // level data
    float forceAngle = 0.0f;                 // level data, degrees
    float horizontalAngle = 0.0f;            // level data, degrees
    float startDelay = 0.0f;                 // level data
    Engine::Ref<Engine::SceneObject> Center; // level data
    float Radius = 0.0f;                     // level data
    float maxOffsetAngleX = 0.0f;            // level data, degrees
    float minOffsetAngleZ = 0.0f;            // level data, degrees
    float maxOffsetAngleZ = 0.0f;            // level data, degrees
    float timeTick = 0.0f;
    Engine::Vector3 offsetPos;
    Engine::Ref<Engine::SceneObject> Border; // level data
    State m_curState = State::State_Start;
    Engine::Vector3 offsetDir;

    CORVID_RPC_CLASS(Catapult, CorvidGearBase, CORVID_RPC(TargetRpcSavePlayerPositionTarget),
                     CORVID_RPC(RpcSetActiveSpoonClient), CORVID_RPC_SERVER_ONLY(RpcPlayChargeSound))

private:
    bool HasEvent(AnimEvent animEvent) const;
    Engine::SceneObject* Spoon() const;
    void SetSpoonColliders(bool active);
    void Fling(AdvancedWalkerController& walker, Engine::Vector3 velocity);
};

class Ejector : public CorvidGearBase
{
public:
    void AddForceToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void CharacterEnter() override;
    void UpdateGearOrientation(float deltaTime) override;
    void Fields(Engine::FieldVisitor& f);

    void ActiveEjector();
    void ResetEjector();
    // The plate's tilt now, 0 to 360 degrees about its local X axis.
    float Tilt() const;

    float ActiveTime = 0.0f;  // level data
    float ResetTime = 0.0f;   // level data
    float RotateAngle = 0.0f; // level data, degrees
    float EjectAngle = 0.0f;  // level data, degrees
    float Speed = 0.0f;       // level data
    bool isReset = false;
    bool isActive = false;
    float tickTime = 0.0f;
    float tickRotate = 0.0f;
    Engine::Quaternion quaternion = Engine::Quaternion::Identity();
    std::vector<Engine::Ref<Engine::SceneObject>> gameObjects;
    bool isEject = false;
    float RotateSpeed = 0.0f;
    float ResetSpeed = 0.0f;
    Engine::Vector3 ejectorDir;

    CORVID_RPC_CLASS(Ejector, CorvidGearBase)

private:
    void SetTilt(float tilt);
    float appliedTilt = 0.0f;
};

} // namespace Wobbly
