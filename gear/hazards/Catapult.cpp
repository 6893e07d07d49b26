/*
 * Runs two throwers stepped by UpdateGearOrientation. Catapult advances its state from the
 * animation events present in each update and shares timeTick between its two waits; the throw is
 * a separate path, opened by IsReadyToTrigger and carried out by AddForceToChar. Its direction
 * depends on offsetPos, which the RPC sent on entering State_Fire fills in for a player, so that
 * has to arrive before the throw. Ejector needs InitGearServer first for its rest rotation and
 * speeds; a touch then starts the plate, and ActiveEjector and ResetEjector hand over to each
 * other through isReset.
 */
#include "gear/hazards/Catapult.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/hazards/HazardLog.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Engine::Quaternion;
using Engine::Vector3;

// ---------------- Catapult ----------------

void Catapult::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("throwInterval", throwInterval);
    f.Field("throwForce", throwForce);
    f.Field("forceAngle", forceAngle);
    f.Field("horizontalAngle", horizontalAngle);
    f.Field("startDelay", startDelay);
    f.Field("Center", Center);
    f.Field("Radius", Radius);
    f.Field("maxOffsetAngleX", maxOffsetAngleX);
    f.Field("minOffsetAngleZ", minOffsetAngleZ);
    f.Field("maxOffsetAngleZ", maxOffsetAngleZ);
    f.Field("Border", Border);
}

Vector3 Catapult::forceDir() const
{
    // Negative pitch turns forward upwards, so a positive forceAngle lifts the throw: 45 degrees
    // with no horizontalAngle gives about (0, 0.71, 0.71) locally.
    return GetTransform()->TransformDirection(Quaternion::Euler(-forceAngle, horizontalAngle, 0.0f) *
                                              Vector3::Forward());
}

