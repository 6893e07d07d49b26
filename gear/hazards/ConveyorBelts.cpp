/*
 * Moves characters along belts and swings a hammer that knocks them away. The three belt classes
 * share one path: BeltMotion::Of turns level data into texture speeds and a world velocity at
 * set-up, riders are shifted by that velocity times the step, and a timer scrolls the plane's
 * material. RollConveyorBelt also lists loose items and statues in OtherEnter, shifts them each
 * frame and drops them in OtherExit. RollingHammer is a pendulum: DoPhysics integrates its angular
 * speed w, machines other than the server measure w from the pose they see, and AddForceToChar
 * turns w into a push.
 */
#include "gear/hazards/ConveyorBelts.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Vector4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/core/GearCommon.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/hazards/CarriedItems.h"
#include "gear/hazards/HazardLog.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/PlatformRiders.h"
#include "player/character/Player.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

// With scrollV 0.5, forceV 4 and a Z scale of 2, the texture runs at 1 along V and riders move
// forward at 4 units per second. The scale divides the texture speed only, not the riders' speed.
BeltMotion BeltMotion::Of(float scrollU, float scrollV, float forceU, float forceV,
                          const Engine::Transform& belt, const Engine::Transform& scaled)
{
    BeltMotion motion;
    const float s = scaled.LocalScale().z;
    if (s == 0.0f)
    {
        // The texture would scroll infinitely fast: it stands still and the level data is reported.
        motion.valid = false;
        Engine::Log::Error("Level data: conveyor belt " + belt.GetSceneObject()->GetName() +
                           " has local Z scale 0; its texture does not scroll");
    }
    else
    {
        motion.uvSpeed_U = forceU * scrollU / s;
        motion.uvSpeed_V = forceV * scrollV / s;
    }
    // The V force drives the belt only while the V texture speed is positive; at zero or below,
    // the U force takes over.
    const float speed = motion.uvSpeed_V > 0.0f ? forceV : forceU;
    motion.conveyorDirection = belt.Forward() * speed;
    return motion;
}

// A rider is recognised by an object tagged Belt whose direct parent holds the walker. Anything
// else gives null, which callers treat as nothing to carry.
AdvancedWalkerController* BeltRider(const Engine::SceneObject& object)
{
    if (object.GetTag() != "Belt")
        return nullptr;
    Engine::Transform* parent = object.GetTransform()->GetParent();
    return parent != nullptr ? parent->GetSceneObject()->GetComponent<AdvancedWalkerController>() : nullptr;
}

