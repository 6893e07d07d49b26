#pragma once
// What the thrown and placed items share: the aim inputs of a phone's battle interface, the aim steps
// of the transmitters, the flight curves of their world objects, and the count of what the server
// refused or clamped from a phone.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Wobbly
{

class AdvancedWalkerController;
class ItemTransmitterBase;
class PlayerBase;

// The follow camera's yaw and the item button's drag on a phone; absent on a battle server.
class IItemAimInput
{
public:
    virtual ~IItemAimInput() = default;
    virtual float CameraYaw() const = 0;
    // Degrees of the drag on the item button from straight up (signed).
    virtual float ItemDragAngle() const = 0;
    // How far the held item button is dragged upward, 0..1.
    virtual float PropButtonVerticalRatio() const = 0;

    static IItemAimInput* Current();
    static void SetCurrent(IItemAimInput* input);
};

// What the server refused or clamped of a phone's thrown-item requests.
enum class ThrownItemRefusal : int32_t
{
    PitchClamped, // a use pitch outside what the item's aim can give
    Count,
};

class ThrownItems
{
public:
    // −Lerp(min, max, ratio clamped to 0..1): the pitch of an aim or of a bot's throw.
    static float ThrowPitch(float minAngle, float maxAngle, float ratio);
    // The pitch clamped to what ThrowPitch can give; a clamp of a non-bot's pitch is counted.
    static float ClampPitch(float pitch, float minAngle, float maxAngle, bool count);
    // The bomb's flight parameter: 2.5τ − τ², τ = time / flyTime (runs to 1.5 at τ = 1).
    static float BombCurveParameter(float tickTime, float flyTime);
    // (1−u)²·P0 + 2(1−u)u·P1 + u²·P2 over the first three points (zero without three).
    static Engine::Vector3 CurvePoint(const std::vector<Engine::Vector3>& points, float u);

    // The yaw aim of the bomb and the boomerang on the owner's phone: controller turned towards the
    // camera yaw plus the drag angle, the aim sent to the server; with `pitch` the drag's pitch too.
    static void AimYaw(ItemTransmitterBase& item, AdvancedWalkerController& owner, bool pitch, float minAngle,
                       float maxAngle);
    // The placed items' aim display: the controller with the owner's rotation at the spawn point.
    static void ShowAtSpawn(ItemTransmitterBase& item, AdvancedWalkerController& owner);

    // Whether the character's movement is simulated on this peer (its own phone, or the server for
    // bots and command-driven humans).
    static bool SimulatedHere(AdvancedWalkerController& walker);

    static void Refuse(ThrownItemRefusal reason, const char* what);
    static uint32_t Refused(ThrownItemRefusal reason);
    static void ResetRefusals();
};

} // namespace Wobbly