// The seat angle runs from 0 ahead to pi behind. Elevation grows over that whole range, while
// deviation peaks at the sides and falls back to almost zero behind. With 20 to 60 degrees of
// elevation and 30 of deviation, a seat ahead gets pitch -20 and yaw 0, one at the side about -40
// and 30, one behind about -60 and 0.
Vector3 Catapult::OffCentreDirection(Vector3 offset) const
{
    offset.y = 0.0f;
    Vector3 flatForward = GetTransform()->Forward();
    flatForward.y = 0.0f;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(Vector3::Dot(offset.Normalized(), flatForward.Normalized()), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    // Positive means right of forward. The yaw is then negated, so a rider is thrown across
    // towards the opposite side.
    const float side = Vector3::Cross(flatForward, offset).y;
    // The level data was tuned against these rounded constants, not against pi.
    const float pitch = -(minOffsetAngleZ + angle * (maxOffsetAngleZ - minOffsetAngleZ) / 3.14f);
    float yaw = (angle <= 1.57f ? angle : 3.14f - angle) / 1.57f * maxOffsetAngleX;
    if (side > 0.0f)
        yaw = -yaw;
    Vector3 direction =
        GetTransform()->TransformDirection(Quaternion::Euler(pitch, yaw, 0.0f) * Vector3::Forward());
    // Flat throws are raised: at 5 degrees y is 0.087 and becomes 0.56. Normalising afterwards
    // keeps throwForce as the launch speed.
    if (direction.y < 0.4f)
        direction.y = 0.56f;
    return direction.Normalized();
}

void Catapult::InitGearServer()
{
    m_curState = State::State_Start;
}

bool Catapult::HasEvent(AnimEvent animEvent) const
{
    return std::find(animationEvents.begin(), animationEvents.end(), animEvent) != animationEvents.end();
}

void Catapult::UpdateGearOrientation(float deltaTime)
{
    switch (m_curState)
    {
    case State::State_Start:
        if (timeTick < startDelay)
        {
            timeTick += deltaTime;
            return;
        }
        // State_Reset counts in the same timer and needs it to start at zero.
        timeTick = 0.0f;
        m_curState = State::State_Ready;
        return;
    case State::State_Ready:
        if (!HasEvent(AnimEvent::BS_READY))
            return;
        for (auto& [key, record] : characters)
        {
            Engine::SceneObject* object = record.character.Get();
            AdvancedWalkerController* walker = record.awc.Get();
            // Bots are not asked for their seat; with offsetPos still zero their throw takes the
            // straight branch.
            if (object == nullptr || walker == nullptr || GearCommon::CarriesBot(*walker))
                continue;
            if (auto* view = object->GetComponent<Corvid::Network::CorvidNetworkView>())
                TargetRpc("TargetRpcSavePlayerPositionTarget", view->Owner());
        }
        AnimationTrigger("Fire");
        m_curState = State::State_Fire;
        SwitchTrigger(true);
        return;
    case State::State_Fire:
        if (!HasEvent(AnimEvent::BS_RESET))
            return;
        m_curState = State::State_Cooldown;
        // The throw switched these colliders off. The RPC brings them back on the clients, the
        // direct call on the server.
        ClientRpc("RpcSetActiveSpoonClient");
        SetActiveSpoonForAI();
        return;
    case State::State_Cooldown:
        // Comes before the event check, so the spoon is solid one update after BS_RESET instead of
        // at the next BS_READY.
        SwitchTrigger(false);
        if (!HasEvent(AnimEvent::BS_READY))
            return;
        m_curState = State::State_Reset;
        ClientRpc("RpcPlayChargeSound");
        return;
    case State::State_Reset:
        if (timeTick < throwInterval)
        {
            timeTick += deltaTime;
            return;
        }
        timeTick = 0.0f;
        ResetForceTimer();
        m_curState = State::State_Ready;
        return;
    }
}

bool Catapult::IsReadyToTrigger(float)
{
    return HasEvent(AnimEvent::BS_TRIGGER);
}

bool Catapult::IsWaiting(float, float)
{
    return m_curState != State::State_Reset;
}

Engine::SceneObject* Catapult::Spoon() const
{
    if (!PR_root)
        return nullptr;
    Engine::Transform* spoon = PR_root->GetTransform()->Find("Spoon");
    return spoon != nullptr ? spoon->GetSceneObject() : nullptr;
}

void Catapult::SetSpoonColliders(bool active)
{
    Engine::SceneObject* spoon = Spoon();
    if (spoon == nullptr)
        return;
    if (Engine::Transform* colliders = spoon->GetTransform()->Find("Colliders"))
        colliders->GetSceneObject()->SetActive(active);
}

void Catapult::SwitchTrigger(bool isTrigger)
{
    if (Engine::SceneObject* spoon = Spoon())
        for (Engine::MeshCollider* collider : spoon->GetComponents<Engine::MeshCollider>())
            collider->SetIsTrigger(isTrigger);
    if (Border)
        Border->SetActive(!isTrigger);
}

void Catapult::SetActiveSpoonForAI()
{
    SetSpoonColliders(true);
}

void Catapult::RpcSetActiveSpoonClient()
{
    if (PR_root)
        SetSpoonColliders(true);
}

void Catapult::RpcPlayChargeSound()
{
    GameSoundPlayer::Play(SoundType::Catapult_Charge, GetTransform());
}

// Stores where the local player sits relative to Center, for AddForceToChar to turn into a
// direction. Without a character or Center the earlier offset stays, and the sound plays either
// way.
void Catapult::TargetRpcSavePlayerPositionTarget()
{
    PlayerInfo* own = LocalCharactor();
    if (own != nullptr && own->character && Center)
        offsetPos = own->character->GetTransform()->Position() - Center->GetTransform()->Position();
    GameSoundPlayer::Play(SoundType::Catapult_Throw, GetTransform()->Position());
}

void Catapult::AddMovementToChar(PlayerInfo& record, float)
{
    if (Engine::SceneObject* anchor = record.anchor.Get())
    {
        Engine::Object::Destroy(anchor);
        record.anchor = nullptr;
    }
}

void Catapult::Fling(AdvancedWalkerController& walker, Vector3 velocity)
{
    walker.DisableRagdollThenResume(1.0f);
    walker.isPlayerOutOfControl = false;
    walker.addVelocityChangeIgnoreMass(velocity);
}

void Catapult::AddForceToChar(PlayerInfo& record, float)
{
    if (Border)
        Border->SetActive(false);
    // Stands every rider upright, not just the thrown one: pitch and roll go, the heading stays.
    for (auto& [key, each] : characters)
    {
        if (Engine::SceneObject* character = each.character.Get())
        {
            const float yaw = character->GetTransform()->EulerAngles().y;
            character->GetTransform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        }
    }
    AdvancedWalkerController* walker = record.awc.Get();
    if (walker == nullptr)
        return;
    SetSpoonColliders(false);
    // The limit is inclusive and counts height: with Radius 1 an offset of length 1 goes straight
    // and 1.001 goes off-centre.
    if (offsetPos.Magnitude() <= Radius)
    {
        Fling(*walker, forceDir().Normalized() * throwForce);
    }
    else
    {
        offsetPos.y = 0.0f;
        offsetDir = OffCentreDirection(offsetPos);
        Fling(*walker, offsetDir * throwForce);
    }
    if (Engine::SceneObject* character = record.character.Get())
        HazardLog::Acted("Catapult", *this, "threw", character);
    if (Engine::RagdollMaster* ragdoll = walker->GetRagdollMaster())
        ragdoll->isPlayerJump = true;
    walker->SetEnableVelocityLimitation(false);
    walker->enableVelocityLimitationAutoResume = true;
    walker->SetJumpOnly(false);
    walker->enableBlockJumpResume = true;
}

// ---------------- Ejector ----------------

void Ejector::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("ActiveTime", ActiveTime);
    f.Field("ResetTime", ResetTime);
    f.Field("RotateAngle", RotateAngle);
    f.Field("EjectAngle", EjectAngle);
    f.Field("Speed", Speed);
    f.Field("gameObjects", gameObjects);
}

