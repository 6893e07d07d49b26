#pragma once
// What the items that freeze, shock or stand out a character share: the freeze of a victim's walker on
// the peer that simulates it, the server's share of every shock and freeze (lists, buffs, effects, the
// server walker's frozen flag), the aim point of the placed storm items with its ground snap and the
// clamp of a phone's aim, a scan for characters already inside a trigger that appears, and the count of
// what the server refused or clamped.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Collider;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class CorvidGearBase;
class ItemBase;
class ItemObjectBase;
class PlayerBase;

enum class StatusItemRefusal : int32_t
{
    AimNotFinite,   // a use point that is NaN or infinite
    AimClamped,     // a use point out of the item's reach
    NotFlightOwner, // a flight's end asked by a peer that does not control its user
    InkFromPhone,   // an ink hit a phone reported itself
    Count,
};

class StatusHits
{
public:
    // How a victim is held.
    enum class Hold : int32_t
    {
        Shock, // body frozen kinematic (electric shield, thunder)
        Ice,   // speed reset, ragdoll frozen, rotation frozen (ice)
    };

    // The victim's movement is simulated on this peer.
    static bool SimulatedHere(AdvancedWalkerController& walker);
    // The server simulates the victim (a bot, a command-driven human).
    static bool SimulatedOnServer(const AdvancedWalkerController& walker);

    // On the simulating peer: input blocked with the animation stopped, the hold, and the walker's
    // restore after `seconds` (which also takes the walker off the shocked list).
    static void HoldWalker(AdvancedWalkerController& walker, Hold hold, float seconds);
    // Server, for every victim: marks the server walker frozen for `seconds` (where the server does
    // not simulate it) and strips its buffs. `shocked` adds it to the shared shocked list, which the
    // restore (or, for a phone's character, the server's own timer) empties.
    static void ServerShare(PlayerBase& victim, float seconds, bool shocked);

    // The shared shocked list of the electric stones.
    static bool IsShocked(const AdvancedWalkerController& walker);

    // The placed storm items' aim: `point` raised by `raise`, rays of `length` straight down onto each
    // collider of `mask` within `radius`; a hit replaces the point when it lies above `floor` (and above
    // any earlier hit). Returns the snapped point.
    static Engine::Vector3 SnapToGround(Engine::Vector3 point, float radius, int32_t mask, float raise,
                                        float length, float floor);
    // A phone's use point: refused (owner's position) when not finite; clamped to `horizontal` from
    // the owner on the ground plane and to `vertical` above or below it, counting the clamp.
    static Engine::Vector3 ClampAim(Engine::Vector3 point, Engine::Vector3 owner, float horizontal,
                                    float vertical, bool count);

    // The placed storm items' use on the server: a phone's point clamped (a bot's is its own), the
    // owner turned to the synchronised aim yaw, the template generated at `at` with the owner's
    // rotation and given the owner, the item destroyed over the network. Returns the placed object.
    static Engine::Vector3 ServerAimPoint(ItemBase& item, float maxDistance, float radius);
    static ItemObjectBase* Place(ItemBase& item, const std::string& templateName, Engine::Vector3 at,
                                 float aimYaw);

    // Server: every character collider inside `area` enters the gear (a trigger that appears around a
    // character standing still reports no entry of its own).
    static void EnterCharactersInside(CorvidGearBase& gear, Engine::Collider& area);

    static void Refuse(StatusItemRefusal reason, const char* what);
    static uint32_t Refused(StatusItemRefusal reason);
    static void ResetRefusals();

private:
    static Engine::Routine ReleaseOnServer(Engine::Ref<AdvancedWalkerController> walker, float seconds,
                                           bool held, bool shocked);
};

} // namespace Wobbly
