#pragma once
// The dash buffs: the user becomes an invincible runner for a few seconds, in a shield (a solid
// capsule and a slightly larger trigger around its own) that lets it pass through the characters it
// touches.
//   - Dash2: the server fixes the line at the use (start and direction, synchronised), shortens it at
//     the first ground hit and finds every character on it; each victim is knocked when the runner
//     reaches its place: by its own phone on the server's targeted call, or by the server itself for
//     the characters it simulates. The user runs the line by fixed steps after `waitToRunTime`.
//   - Dash: the user runs along its facing by velocity kicks; the server knocks whatever the shield
//     touches (not invincible characters) and tells a human victim's phone.
// Every collision switched off during a dash is switched on again at its end. The server marks every
// user invincible from the use, so its own hits spare a dasher.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "items/ItemBuffBase.h"

#include <string>
#include <vector>

namespace Engine
{
class CapsuleCollider;
class Collider;
class Rigidbody;
} // namespace Engine

namespace Corvid::Network
{
class SyncTransform;
} // namespace Corvid::Network

namespace Wobbly
{

// The shield both dashes open on the item's object.
struct DashShield
{
    Engine::Ref<Engine::CapsuleCollider> cc;
    Engine::Ref<Engine::CapsuleCollider> ccT;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    Engine::Ref<Engine::CapsuleCollider> charCC;
    std::vector<Engine::Ref<Engine::Collider>> ignoreCC;

    // Kinematic body, solid capsule and a trigger 1.1 times larger, both `multiplier` times the user's.
    void Open(Engine::SceneObject& item, AdvancedWalkerController& user, float multiplier);
    // The character collider a touch counts for (layer 8, a walker above it, a view on its object).
    static AdvancedWalkerController* Toucher(Engine::Collider& collider);
    // The shield stops colliding with the toucher; with `through` the user's capsule too (once).
    void PassThrough(Engine::Collider& collider, bool through);
    // Collisions restored, the shield removed.
    void Close();
};

// A peer's replay of a move of a character another peer simulates: the character's transform sync is
// off while the replay moves a rigid body. A peer with the server role moves the character's own body;
// a pure client its own body too, or, when its copy has none, a body set up from the level's bot
// template that the end removes again.
struct DashReplay
{
    Engine::Ref<Corvid::Network::SyncTransform> sync;
    Engine::Ref<Engine::Rigidbody> body;
    bool syncWasOn = false;
    bool added = false;

    // The body the replay moves, or null.
    Engine::Rigidbody* Begin(Engine::SceneObject& character, bool serverRole);
    // Both the transform sync and the body are there.
    bool Running() const;
    // One step's displacement of the character and its ragdoll (and of a body the walker does not know).
    void Move(AdvancedWalkerController& walker, Engine::Vector3 offset);
    // The transform sync on again, an added body destroyed; safe to call twice.
    void End();
    // Mass, drags and constraints of the bot template's body; gravity on, not kinematic.
    static void SetUpFromBotTemplate(Engine::Rigidbody& body);
};

// The line of a Dash2 as a victim's set-back needs it.
struct DashLine
{
    Engine::Vector3 start;
    Engine::Vector3 direction;
    float waitToRunTime = 0.0f;
    float runForce = 0.0f;
    float setbackDeltaTime = 0.0f;
    float setBackForce = 0.0f;
    float flyForce = 0.0f;

    // waitToRunTime + |proj| / runForce × step + setbackDeltaTime: when the runner reaches the place.
    float Delay(Engine::Vector3 victimPosition) const;
    // Sideways off the line by setBackForce (none on the line), and up by flyForce.
    Engine::Vector3 Knock(Engine::Vector3 victimPosition) const;
};

class Dash2 : public ItemBuffBase
{
public:
    void OnUsed() override;
    void Use() override;
    void DoClean() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void OpenShield();
    // Server: fixes the line and tells each victim's peer (or sets back the ones it simulates).
    void DetectBeSetBack();
    // The reach of the line: what the run covers, shortened at a ground hit.
    float LineReach() const;
    // The victim's peer: the set-back the server decided.
    void TargetRpcSetBackTarget(int32_t playerViewId);
    DashLine Line() const;
    // Starts the victim's set-back on this peer.
    void WaitToSetBack(AdvancedWalkerController& victim);
    const DashShield& Shield() const { return shield; }
    // The replay of a runner another peer simulates, on this peer.
    const DashReplay& Replay() const { return replay; }

    void Fields(Engine::FieldVisitor& f);

    float effectTime = 0.0f;
    float waitToRunTime = 0.0f;
    float setbackDeltaTime = 0.0f;
    float runForce = 0.0f;
    float shieldMutiplier = 1.2f;
    float setBackForce = 0.0f;
    float flyForce = 0.0f;
    float animationSpeedUp = 1.5f;
    bool dashThrough = true;
    int32_t groundLayerMask = 0;
    int32_t playerLayerMask = 0;
    Engine::Vector3 spawnPosition;
    Engine::Vector3 spawnDirection;
    bool effective = true;

    CORVID_RPC_CLASS(Dash2, ItemBuffBase, CORVID_RPC_TARGET_ONLY(TargetRpcSetBackTarget))

protected:
    void UseWalker(AdvancedWalkerController& walker) override;
    void CleanWalker(AdvancedWalkerController& walker) override;

private:
    Engine::Routine RagdollHold();
    // The user at the line's start, facing along it.
    void PlaceOnLine(AdvancedWalkerController& walker) const;
    Engine::Routine Run();
    Engine::Routine AnalogPosition();
    static Engine::Routine SetBackAfter(Engine::Ref<AdvancedWalkerController> victim, DashLine line,
                                        float delay);
    DashShield shield;
    DashReplay replay;
    bool cleanScheduled = false;
    bool replayStarted = false;
};

class Dash : public ItemBuffBase
{
public:
    void OnBegin() override;
    void OnUsed() override;
    void Use() override;
    void DoClean() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void OpenShield();
    // The knock of a victim whose body's centre is at `centre`.
    Engine::Vector3 KnockOf(Engine::Vector3 centre) const;
    // The victim's peer: the knock the server decided.
    void TargetRpcKnockTarget(int32_t playerViewId, Engine::Vector3 knock);
    const DashShield& Shield() const { return shield; }

    void Fields(Engine::FieldVisitor& f);

    float effectTime = 0.0f;
    float runSpeed = 0.0f;
    float runForce = 0.0f;
    float turnSpeed = 100.0f;
    float shieldMutiplier = 1.2f;
    float setBackForce = 0.0f;
    float flyForce = 0.0f;
    bool dashThrough = true;
    bool analog = true;
    float analogTime = 0.3f;
    std::string bumpEffect;
    bool effective = true;

    CORVID_RPC_CLASS(Dash, ItemBuffBase, CORVID_RPC_TARGET_ONLY(TargetRpcKnockTarget))

protected:
    void UseWalker(AdvancedWalkerController& walker) override;
    void CleanWalker(AdvancedWalkerController& walker) override;

private:
    Engine::Routine Run();
    // This peer's replay of a knock of a character another peer controls, on the victim's walker so
    // that the end of the item does not cut it short.
    static Engine::Routine AnalogPosition(Engine::Ref<AdvancedWalkerController> victim, Engine::Vector3 knock,
                                          float seconds, bool serverRole);
    void ShowBody(bool shown);
    DashShield shield;
};

} // namespace Wobbly