namespace
{
std::shared_ptr<Engine::Material> PlaneMaterial(const Engine::Ref<Engine::SceneObject>& plane)
{
    if (!plane)
        return nullptr;
    auto* renderer = plane->GetComponent<Engine::Renderer>();
    return renderer != nullptr ? renderer->GetMaterial() : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// RollConveyorBelt

void RollConveyorBelt::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("scrollSpeed_U", scrollSpeed_U);
    f.Field("scrollSpeed_V", scrollSpeed_V);
    f.Field("forceSpeed_U", forceSpeed_U);
    f.Field("forceSpeed_V", forceSpeed_V);
    f.Field("startDelay", startDelay);
    f.Field("plane", plane);
}

void RollConveyorBelt::SetUp()
{
    const BeltMotion motion = BeltMotion::Of(scrollSpeed_U, scrollSpeed_V, forceSpeed_U, forceSpeed_V,
                                             *GetTransform(), *GetTransform());
    uvSpeed_U = motion.uvSpeed_U;
    uvSpeed_V = motion.uvSpeed_V;
    conveyorDirection = motion.conveyorDirection;
    setUp = true;
}

void RollConveyorBelt::FetchMaterial()
{
    if (!planeMaterial && plane)
        planeMaterial = PlaneMaterial(plane);
}

void RollConveyorBelt::InitGearServer()
{
    SetUp();
}

void RollConveyorBelt::InitGearClient()
{
    // On a host InitGearServer has already done this; repeating it would also report a zero scale
    // twice.
    if (!setUp)
        SetUp();
    FetchMaterial();
}

bool RollConveyorBelt::IsReadyToTrigger(float)
{
    return timer > startDelay;
}

void RollConveyorBelt::UpdateGearOrientation(float deltaTime)
{
    // A host counts in its presentation step.
    if (GearCommon::IsServerOnly())
        timer += deltaTime;
}

// The only count on a host: adding time in both steps would halve its start delay.
void RollConveyorBelt::UpdateGearPresentation(float deltaTime)
{
    timer += deltaTime;
    if (timer < startDelay)
        return;
    FetchMaterial();
    if (planeMaterial)
    {
        // Scrolling starts from offset 0 when the delay ends: timer 3, delay 2 and uvSpeed_V 0.5
        // give a V offset of 0.5.
        const float t = timer - startDelay;
        planeMaterial->SetVector("_Offset", Engine::Vector4(t * uvSpeed_U, t * uvSpeed_V, 0.0f, 0.0f));
    }
}

void RollConveyorBelt::ResetGear()
{
    CorvidGearBase::ResetGear();
    timer = 0.0f;
}

void RollConveyorBelt::AddMovementToChar(PlayerInfo& record, float deltaTime)
{
    if (AdvancedWalkerController* walker = record.awc.Get())
        walker->addMovement(conveyorDirection * deltaTime);
}

void RollConveyorBelt::SelfEnter(Engine::SceneObject& characterObject)
{
    HazardLog::ActedOnce(told, "RollConveyorBelt", *this, "carries", characterObject);
}

// Riding shifts the walker by a distance per step. On leaving, the belt's velocity is added
// instead, unscaled by time, so the walker carries the belt's speed onwards.
void RollConveyorBelt::SelfExit(Engine::SceneObject& characterObject)
{
    if (AdvancedWalkerController* walker = GetCharacter(characterObject))
        walker->SetVelocity(walker->GetVelocity() + conveyorDirection);
}

AdvancedWalkerController* RollConveyorBelt::GetCharacter(Engine::SceneObject& object)
{
    return BeltRider(object);
}

// Tries peel, box and statue in that order and stops at the first match; without an installed
// lookup only statues can match. Peels and statues are listed once however many of their colliders
// enter, since a second entry would shift them twice per frame.
void RollConveyorBelt::OtherEnter(Engine::SceneObject& object)
{
    ICarriedItems* items = ICarriedItems::Current();
    if (Engine::SceneObject* peel = items != nullptr ? items->FindBananaPeel(object) : nullptr)
    {
        const Engine::Ref<Engine::SceneObject> ref(peel);
        if (std::find(bananaPeels.begin(), bananaPeels.end(), ref) == bananaPeels.end())
            bananaPeels.push_back(ref);
        return;
    }
    if (Engine::SceneObject* box = items != nullptr ? items->FindAirItemBox(object) : nullptr)
    {
        airItemBoxes.emplace_back(box);
        return;
    }
    if (auto* statue = object.GetComponentInParent<MoveableBorderForStatue>())
    {
        const Engine::Ref<MoveableBorderForStatue> ref(statue);
        if (std::find(moveableBorderForStatues.begin(), moveableBorderForStatues.end(), ref) ==
            moveableBorderForStatues.end())
        {
            // A kinematic body ignores forces and gravity, so physics does not work against the
            // positions CarryLists sets.
            if (auto* body = statue->GetSceneObject()->GetComponentInChildren<Engine::Rigidbody>())
                body->SetIsKinematic(true);
            moveableBorderForStatues.push_back(ref);
            HazardLog::Acted("RollConveyorBelt", *this, "carries statue " + statue->GetName());
        }
    }
}

void RollConveyorBelt::OtherExit(Engine::SceneObject& object)
{
    ICarriedItems* items = ICarriedItems::Current();
    if (Engine::SceneObject* peel = items != nullptr ? items->FindBananaPeel(object) : nullptr)
    {
        bananaPeels.erase(
            std::remove(bananaPeels.begin(), bananaPeels.end(), Engine::Ref<Engine::SceneObject>(peel)),
            bananaPeels.end());
        return;
    }
    if (auto* statue = object.GetComponentInParent<MoveableBorderForStatue>())
    {
        const Engine::Ref<MoveableBorderForStatue> ref(statue);
        const auto it = std::find(moveableBorderForStatues.begin(), moveableBorderForStatues.end(), ref);
        if (it != moveableBorderForStatues.end())
        {
            if (auto* body = statue->GetSceneObject()->GetComponentInChildren<Engine::Rigidbody>())
                body->SetIsKinematic(false);
            statue->Destroy();
            moveableBorderForStatues.erase(it);
        }
        return;
    }
    if (Engine::SceneObject* box = items != nullptr ? items->FindAirItemBox(object) : nullptr)
    {
        const auto it =
            std::find(airItemBoxes.begin(), airItemBoxes.end(), Engine::Ref<Engine::SceneObject>(box));
        if (it != airItemBoxes.end())
            airItemBoxes.erase(it);
    }
}

void RollConveyorBelt::OnFrame()
{
    CorvidGearBase::OnFrame();
    CarryLists(Engine::Time::DeltaTime());
}

// Walks each list backwards so that erasing an entry leaves those still to visit in place. Entries
// whose object is gone are dropped here, which covers items that vanish without an exit. At
// velocity 4 and a frame of 0.02 s an item moves 0.08.
void RollConveyorBelt::CarryLists(float deltaTime)
{
    const Vector3 step = conveyorDirection * deltaTime;
    auto carry = [&step](std::vector<Engine::Ref<Engine::SceneObject>>& list)
    {
        for (size_t i = list.size(); i-- > 0;)
        {
            if (Engine::SceneObject* object = list[i].Get())
                object->GetTransform()->SetPosition(object->GetTransform()->Position() + step);
            else
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    carry(bananaPeels);
    carry(airItemBoxes);
    for (size_t i = moveableBorderForStatues.size(); i-- > 0;)
    {
        MoveableBorderForStatue* statue = moveableBorderForStatues[i].Get();
        if (statue == nullptr)
        {
            moveableBorderForStatues.erase(moveableBorderForStatues.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        MoveBehaviour* mover = statue->Mover();
        // A statue in the middle of its own move is left to its mover; the belt step would push it
        // off that path.
        if (mover == nullptr || !mover->isMoving)
        {
            Engine::Transform* transform = statue->GetTransform();
            transform->SetPosition(transform->Position() + step);
        }
    }
}

void RollConveyorBelt::OnDestroyed()
{
    planeMaterial.reset();
    bananaPeels.clear();
    moveableBorderForStatues.clear();
    airItemBoxes.clear();
    CorvidGearBase::OnDestroyed();
}

// ---------------------------------------------------------------------------------------------
// _RollConveyorBelt

void _RollConveyorBelt::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("scrollSpeed_U", scrollSpeed_U);
    f.Field("scrollSpeed_V", scrollSpeed_V);
    f.Field("forceSpeed_U", forceSpeed_U);
    f.Field("forceSpeed_V", forceSpeed_V);
    f.Field("plane", plane);
}

void _RollConveyorBelt::SetUp()
{
    // Server and client set-up both call this; the first call does the work.
    if (setUp)
        return;
    const BeltMotion motion = BeltMotion::Of(scrollSpeed_U, scrollSpeed_V, forceSpeed_U, forceSpeed_V,
                                             *GetTransform(), *GetTransform());
    uvSpeed_U = motion.uvSpeed_U;
    uvSpeed_V = motion.uvSpeed_V;
    conveyorDirection = motion.conveyorDirection;
    setUp = true;
}

// The server computes the direction too, so the bots its stays report are carried.
void _RollConveyorBelt::InitGearServer()
{
    SetUp();
}

void _RollConveyorBelt::InitGearClient()
{
    SetUp();
    if (planeMaterial)
        planeMaterial = PlaneMaterial(plane);
}

// No start delay here: the texture scrolls from the first physics step. The material is fetched
// again until the plane yields one.
void _RollConveyorBelt::OnPhysicsStep()
{
    timer += PlatformRiders::StepLength();
    if (!planeMaterial && plane)
        planeMaterial = PlaneMaterial(plane);
    if (planeMaterial)
        planeMaterial->SetTextureOffset("_BaseMap", {timer * uvSpeed_U, timer * uvSpeed_V});
}

void _RollConveyorBelt::SelfEnter(Engine::SceneObject& characterObject)
{
    HazardLog::ActedOnce(told, "_RollConveyorBelt", *this, "carries", characterObject);
}

// Each stay report moves the character by one physics step. A character without a record is not
// moved.
void _RollConveyorBelt::SelfStay(Engine::SceneObject& characterObject)
{
    if (PlayerInfo* record = FindRecord(characterObject))
        AddMovementToChar(*record, PlatformRiders::StepLength());
}

void _RollConveyorBelt::AddMovementToChar(PlayerInfo& record, float deltaTime)
{
    if (AdvancedWalkerController* walker = record.awc.Get())
        walker->addMovement(conveyorDirection * deltaTime);
}

AdvancedWalkerController* _RollConveyorBelt::GetCharacter(Engine::SceneObject& object)
{
    return BeltRider(object);
}

// ---------------------------------------------------------------------------------------------
// RollConveyorBeltPlain

void RollConveyorBeltPlain::Fields(Engine::FieldVisitor& f)
{
    f.Field("scrollSpeed_U", scrollSpeed_U);
    f.Field("scrollSpeed_V", scrollSpeed_V);
    f.Field("forceSpeed_U", forceSpeed_U);
    f.Field("forceSpeed_V", forceSpeed_V);
    f.Field("rootLevel", rootLevel);
    f.Field("plane", plane);
}

// Direction and scale come from the grandparent; the component's own transform stands in when
// there is none.
void RollConveyorBeltPlain::OnBegin()
{
    Engine::Transform* parent = GetTransform()->GetParent();
    Engine::Transform* grandparent = parent != nullptr ? parent->GetParent() : nullptr;
    const Engine::Transform& belt = grandparent != nullptr ? *grandparent : *GetTransform();
    const BeltMotion motion =
        BeltMotion::Of(scrollSpeed_U, scrollSpeed_V, forceSpeed_U, forceSpeed_V, belt, belt);
    uvSpeed_U = motion.uvSpeed_U;
    uvSpeed_V = motion.uvSpeed_V;
    conveyorDirection = motion.conveyorDirection;
    planeMaterial = PlaneMaterial(plane);
}

void RollConveyorBeltPlain::OnFrame()
{
    timer += Engine::Time::DeltaTime();
    if (!planeMaterial && plane)
        planeMaterial = PlaneMaterial(plane);
    if (planeMaterial)
        planeMaterial->SetVector("_Offset",
                                 Engine::Vector4(timer * uvSpeed_U, timer * uvSpeed_V, 0.0f, 0.0f));
}

void RollConveyorBeltPlain::OnTriggerEnter(Engine::Collider& other)
{
    if (AdvancedWalkerController* walker = BeltRider(*other.GetSceneObject()))
        HazardLog::ActedOnce(told, "RollConveyorBeltPlain", *this, "carries", *walker->GetSceneObject());
}

// Stays arrive per physics step, so the velocity is scaled by StepLength; a frame delta would tie
// the ride to the frame rate.
void RollConveyorBeltPlain::OnTriggerStay(Engine::Collider& other)
{
    if (AdvancedWalkerController* walker = BeltRider(*other.GetSceneObject()))
        AddMovementToChar(*walker);
}

void RollConveyorBeltPlain::AddMovementToChar(AdvancedWalkerController& walker)
{
    walker.addMovement(conveyorDirection * PlatformRiders::StepLength());
}

// ---------------------------------------------------------------------------------------------
// RollingHammer

void RollingHammer::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("firstMoveDelay", firstMoveDelay);
    f.Field("extraForce", extraForce);
    f.Field("oneWayDuration", oneWayDuration);
    f.Field("m_anchor", m_anchor);
    f.Field("g", g);
}

// The axis is horizontal and square to the arm, and as long as the horizontal distance from the
// anchor. An arm of (3, -4, 0) gives (0, 0, -3). A hammer straight below its anchor gives zero, as
// does a missing anchor.
Vector3 RollingHammer::ComputeAxis() const
{
    if (!m_anchor)
        return Vector3::Zero();
    return Vector3::Cross(GetTransform()->Position() - m_anchor->GetTransform()->Position(), Vector3::Down());
}

void RollingHammer::InitGearServer()
{
    tick = 0.0f;
    isActive = false;
    m_rotateAxis = ComputeAxis();
}

// Phones compute the axis from the placed pose, which is the server's at its set-up.
void RollingHammer::InitGearClient()
{
    if (!isServer())
        m_rotateAxis = ComputeAxis();
}

void RollingHammer::UpdateGearOrientation(float deltaTime)
{
    if (tick < firstMoveDelay)
    {
        tick += deltaTime;
    }
    else if (!isActive)
    {
        isActive = true;
        HazardLog::Acted("RollingHammer", *this, "swings");
    }
}

// Asking this moves the hammer: each call on an active hammer advances the swing by one physics
// step, so a second call in the same step would speed it up.
bool RollingHammer::IsReadyToTrigger(float)
{
    if (!isActive)
        return false;
    DoPhysics();
    return true;
}

// Angular acceleration is g times the sine of the arm's angle from the vertical, divided by the
// arm length. For an arm of (3, -4, 0) and g 10, h is 3 and L is 5, so alpha is 1.2; from rest,
// 0.02 s makes w 0.024 radians per second, a turn of about 0.03 degrees.
void RollingHammer::DoPhysics()
{
    if (!m_anchor)
        return;
    const float dt = PlatformRiders::StepLength();
    const Vector3 pivot = m_anchor->GetTransform()->Position();
    const Vector3 hammer = GetTransform()->Position();
    const float L = Vector3::Distance(pivot, hammer);
    if (L == 0.0f)
        return;
    const float h = Vector3::Distance({pivot.x, hammer.y, pivot.z}, hammer);
    const Vector3 n = Vector3::Cross(hammer - pivot, Vector3::Down());
    // h carries no side. Past the lowest point n turns against the fixed axis, s becomes negative
    // and the pull brings the hammer back.
    const float s = Vector3::Dot(n, m_rotateAxis) < 0.0f ? -h : h;
    alpha = g * (s / L) / L;
    // w is updated before the turn that uses it; turning with the old value would make the swing
    // grow steadily.
    w += dt * alpha;
    GetTransform()->RotateAround(pivot, m_rotateAxis, dt * w * 180.0f / 3.1415927f);
}

void RollingHammer::UpdateGearPresentation(float deltaTime)
{
    if (isServer() || !m_anchor || deltaTime <= 0.0f)
        return;
    const Vector3 arm = GetTransform()->Position() - m_anchor->GetTransform()->Position();
    const float axisLength = m_rotateAxis.Magnitude();
    if (haveLastArm && axisLength > 0.0f)
        w = Vector3::SignedAngle(lastArm, arm, m_rotateAxis / axisLength) / 57.29578f / deltaTime;
    lastArm = arm;
    haveLastArm = true;
}

void RollingHammer::AddForceToChar(PlayerInfo& record, float)
{
    AdvancedWalkerController* walker = record.awc.Get();
    Engine::SceneObject* object = record.character.Get();
    if (walker == nullptr || object == nullptr || object->GetTag() != GearCommon::kPlayerTag)
        return;
    Player* player = object->GetComponent<Player>();
    // Each machine pushes only its own player, so one hit is not applied once per machine.
    if (player == nullptr || !player->isLocalPlayer())
        return;
    // The push follows the swing and flips with the sign of w on the way back. With axis (0, 0,
    // -3), w 2 and extraForce 1.5 the walker gains (-9, 0, 0). The axis is not normalised, so a
    // hammer placed further out hits harder.
    walker->addVelocityChangeIgnoreMass(Vector3::Cross(m_rotateAxis, Vector3::Down()) * (w * extraForce));
}

} // namespace Wobbly
