/*
 * Gives the transmitters their aim and the world objects their flight maths. AimYaw reads the
 * current aim input, writes the result into the item and passes it to the owner's item slot;
 * ClampPitch later holds a requested pitch to the range that ThrowPitch can produce and reports a
 * clamp through Refuse. Two pieces of state are process-wide: the aim input pointer and the
 * refusal counters.
 */
#include "items/ThrownItemSupport.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/text/StringFormat.h"
#include "gear/core/GearCommon.h"
#include "items/ItemTransmitterBase.h"
#include "net/objects/commands/RateLimitedLog.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

namespace
{
// Not owned. Whoever sets it must clear it before the input object dies; null is a normal state
// that AimYaw handles.
IItemAimInput* aimInput = nullptr;

struct Refusals
{
    // Sized by the Count enumerator, so a new reason gets its counter when it is added before
    // Count.
    std::array<uint32_t, static_cast<size_t>(ThrownItemRefusal::Count)> counts{};
    Corvid::Network::RateLimitedLog log;
};
Refusals& TheRefusals()
{
    static Refusals refusals;
    return refusals;
}

const char* RefusalName(ThrownItemRefusal reason)
{
    switch (reason)
    {
    case ThrownItemRefusal::PitchClamped:
        return "pitch out of the aim's range";
    case ThrownItemRefusal::Count:
        break;
    }
    return "?";
}
} // namespace

IItemAimInput* IItemAimInput::Current()
{
    return aimInput;
}

void IItemAimInput::SetCurrent(IItemAimInput* input)
{
    aimInput = input;
}

float ThrownItems::ThrowPitch(float minAngle, float maxAngle, float ratio)
{
    // With a range of 10 to 50, a ratio of 0.5 gives -30, and a ratio of 2 is clamped and gives
    // -50.
    return -Engine::Mathf::Lerp(minAngle, maxAngle, Engine::Mathf::Clamp01(ratio));
}

float ThrownItems::ClampPitch(float pitch, float minAngle, float maxAngle, bool count)
{
    // The negation swaps the ends: 10 to 50 becomes -50 to -10, so a pitch of -60 comes back as
    // -50. Taking min and max accepts the two angles in either order.
    const float low = -std::max(minAngle, maxAngle);
    const float high = -std::min(minAngle, maxAngle);
    const float clamped = Engine::Mathf::Clamp(pitch, low, high);
    if (count && clamped != pitch)
        Refuse(ThrownItemRefusal::PitchClamped, "CmdUseItemCommand");
    return clamped;
}

float ThrownItems::BombCurveParameter(float tickTime, float flyTime)
{
    // A flight time of zero or less counts as finished, giving 1.5. Otherwise the parameter
    // already reaches 1 at half the flight time: 2.5 * 0.5 - 0.25 = 1.
    const float tau = flyTime > 0.0f ? tickTime / flyTime : 1.0f;
    return 2.5f * tau - tau * tau;
}

Engine::Vector3 ThrownItems::CurvePoint(const std::vector<Engine::Vector3>& points, float u)
{
    if (points.size() < 3)
        return Engine::Vector3::Zero();
    // u may exceed 1, and the curve then continues past its last point. At u = 1.5 the weights are
    // 0.25, -1.5 and 2.25, so (0, 0, 0), (0, 3, 5), (0, 0, 10) give (0, -4.5, 15).
    const float a = 1.0f - u;
    return points[0] * (a * a) + points[1] * (2.0f * a * u) + points[2] * (u * u);
}

void ThrownItems::AimYaw(ItemTransmitterBase& item, AdvancedWalkerController& owner, bool pitch,
                         float minAngle, float maxAngle)
{
    Engine::SceneObject* controller = item.itemController.Get();
    if (controller != nullptr)
        controller->SetActive(true);
    const IItemAimInput* input = IItemAimInput::Current();
    const float yaw =
        input != nullptr ? input->CameraYaw() + input->ItemDragAngle() : owner.getRotation().EulerAngles().y;
    // The item gets the full target yaw at once, while the visible controller only eases towards
    // it. The sum is not wrapped: a camera at 350 with a drag of 30 stores 380.
    item.itemControllerEuler = Engine::Vector3(0.0f, yaw, 0.0f);
    item.itemControllerEulerY = yaw;
    if (controller != nullptr)
    {
        Engine::Transform* t = controller->GetTransform();
        // Keeping only the yaw discards the pitch that the previous call applied below; otherwise
        // it would add up call after call. Each call closes a fifth of the gap, so 90 degrees
        // shrinks to 72.
        const Engine::Quaternion current = Engine::Quaternion::Euler(0.0f, t->EulerAngles().y, 0.0f);
        t->SetRotation(Engine::Quaternion::Slerp(current, Engine::Quaternion::Euler(0.0f, yaw, 0.0f), 0.2f));
    }
    // The aim is sent even when there is no controller to show, but it needs both the owner's slot
    // and the item's network view.
    if (PlayerItemBehaviour* slot = owner.GetComponent<PlayerItemBehaviour>())
    {
        if (Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(item))
            slot->SyncVarTransform(view->ViewID(), item.itemControllerEuler, item.itemControllerEulerY);
    }
    // Without an input there is no drag to read, and shootAngle keeps its earlier value.
    if (pitch && input != nullptr)
    {
        item.shootAngle = ThrowPitch(minAngle, maxAngle, input->PropButtonVerticalRatio());
        if (controller != nullptr)
        {
            Engine::Transform* t = controller->GetTransform();
            // Multiplying on the right tilts the controller about its own x axis, after the yaw.
            t->SetLocalRotation(t->LocalRotation() * Engine::Quaternion::Euler(item.shootAngle, 0.0f, 0.0f));
        }
    }
    if (controller != nullptr)
        controller->GetTransform()->SetPosition(item.SpawnPosition());
}

void ThrownItems::ShowAtSpawn(ItemTransmitterBase& item, AdvancedWalkerController& owner)
{
    Engine::SceneObject* controller = item.itemController.Get();
    if (controller == nullptr)
        return;
    controller->SetActive(true);
    // Takes the owner's rotation directly, without the easing that AimYaw uses.
    controller->GetTransform()->SetPositionAndRotation(item.SpawnPosition(), owner.getRotation());
}

bool ThrownItems::SimulatedHere(AdvancedWalkerController& walker)
{
    // Command-enabled humans belong to the server and other humans to their own client, so a
    // client gets false for its own player once commands are enabled.
    if (GearCommon::IsServer() && (GearCommon::CarriesBot(walker) || GearCommon::IsCommandEnabled(walker)))
        return true;
    return GearCommon::IsClient() && GearCommon::IsLocalPlayer(walker) == 1 &&
           !GearCommon::IsCommandEnabled(walker);
}

void ThrownItems::Refuse(ThrownItemRefusal reason, const char* what)
{
    Refusals& refusals = TheRefusals();
    // Counted before the log is asked, so a refusal whose warning is held back still shows in
    // Refused.
    ++refusals.counts[static_cast<size_t>(reason)];
    if (refusals.log.Count())
        Engine::Log::Warning(FrameWork::Format("Refused {0}: {1} ({2} so far)", what, RefusalName(reason),
                                               refusals.log.Occurrences()));
}

uint32_t ThrownItems::Refused(ThrownItemRefusal reason)
{
    return TheRefusals().counts[static_cast<size_t>(reason)];
}

void ThrownItems::ResetRefusals()
{
    // Replaces the log limiter along with the counters, so its occurrence count starts again too.
    TheRefusals() = Refusals{};
}

} // namespace Wobbly
