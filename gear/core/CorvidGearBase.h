#pragma once
// The first base of level gear (moving floors, hammers, boosters, item world objects, mode gear).
//
// Touch routing: the gear takes no touch notifications of its own. Each collider that counts for it
// carries a relay (CorvidGearTriggerArea, GearTriggerArea) whose `gear` names it; the relay calls the
// entry points TriggerEnter/Exit/Stay and CollisionEnter/Exit, which keep one record per character in
// `characters` (as GearBaseCore, shared with _CorvidGearBase, keeps them) and run the hooks on the peer
// they belong to:
//   - SelfEnter/SelfExit: this peer's own player on a client (or host), a bot on the server (or host);
//   - OnPlayerEnterServer/OnPlayerExitServer: every character entering or leaving a trigger volume, on
//     the server;
//   - CharacterEnter/CharacterExit: after a record was added by any entry / removed by an exit;
//   - OtherEnter/OtherStay/OtherExit: objects that are no character; GearCollisionEnter/Exit and
//     GearTriggerStay: objects of the layer "Gear" (their parent, or themselves without one).
// A trigger exit leaves a record that a contact refreshed; a contact exit removes any record. A
// character inside a volume of `disableColliderList` loses its record silently.
//
// Trigger loop: only the server decides. Each frame it calls UpdateGearOrientation and then
// IsReadyToTrigger; a change of the answer is stored in `canBeTriggered` and broadcast
// ("RpcEnableTriggerClient" / "RpcDisableTriggerClient"). While triggered, every physics step applies
// the effect (AddMovementToChar every step, AddForceToChar every `forceInterval`) to the characters
// whose movement this peer simulates: on the server to bots and command-driven humans, on each client
// to its own player when that player is not command-driven. The enabling edge applies one effect at
// once and the next physics step skips it. Nothing of the effect runs while a command correction
// re-simulates (CorvidNetwork::IsResimulating); hooks that push, sound or send check it themselves,
// since contacts of a correction's replays still reach the routing.
//
// Clients each frame run UpdateGearPresentation and may measure the presentation root's speed; every
// physics step they move `syncRigid` to the animated pose, call SyncAnimMovement (with the own
// player's record or none) and BeAttackedByChar for attacking characters.
//
// Start-up: OnStartInit resolves the roots "PR_root" and "PY_root", the animation relay, the animator
// and the rigid body; the network start runs InitGearServer on a server and InitGearClient on a client
// (a host both) once. Subclasses that override OnStartInit, OnActivated or OnDeactivated call the base.
#include "gear/core/GearBaseCore.h"
#include "match/common/GamePlayerInfoStruct.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

class CorvidGearBase : public GearBaseCore
{
public:
    CorvidGearBase();
    ~CorvidGearBase() override;

    // ---------------- adapter and engine hooks ----------------
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStartInit() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // ---------------- hooks of this base (empty here), beside the shared ones ----------------
    // Server (and host), each frame, before the trigger test.
    virtual void UpdateGearOrientation(float deltaTime);
    // Clients (and host), each frame.
    virtual void UpdateGearPresentation(float deltaTime);
    virtual void OtherStay(Engine::SceneObject& object);
    virtual void GearTriggerStay(Engine::SceneObject& gearObject);
    // Server: any character (human or bot) enters / leaves a trigger volume.
    virtual void OnPlayerEnterServer(PlayerBase& player);
    virtual void OnPlayerExitServer(PlayerBase& player);
    // Here (server only) the trigger state is sent again.
    void ResetGear() override;

    // ---------------- touch entry points (the relays call these) ----------------
    void TriggerEnter(Engine::Collider& collider);
    void TriggerExit(Engine::Collider& collider);
    void TriggerStay(Engine::Collider& collider);
    void CollisionEnter(const Engine::Contact& contact);
    void CollisionExit(const Engine::Contact& contact);

    // ---------------- owner, affected players, animation ----------------
    int32_t OwnerId() const { return ownerId; }
    // Server only: stores and sends "RpcSetOwnerId" to the others; a first non-zero owner activates
    // both roots.
    void SetOwnerId(int32_t id);
    // Clients: stores the id; a first non-zero owner activates both roots here too.
    void RpcSetOwnerId(int32_t id);
    // The walker on the view of `ownerId`, or none.
    AdvancedWalkerController* Owner() const;
    // Adds the player's record to the affected players once per user id; nothing for none.
    void AddTriggerPlayer(PlayerBase* player);

    // ---------------- trigger state ----------------
    void EnableTrigger();
    void DisableTrigger();
    void RpcEnableTriggerClient();
    void RpcDisableTriggerClient();
    // One effect step on a record: the movement, and the force (with the knock-downs) when the record's
    // force timer has reached the interval. Nothing while a correction re-simulates.
    void ProcessGearEffectToChar(PlayerInfo& record, float deltaTime);

    // Level data (the fields marked so below); a subclass lists its own and calls this one.
    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields (beside the shared ones) ----------------
    bool canBeTriggered = false; // level data (initial value)
    Engine::Vector3 lastPRRootPos;
    using GearBaseCore::PR_Velocity;
    int32_t ownerId = 0;
    // The item the gear belongs to (an item id), set by item gear in code.
    int32_t ItemType = 0;
    std::vector<GamePlayerInfoStruct> _EffectPlayerList;
    bool useAnimatorSyncRigid = true;             // level data
    bool enableKinematicSpeedCalculation = false; // level data
    bool hasTriggerWhenEnabled = false;
    bool isInited = false;

    CORVID_RPC_CLASS(CorvidGearBase, NetworkBehaviorAdapter, CORVID_RPC(RpcEnableTriggerClient),
                     CORVID_RPC(RpcDisableTriggerClient), CORVID_RPC_SERVER_ONLY(RpcSetOwnerId))

private:
    // A first non-zero owner activates both roots.
    void ShowOnFirstOwner(int32_t id);
    // The effect on every record whose movement this server simulates (bots, command-driven humans).
    void ApplyToServerDriven(float deltaTime);
    void SendAffectedPlayers();
    // The own player (client) or a bot (server) after a record changed: SelfEnter or SelfExit.
    void RouteSelf(AdvancedWalkerController& controller, bool enter, bool serverFirst);
};

} // namespace Wobbly
