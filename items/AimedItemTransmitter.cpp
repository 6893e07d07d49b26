/*
 * Works out where an aimed item will land, using an aim yaw kept in temp and a ground point kept
 * in position. AimAtGround fills both from the local camera and drag, and SendAimYaw then passes
 * temp to the owner's slot, so it has to run after it. GetItemPosition takes no drag: it measures
 * straight ahead of the owner. Both routes end in the same ground snap.
 */
#include "items/AimedItemTransmitter.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "items/StatusHits.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

namespace
{
// The snap's rays start this far above the point.
constexpr float kRayRaise = 10.0f;
// Lowest height handed to the snap when the marker may also sink, far enough down that ground
// below the point still counts.
constexpr float kNoGround = -1000.0f;
// How fast the marker turns towards the drag.
constexpr float kMarkerBlend = 0.2f;
} // namespace

void AimedItemTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemBase::Fields(f);
    f.Field("radius", radius);
    f.Field("maxDistance", maxDistance);
    f.Field("itemController", itemController);
    f.Field("layerMask", layerMask);
}

void AimedItemTransmitter::OnBegin()
{
    ItemBase::OnBegin();
    if (!isClient())
    {
        if (Engine::SceneObject* marker = itemController.Get())
            marker->SetActive(false);
    }
}

// Keeps the yaw alone and ignores the vector.
bool AimedItemTransmitter::SetItemControllerEuler(Engine::Vector3, float yaw)
{
    temp = Engine::Vector3(0.0f, yaw, 0.0f);
    return true;
}

Engine::Vector3 AimedItemTransmitter::GetItemPosition(float ratio)
{
    const AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return position;
    const Engine::Transform* t = walker->GetTransform();
    // The clamp keeps the point within reach: with a maxDistance of 15, a ratio of 0.5 gives 7.5
    // and a ratio of 2 still gives 15.
    const float distance = Engine::Mathf::Lerp(0.0f, maxDistance, Engine::Mathf::Clamp01(ratio));
    const Engine::Vector3 point = t->Position() + t->Forward() * distance;
    // A bot's point may rise onto higher ground but never drops below the owner.
    return StatusHits::SnapToGround(point, radius, layerMask, kRayRaise, rayLength, t->Position().y);
}

void AimedItemTransmitter::AimAtGround(AdvancedWalkerController& owner)
{
    Engine::SceneObject* marker = itemController.Get();
    const IItemAimInput* input = IItemAimInput::Current();
    const Engine::Vector3 at = owner.GetTransform()->Position();
    // Without an input source both yaw and distance are 0, so the point falls on the owner's own
    // position.
    const float yaw = input != nullptr ? input->CameraYaw() + input->ItemDragAngle() : 0.0f;
    temp = Engine::Vector3(0.0f, yaw, 0.0f);
    Engine::Vector3 forward = Engine::Quaternion::Euler(temp) * Engine::Vector3::Forward();
    if (marker != nullptr)
    {
        marker->SetActive(true);
        Engine::Transform* t = marker->GetTransform();
        t->SetPosition(at);
        // Each call covers a fifth of the remaining turn: from 0 towards 90 degrees the marker
        // goes to 18, then to 32.4.
        t->SetRotation(
            Engine::Quaternion::Slerp(t->Rotation(), Engine::Quaternion::Euler(temp), kMarkerBlend));
        // The point follows the marker's smoothed facing, so it lies where the marker shows it,
        // while temp keeps the full yaw for sending.
        forward = t->Forward();
    }
    const float distance =
        input != nullptr ? Engine::Mathf::Lerp(0.0f, maxDistance, input->PropButtonVerticalRatio()) : 0.0f;
    const Engine::Vector3 point = at + forward * distance;
    position = StatusHits::SnapToGround(point, radius, layerMask, kRayRaise, rayLength,
                                        markerRises ? point.y : kNoGround);
}

void AimedItemTransmitter::SendAimYaw(AdvancedWalkerController& owner)
{
    if (PlayerItemBehaviour* slot = owner.GetComponent<PlayerItemBehaviour>())
    {
        if (Corvid::Network::CorvidNetworkView* view = corvidView())
            slot->SyncVarTransform(view->ViewID(), temp, temp.y);
    }
}

} // namespace Wobbly
