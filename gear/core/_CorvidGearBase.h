#pragma once
// The second base of level gear (doors and switches, waypoint borders, rotators, conveyors, item
// boxes, slides). The same touch records, relays and start-up as CorvidGearBase, with what it adds and
// leaves out:
//   - it reports stays (trigger stays while `careStay`, contact stays always) and other peers' players
//     (OtherPlayerEnter/Stay/Exit, clients only); with `SetNetTransformParent` a remote player touching
//     it rides on `PY_root` between its synchronised updates;
//   - only trigger entries and exits call CharacterEnter/CharacterExit; contacts add and remove records
//     without them;
//   - the server hears no human's touch except SelfStayOnServer (every contact stay of a record);
//   - it has no trigger state, remote calls, per-frame or per-physics-step loop, owner or affected
//     players: gear that moves characters runs its own loop and calls the effect hooks itself.
// Objects an installed duck test accepts (the bots' duck) never count as characters.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/GearPlayerInfo.h"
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

class _CorvidGearBase : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    using PlayerInfo = GearPlayerInfo;
    using AnimEvent = GearAnimEvent;
    using SyncType = GearSyncType;
    // Whether an object carries the duck bot's input; the bots install it.
    using DuckTest = bool (*)(const Engine::SceneObject& object);
    static DuckTest IsDuckNpc;

    _CorvidGearBase();
    ~_CorvidGearBase() override;

    // ---------------- adapter and engine hooks ----------------
    void OnStartInit() override;
    void OnStartServer() override;
    void OnStartClient() override;
    // Riders still parented under the physics root are set free before the gear goes.
    void OnDestroyed() override;

    // ---------------- hooks for subclasses (empty, false or none here unless said) ----------------
    // Declared for subclasses with their own loops; the base never calls them.
    virtual void SyncAnimMovement(PlayerInfo* record, float deltaTime);
    virtual void AddMovementToChar(PlayerInfo& record, float deltaTime);
    virtual void AddForceToChar(PlayerInfo& record, float deltaTime);
    virtual void BeAttackedByChar(PlayerInfo& record);
    // Once at network start on a server (or host) / a client (or host).
    virtual void InitGearServer();
    virtual void InitGearClient();
    // Declared for subclasses; the base never calls it.
    virtual bool IsReadyToTrigger(float deltaTime);
    // After a trigger entry added / a trigger exit removed a record.
    virtual void CharacterEnter();
    virtual void CharacterExit();
    // The own player (client) or a bot (server).
    virtual void SelfEnter(Engine::SceneObject& characterObject);
    virtual void SelfStay(Engine::SceneObject& characterObject);
    virtual void SelfExit(Engine::SceneObject& characterObject);
    // Server: every contact stay of a recorded character, human or bot.
    virtual void SelfStayOnServer(const Engine::Contact& contact);
    // Client: another peer's player. Enter and exit do the rider parenting here; stay is empty.
    virtual void OtherPlayerEnter(Engine::SceneObject& characterObject);
    virtual void OtherPlayerStay(Engine::SceneObject& characterObject);
    virtual void OtherPlayerExit(Engine::SceneObject& characterObject);
    // Objects that are no character (no stay report for them).
    virtual void OtherEnter(Engine::SceneObject& object);
    virtual void OtherExit(Engine::SceneObject& object);
    virtual void GearCollisionEnter(Engine::SceneObject& gearObject);
    virtual void GearCollisionExit(Engine::SceneObject& gearObject);
    // At each level's game start on every peer.
    virtual void ResetGear();
    virtual bool IsWaiting(float min, float max);
    virtual void ResetForceTimer();
    // None unless tagged "Player", none for the duck bot, else the walker.
    virtual AdvancedWalkerController* GetCharacter(Engine::SceneObject& object);
    // Trigger routing; gear such as item boxes extend it.
    virtual void TriggerEnter(Engine::Collider& collider);
    virtual void TriggerStay(Engine::Collider& collider);
    virtual void TriggerExit(Engine::Collider& collider);

    // ---------------- contact routing (the relays call these) ----------------
    void CollisionEnter(const Engine::Contact& contact);
    void CollisionStay(const Engine::Contact& contact);
    void CollisionExit(const Engine::Contact& contact);

    PlayerInfo* LocalCharactor();
    PlayerInfo* FindRecord(const Engine::SceneObject& characterObject);
    Engine::SceneObject* GetPY_root() const { return PY_root.Get(); }
    void AnimationEvent(AnimEvent animEvent);
    void AnimationTrigger(std::string_view state);
    Engine::Vector3 GetPRRootVelocity() const { return PR_Velocity; }

    // Level data (the fields marked so below); a subclass lists its own and calls this one.
    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    std::vector<Engine::Ref<Engine::Collider>> disableColliderList; // level data
    bool OutofControl = false;                                      // level data
    bool OutofBalance = false;                                      // level data
    float OutofBalanceRate = 0.0f;                                  // level data
    bool SetNetTransformParent = false;                             // level data
    bool careStay = true;
    std::map<int32_t, PlayerInfo> characters;
    std::vector<AnimEvent> animationEvents;
    bool enablePRroot = true; // level data, synchronised
    Engine::Ref<Engine::SceneObject> PR_root;
    Engine::Ref<Engine::SceneObject> PY_root;
    Engine::Ref<AnimationAgent> animAgent;
    Engine::Ref<Engine::Animator> animator;
    static constexpr float forceInterval = 0.1f;
    float liveTime = 0.0f; // level data, synchronised
    Engine::Ref<Engine::Rigidbody> syncRigid;
    int32_t gearLayer = -1;
    bool _isInited = false;

    CORVID_RPC_CLASS(_CorvidGearBase, NetworkBehaviorAdapter)

private:
    void Init();
    void InitOnConnected();
    PlayerInfo& AddRecord(AdvancedWalkerController& controller);
    void RemoveRecord(const Engine::SceneObject& characterObject);
    void Unride(Engine::SceneObject& characterObject);

    Engine::Vector3 PR_Velocity;
    bool rootsResolved = false;
    // Remote characters parented under the physics root, and whether each was kept across loads.
    std::map<int32_t, std::pair<Engine::Ref<Engine::SceneObject>, bool>> riders;
};

} // namespace Wobbly
