#pragma once
// The second base of level gear (doors and switches, waypoint borders, rotators, conveyors, item
// boxes, slides). It shares the touch records, relays and start-up of GearBaseCore with CorvidGearBase,
// with what it adds and leaves out:
//   - it reports stays (trigger stays while `careStay`, contact stays always) and other peers' players
//     (OtherPlayerEnter/Stay/Exit, clients only); with `SetNetTransformParent` a remote player touching
//     it rides on `PY_root` between its synchronised updates;
//   - only trigger entries and exits call CharacterEnter/CharacterExit; contacts add and remove records
//     without them;
//   - the server hears no human's touch except SelfStayOnServer (every contact stay of a record);
//   - it has no trigger state, remote calls, per-frame or per-physics-step loop, owner or affected
//     players: gear that moves characters runs its own loop and calls the effect hooks itself.
// Objects an installed duck test accepts (the bots' duck) never count as characters.
#include "gear/core/GearBaseCore.h"

#include <cstdint>
#include <map>
#include <utility>

namespace Engine
{
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class _CorvidGearBase : public GearBaseCore
{
public:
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

    // ---------------- hooks of this base, beside the shared ones ----------------
    // The base never calls SyncAnimMovement, AddMovementToChar, AddForceToChar, BeAttackedByChar or
    // IsReadyToTrigger: gear with its own loop does. CharacterEnter and CharacterExit follow only
    // trigger entries and exits.
    virtual void SelfStay(Engine::SceneObject& characterObject);
    // Server: every contact stay of a recorded character, human or bot.
    virtual void SelfStayOnServer(const Engine::Contact& contact);
    // Client: another peer's player. Enter and exit do the rider parenting here; stay is empty.
    virtual void OtherPlayerEnter(Engine::SceneObject& characterObject);
    virtual void OtherPlayerStay(Engine::SceneObject& characterObject);
    virtual void OtherPlayerExit(Engine::SceneObject& characterObject);
    // None unless tagged "Player", none for the duck bot, else the walker.
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    // Trigger routing; gear such as item boxes extend it.
    virtual void TriggerEnter(Engine::Collider& collider);
    virtual void TriggerStay(Engine::Collider& collider);
    virtual void TriggerExit(Engine::Collider& collider);

    // ---------------- contact routing (the relays call these) ----------------
    void CollisionEnter(const Engine::Contact& contact);
    void CollisionStay(const Engine::Contact& contact);
    void CollisionExit(const Engine::Contact& contact);

    Engine::SceneObject* GetPY_root() const { return PY_root.Get(); }

    // Level data (the fields marked so below); a subclass lists its own and calls this one.
    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields (beside the shared ones) ----------------
    bool SetNetTransformParent = false; // level data
    bool careStay = true;
    bool _isInited = false;

    CORVID_RPC_CLASS(_CorvidGearBase, NetworkBehaviorAdapter)

private:
    enum class Touch
    {
        Enter,
        Stay,
        Exit,
    };
    // A client's part of a touch of a recorded character: another peer's player or the own one.
    void RouteOnClient(AdvancedWalkerController& controller, Touch touch);
    void Unride(Engine::SceneObject& characterObject);

    // Remote characters parented under the physics root, and whether each was kept across loads.
    std::map<int32_t, std::pair<Engine::Ref<Engine::SceneObject>, bool>> riders;
};

} // namespace Wobbly
