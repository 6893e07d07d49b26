#pragma once
// Conveyor belts and the pendulum hammer. Belts carry characters (through a collider tagged "Belt" on
// the character), scroll their surface's texture, and carry peels, flying item boxes and statues
// lying on them. The hammer swings on the server by a simple gravity model; the phones read its
// speed from its synchronised pose.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class Material;
} // namespace Engine

namespace Wobbly
{

class MoveableBorderForStatue;

// The belt's speeds from its scroll factors and local Z scale, as every belt computes them.
struct BeltMotion
{
    float uvSpeed_U = 0.0f;
    float uvSpeed_V = 0.0f;
    Engine::Vector3 conveyorDirection;
    // False for a belt of local Z scale 0 (its texture then stands still).
    bool valid = true;

    static BeltMotion Of(float scrollU, float scrollV, float forceU, float forceV,
                         const Engine::Transform& belt, const Engine::Transform& scaled);
};

// The walker on the parent of an object tagged "Belt", else null.
AdvancedWalkerController* BeltRider(const Engine::SceneObject& object);

class RollConveyorBelt : public CorvidGearBase
{
public:
    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    void ResetGear() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

    float scrollSpeed_U = 0.0f; // level data
    float scrollSpeed_V = 0.0f; // level data
    float forceSpeed_U = 0.0f;  // level data
    float forceSpeed_V = 0.0f;  // level data
    float uvSpeed_U = 0.0f;
    float uvSpeed_V = 0.0f;
    float timer = 0.0f;
    float startDelay = 0.0f;                // level data
    Engine::Ref<Engine::SceneObject> plane; // level data
    std::shared_ptr<Engine::Material> planeMaterial;
    Engine::Vector3 conveyorDirection;
    std::vector<Engine::Ref<Engine::SceneObject>> bananaPeels;
    std::vector<Engine::Ref<MoveableBorderForStatue>> moveableBorderForStatues;
    std::vector<Engine::Ref<Engine::SceneObject>> airItemBoxes;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(RollConveyorBelt, CorvidGearBase)

private:
    void SetUp();
    void FetchMaterial();
    void CarryLists(float deltaTime);
    bool setUp = false;
};

class _RollConveyorBelt : public _CorvidGearBase
{
public:
    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float) override { return true; }
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    void OnPhysicsStep() override;
    void Fields(Engine::FieldVisitor& f);

    float scrollSpeed_U = 0.0f;
    float scrollSpeed_V = 0.0f;
    float forceSpeed_U = 0.0f;
    float forceSpeed_V = 0.0f;
    float uvSpeed_U = 0.0f;
    float uvSpeed_V = 0.0f;
    float timer = 0.0f;
    Engine::Ref<Engine::SceneObject> plane;
    std::shared_ptr<Engine::Material> planeMaterial;
    Engine::Vector3 conveyorDirection;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(_RollConveyorBelt, _CorvidGearBase)

private:
    void SetUp();
    bool setUp = false;
};

// Works by itself on every peer; its trigger volume sits on its own object.
class RollConveyorBeltPlain : public Engine::Component
{
public:
    void OnBegin() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) { return BeltRider(object); }
    void AddMovementToChar(AdvancedWalkerController& walker);
    void Fields(Engine::FieldVisitor& f);

    float scrollSpeed_U = 0.5f;
    float scrollSpeed_V = 0.0f;
    float forceSpeed_U = 10.0f;
    float forceSpeed_V = 0.0f;
    int32_t rootLevel = 2;
    float uvSpeed_U = 0.0f;
    float uvSpeed_V = 0.0f;
    float timer = 0.0f;
    Engine::Ref<Engine::SceneObject> plane;
    std::shared_ptr<Engine::Material> planeMaterial;
    Engine::Vector3 conveyorDirection;
    // Riders already told of in the log.
    HazardLog::Told told;
};

class RollingHammer : public CorvidGearBase
{
public:
    void AddForceToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    // Phones: the angular speed from the synchronised pose.
    void UpdateGearPresentation(float deltaTime) override;
    void DoPhysics();
    void Fields(Engine::FieldVisitor& f);

    float firstMoveDelay = 3.0f; // level data
    float extraForce = 0.0f;     // level data
    float oneWayDuration = 5.0f;
    Engine::Ref<Engine::SceneObject> m_anchor; // level data
    float g = 9.8f;
    Engine::Vector3 m_rotateAxis;
    float w = 0.0f;
    float tick = 0.0f;
    float alpha = 0.0f;
    bool isActive = false;

    CORVID_RPC_CLASS(RollingHammer, CorvidGearBase)

private:
    Engine::Vector3 ComputeAxis() const;
    Engine::Vector3 lastArm;
    bool haveLastArm = false;
};

} // namespace Wobbly
