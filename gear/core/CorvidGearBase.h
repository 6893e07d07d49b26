#pragma once
// The first base of level gear (moving floors, hammers, boosters, item world objects, mode gear).
//
// Touch routing: the gear takes no touch notifications of its own. Each collider that counts for it
// carries a relay (CorvidGearTriggerArea, GearTriggerArea) whose `gear` names it; the relay calls the
// entry points TriggerEnter/Exit/Stay and CollisionEnter/Exit, which keep one record per character in
// `characters` and run the hooks below on the peer they belong to:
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
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/GearPlayerInfo.h"
#include "match/common/GamePlayerInfoStruct.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace Engine
{
class Animator;
class Collider;
class FieldVisitor;
class Rigidbody;
class SceneObject;
struct Contact;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class AnimationAgent;
class PlayerBase;

class CorvidGearBase : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    using PlayerInfo = GearPlayerInfo;
    using AnimEvent = GearAnimEvent;
    using SyncType = GearSyncType;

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

    // ---------------- hooks for subclasses (empty, false or none here unless said) ----------------
    // Clients, each physics step: the own player's record, or none when it does not touch the gear.
    virtual void SyncAnimMovement(PlayerInfo* record, float deltaTime);
    // The movement part of the effect, every effect step.
    virtual void AddMovementToChar(PlayerInfo& record, float deltaTime);
    // The force part of the effect, every force step.
    virtual void AddForceToChar(PlayerInfo& record, float deltaTime);
    // Clients, each physics step, for each touching character that is attacking.
    virtual void BeAttackedByChar(PlayerInfo& record);
    // Once at network start on a server (or host) / a client (or host).
    virtual void InitGearServer();
    virtual void InitGearClient();
    // Server, each frame: the wanted trigger state.
    virtual bool IsReadyToTrigger(float deltaTime);
    // After a record was added / removed by an exit.
    virtual void CharacterEnter();
    virtual void CharacterExit();
    // Server (and host), each frame, before the trigger test.
    virtual void UpdateGearOrientation(float deltaTime);
    // Clients (and host), each frame.
    virtual void UpdateGearPresentation(float deltaTime);
    // The own player (client) or a bot (server) starts / stops touching.
    virtual void SelfEnter(Engine::SceneObject& characterObject);
    virtual void SelfExit(Engine::SceneObject& characterObject);
    virtual void OtherEnter(Engine::SceneObject& object);
    virtual void OtherStay(Engine::SceneObject& object);
    virtual void OtherExit(Engine::SceneObject& object);
    virtual void GearCollisionEnter(Engine::SceneObject& gearObject);
    virtual void GearCollisionExit(Engine::SceneObject& gearObject);
    virtual void GearTriggerStay(Engine::SceneObject& gearObject);
    // Server: any character (human or bot) enters / leaves a trigger volume.
    virtual void OnPlayerEnterServer(PlayerBase& player);
    virtual void OnPlayerExitServer(PlayerBase& player);
    // Whether the gear is between the fractions min and max of its cycle (gear with a cycle).
    virtual bool IsWaiting(float min, float max);
    // Every record's force timer back to the new record's 0.2 s.
    virtual void ResetForceTimer();
    // The walker of an object tagged "Player"; subclasses widen or narrow it.
    virtual AdvancedWalkerController* GetCharacter(Engine::SceneObject& object);
    // At each level's game start on every peer; here (server only) the trigger state is sent again.
    virtual void ResetGear();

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
    // The record of this peer's own player, or none.
    PlayerInfo* LocalCharactor();
    // The record of a character object, or none.
    PlayerInfo* FindRecord(const Engine::SceneObject& characterObject);
    // Adds the player's record to the affected players once per user id; nothing for none.
    void AddTriggerPlayer(PlayerBase* player);
    void AnimationEvent(AnimEvent animEvent);
    void AnimationTrigger(std::string_view state);
    Engine::Vector3 GetPRRootVelocity() const { return PR_Velocity; }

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

    // ---------------- fields ----------------
    bool canBeTriggered = false; // level data (initial value)
    Engine::Vector3 lastPRRootPos;
    Engine::Vector3 PR_Velocity;
    std::vector<Engine::Ref<Engine::Collider>> disableColliderList; // level data
    bool OutofControl = false;                                      // level data
    bool OutofBalance = false;                                      // level data
    float OutofBalanceRate = 0.0f;                                  // level data, 0 to 1
    int32_t ownerId = 0;
    // The item the gear belongs to (an item id), set by item gear in code.
    int32_t ItemType = 0;
    std::vector<GamePlayerInfoStruct> _EffectPlayerList;
    // Touch records by the character object's instance id.
    std::map<int32_t, PlayerInfo> characters;
    std::vector<AnimEvent> animationEvents;
    bool enablePRroot = true; // level data, synchronised
    Engine::Ref<Engine::SceneObject> PR_root;
    Engine::Ref<Engine::SceneObject> PY_root;
    Engine::Ref<AnimationAgent> animAgent;
    Engine::Ref<Engine::Animator> animator;
    static constexpr float forceInterval = 0.1f;
    float liveTime = 0.0f;            // level data, synchronised
    bool useAnimatorSyncRigid = true; // level data
    Engine::Ref<Engine::Rigidbody> syncRigid;
    bool enableKinematicSpeedCalculation = false; // level data
    bool hasTriggerWhenEnabled = false;
    int32_t gearLayer = -1;
    bool isInited = false;

    CORVID_RPC_CLASS(CorvidGearBase, NetworkBehaviorAdapter, CORVID_RPC(RpcEnableTriggerClient),
                     CORVID_RPC(RpcDisableTriggerClient), CORVID_RPC_SERVER_ONLY(RpcSetOwnerId))

private:
    void ResolveRoots();
    // A first non-zero owner activates both roots.
    void ShowOnFirstOwner(int32_t id);
    void InitOnConnected();
    // The effect on every record whose movement this server simulates (bots, command-driven humans).
    void ApplyToServerDriven(float deltaTime);
    void SendAffectedPlayers();
    PlayerInfo& AddRecord(AdvancedWalkerController& controller);
    void RemoveRecord(const Engine::SceneObject& characterObject);

    bool rootsResolved = false;
    // Record keys of the running loop: hooks may add or remove records while it runs.
    std::vector<int32_t> loopKeys;
};

} // namespace Wobbly