// Takes the current local rotation as the rest pose, so it must run while the plate is at rest.
// Speeds are degrees per second, 60 degrees in 2 seconds giving 30; a time of zero gives 0 instead
// of a division by zero.
void Ejector::InitGearServer()
{
    quaternion = GetTransform()->LocalRotation();
    RotateSpeed = ActiveTime > 0.0f ? RotateAngle / ActiveTime : 0.0f;
    ResetSpeed = ResetTime > 0.0f ? RotateAngle / ResetTime : 0.0f;
}

void Ejector::CharacterEnter()
{
    isActive = true;
}

void Ejector::UpdateGearOrientation(float deltaTime)
{
    if (!isActive)
        return;
    if (isReset)
    {
        if (tickTime < ResetTime)
        {
            tickTime += deltaTime;
            ResetEjector();
        }
        return;
    }
    if (tickTime < ActiveTime)
    {
        tickTime += deltaTime;
        ActiveEjector();
    }
}

// Builds the pose from the rest rotation each time, so rounding does not pile up over many cycles.
void Ejector::SetTilt(float tilt)
{
    appliedTilt = tilt;
    const Vector3 rest = quaternion.EulerAngles();
    GetTransform()->SetLocalRotation(Quaternion::Euler(rest.x + tilt, rest.y, rest.z));
}

// The angle uses tickRotate before this step is added, so it lags tickTime by one step. With 60
// degrees in 1 second and steps of 0.25, the plate stands at 0, 15 and 30, and the fourth step
// goes straight to 60.
void Ejector::ActiveEjector()
{
    float tilt = RotateSpeed * tickRotate;
    // The phase's last step completes the tilt: stepped by frames, the timer alone never gets there.
    if (tilt >= RotateAngle || tickTime >= ActiveTime)
    {
        isReset = true;
        tickTime = 0.0f;
        tickRotate = 0.0f;
        tilt = RotateAngle;
    }
    SetTilt(tilt);
    tickRotate += Engine::Time::DeltaTime();
}

// Mirrors ActiveEjector downwards. Clearing isActive and both timers on the last step lets the
// next touch start a fresh tilt.
void Ejector::ResetEjector()
{
    float tilt = RotateAngle - ResetSpeed * tickRotate;
    if (tilt <= 0.0f || tickTime >= ResetTime)
    {
        isReset = false;
        isActive = false;
        isEject = false;
        tickTime = 0.0f;
        tickRotate = 0.0f;
        tilt = 0.0f;
    }
    SetTilt(tilt);
    tickRotate += Engine::Time::DeltaTime();
}

// Includes the rest rotation's x and wraps: rest 350 with a tilt of 20 reads 10.
float Ejector::Tilt() const
{
    const float angle = std::fmod(quaternion.EulerAngles().x + appliedTilt, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

// Throws belong to the rise only. The step that completes the tilt already sets isReset, so the
// full angle itself no longer counts.
bool Ejector::IsReadyToTrigger(float)
{
    return isActive && !isReset && Tilt() >= EjectAngle;
}

void Ejector::AddForceToChar(PlayerInfo& record, float)
{
    AdvancedWalkerController* walker = record.awc.Get();
    if (walker == nullptr || walker->GetMover() == nullptr)
        return;
    Vector3 normal = walker->GetMover()->GetGroundNormal();
    // A walker whose sensor found no ground yet stands on the plate itself.
    if (normal.SqrMagnitude() == 0.0f)
        normal = GetTransform()->Up();
    walker->addVelocityChangeIgnoreMass(normal.Normalized() * Speed);
    if (Engine::SceneObject* character = record.character.Get())
        HazardLog::Acted("Ejector", *this, "threw", character);
}

} // namespace Wobbly
