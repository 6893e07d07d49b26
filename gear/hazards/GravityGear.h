#pragma once
// Gear that changes which way is down:
//   - BalanceCube (first base) and _BalanceCube (second base) tilt about their own x axis under the
//     characters standing on them and carry them along; once the last one has left, the cube turns
//     back part of the way at random after a short delay. The server turns the cube's physics root.
//   - Planet (first base): while the local player is on it, its gravity points at the centre and its
//     up axis (and the camera's world-up reference) turn gradually outward; leaving restores them.
//   - SphereGravity: a plain volume that replaces the engine gravity of the bodies inside by a pull
//     toward its centre, on every peer.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"

#include <map>
#include <utility>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Wobbly
{

// The tilt arithmetic both cubes share.
struct BalanceCubeMath
{
    static constexpr float kBotOffsetDivisor = 1.5f;

    // Of the cube's up, forward, -up and -forward (in that order), the axis nearest `d`; a later axis
    // wins only when strictly nearer.
    static Engine::Vector3 GetCubeNormal(const Engine::Transform& cube, Engine::Vector3 d);
    static float GetRotateDir(const Engine::Transform& cube, Engine::Vector3 d, Engine::Vector3 n);
    // The summed tilt of the riders (bots' offsets divided by 1.5 when `weakBots`).
    static float TiltSum(const Engine::Transform& cube, const std::map<int32_t, GearPlayerInfo>& riders,
                         bool weakBots);
    // A random recovery angle toward upright, limited to +-maxAngle when maxAngle >= 0.
    static float RecoveryAngle(const Engine::Transform& cube, float maxAngle);
    // Moves a rider by the cube's turn since its last carry.
    static void Carry(const Engine::Transform& cube, GearPlayerInfo& record);
};

class BalanceCube : public CorvidGearBase
{
public:
    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void CharacterEnter() override;
    void CharacterExit() override;
    void UpdateGearOrientation(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;

    void RandomRotate();
    Engine::Transform* Cube() const;

    void Fields(Engine::FieldVisitor& f);

    float rotateSpeed = 1.0f;     // level data
    float maxRotateSpeed = 10.0f; // level data, degrees per second
    float maxRevertAngle = 10.0f; // level data, degrees
    bool _isPlayerLeft = false;
    float _randomRecoveryDeltaTime = 0.0f;
    float _randomRecoveryDelayTime = 0.8f; // level data
    Engine::Quaternion _targetQuaternion;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(BalanceCube, CorvidGearBase)
};

class _BalanceCube : public _CorvidGearBase
{
public:
    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void CharacterEnter() override;
    void CharacterExit() override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    // The second base has no loop: the server tilts here.
    void OnPhysicsStep() override;

    void RandomRotate();
    Engine::Transform* Cube() const;

    void Fields(Engine::FieldVisitor& f);

    float rotateSpeed = 1.0f; // level data
    bool _isPlayerLeft = false;
    float _randomRecoveryDeltaTime = 0.0f;
    float _randomRecoveryDelayTime = 0.8f; // level data
    Engine::Quaternion _targetQuaternion;
    bool serverStarted = false;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(_BalanceCube, _CorvidGearBase)
};

class Planet : public CorvidGearBase
{
public:
    static constexpr float kTurnDivisor = 20.0f;
    static constexpr float kCameraDeadAngle = 2.0f;

    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    bool IsReadyToTrigger(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OnDestroyed() override;

    Engine::Vector3 previousPhysicGravity;
    Engine::Vector3 previousAWCGravity;
    float physicGravityValue = 0.0f;
    Engine::Ref<Engine::SceneObject> cameraTargetObj;
    Engine::Ref<AdvancedWalkerController> localPlayerController;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(Planet, CorvidGearBase)

private:
    void Restore(AdvancedWalkerController& walker);
    // Bots on the server: each one's gravity before it reached the planet, given back when it leaves.
    std::vector<std::pair<Engine::Ref<AdvancedWalkerController>, Engine::Vector3>> botGravity;
};

class SphereGravity : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnPhysicsStep() override;
    // Bodies still inside get the engine gravity back when the volume goes.
    void OnDestroyed() override;

    void EnableRigidbodySphereGravity(Engine::Rigidbody& body);
    void DisableRigidbodySphereGravity(Engine::Rigidbody& body);

    void Fields(Engine::FieldVisitor& f);

    float gravity = 9.81f; // level data
    std::vector<Engine::Ref<Engine::Rigidbody>> rigidbodyList;

private:
    // Whether each listed body used the engine gravity before it came in (a character's body does
    // not: its walker pulls it), so that leaving gives it back what it had.
    std::vector<bool> usedGravity;
};

} // namespace Wobbly
