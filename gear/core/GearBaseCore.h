#pragma once
// What the two gear bases (CorvidGearBase, _CorvidGearBase) share: the hooks both declare, the touch
// records and the part of the touch routing that keeps them, the roots a gear resolves at start, the
// network start and the animation relay. Each base adds its own peer routing, loops and fields; gear
// derives from one of the bases, never from this class.
//
// Record keeping: a trigger entry is tested at the volume's centre against `disableColliderList` (a
// character inside loses its record silently), a contact entry at the character's own collider. A
// trigger exit leaves a record that a contact refreshed; a contact exit removes any record.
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
class Rigidbody;
class SceneObject;
struct Contact;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class AnimationAgent;

class GearBaseCore : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    using PlayerInfo = GearPlayerInfo;
    using AnimEvent = GearAnimEvent;
    using SyncType = GearSyncType;

    ~GearBaseCore() override;

    // ---------------- hooks for subclasses (empty, false or none here) ----------------
    // Each physics step on clients: the own player's record, or none when it does not touch the gear.
    virtual void SyncAnimMovement(PlayerInfo* record, float deltaTime);
    // The movement part of the effect, every effect step.
    virtual void AddMovementToChar(PlayerInfo& record, float deltaTime);
    // The force part of the effect, every force step.
    virtual void AddForceToChar(PlayerInfo& record, float deltaTime);
    // Each physics step on clients, for each touching character that is attacking.
    virtual void BeAttackedByChar(PlayerInfo& record);
    // Once at network start on a server (or host) / a client (or host).
    virtual void InitGearServer();
    virtual void InitGearClient();
    // The wanted trigger state.
    virtual bool IsReadyToTrigger(float deltaTime);
    // After a record was added / removed (which touches report them is the base's choice).
    virtual void CharacterEnter();
    virtual void CharacterExit();
    // The own player (client) or a bot (server) starts / stops touching.
    virtual void SelfEnter(Engine::SceneObject& characterObject);
    virtual void SelfExit(Engine::SceneObject& characterObject);
    // Objects that are no character.
    virtual void OtherEnter(Engine::SceneObject& object);
    virtual void OtherExit(Engine::SceneObject& object);
    // Contacts of objects of the layer "Gear" (their parent, or themselves without one).
    virtual void GearCollisionEnter(Engine::SceneObject& gearObject);
    virtual void GearCollisionExit(Engine::SceneObject& gearObject);
    // At each level's game start on every peer.
    virtual void ResetGear();
    // Whether the gear is between the fractions min and max of its cycle (gear with a cycle).
    virtual bool IsWaiting(float min, float max);
    // Every record's force timer back to the new record's 0.2 s.
    virtual void ResetForceTimer();
    // The walker of an object tagged "Player"; subclasses widen or narrow it.
    virtual AdvancedWalkerController* GetCharacter(Engine::SceneObject& object);

    // ---------------- records and animation ----------------
    // The record of this peer's own player, or none.
    PlayerInfo* LocalCharactor();
    // The record of a character object, or none.
    PlayerInfo* FindRecord(const Engine::SceneObject& characterObject);
    void AnimationEvent(AnimEvent animEvent);
    void AnimationTrigger(std::string_view state);
    Engine::Vector3 GetPRRootVelocity() const { return PR_Velocity; }

    // ---------------- fields ----------------
    std::vector<Engine::Ref<Engine::Collider>> disableColliderList; // level data
    bool OutofControl = false;                                      // level data
    bool OutofBalance = false;                                      // level data
    float OutofBalanceRate = 0.0f;                                  // level data, 0 to 1
    // Touch records by the character object's instance id.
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

protected:
    GearBaseCore();

    // The roots, animation relay, animator and rigid body, once.
    void ResolveRoots();
    // InitGearServer on a server, InitGearClient on a client (a host both).
    void InitOnConnected();
    PlayerInfo& AddRecord(AdvancedWalkerController& controller);
    void RemoveRecord(const Engine::SceneObject& characterObject);

    // The record-keeping half of the touch routing; the peer routing after it is each base's own.
    // A trigger entry: OtherEnter for a non-character, else the record entered (CharacterEnter when it
    // was added). The character's walker, or none when it was no character or its entry was dropped.
    AdvancedWalkerController* TriggerEntered(Engine::Collider& collider);
    // A trigger exit: OtherExit for a non-character, else the record left (CharacterExit when it was
    // removed). The character's walker when its record was removed, else none.
    AdvancedWalkerController* TriggerExited(Engine::Collider& collider);
    // A contact entry: GearCollisionEnter for the layer "Gear", OtherEnter for a non-character. The
    // character's walker when a record was added, else none.
    AdvancedWalkerController* ContactEntered(const Engine::Contact& contact);
    // A contact exit: GearCollisionExit for the layer "Gear", OtherExit for a non-character. The
    // character's walker when its record was removed, else none.
    AdvancedWalkerController* ContactExited(const Engine::Contact& contact);

    // Visits every record; hooks may add or remove records meanwhile (a record removed is skipped).
    template <class Visit> void ForEachRecord(Visit&& visit)
    {
        loopKeys.clear();
        for (const auto& [key, record] : characters)
            loopKeys.push_back(key);
        for (int32_t key : loopKeys)
        {
            auto it = characters.find(key);
            if (it != characters.end())
                visit(it->second);
        }
    }

    Engine::Vector3 PR_Velocity;

private:
    bool rootsResolved = false;
    // Record keys of the running loop, kept to spare the loop an allocation.
    std::vector<int32_t> loopKeys;
};

} // namespace Wobbly
