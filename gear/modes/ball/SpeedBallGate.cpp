/*
 * Pulls objects inside trigger volumes along the volume's forward direction and turns a ball's
 * forward exit from a goal into a reported point. For a goal, OtherStay applies the virtual Pull,
 * and OtherExit marks, reports, logs and destroys the ball on the server. The goal effect takes a
 * separate path, from the OnClientSyncPoint event through UpdateScore to PlayGoalEffect. A box
 * instead runs one routine per character, held in pullingPlayers; the exit callbacks and the
 * routine itself both remove entries, so the map and the running routines must stay in step.
 */
#include "gear/modes/ball/SpeedBallGate.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/ball/BallLinks.h"
#include "gear/modes/ball/SpeedBallCmd.h"
#include "match/common/GameEventAdapter.h"
#include "match/logs/Aclogger.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

// ---------------- SpeedBallGate ----------------

void SpeedBallGate::OnStartInit()
{
    CorvidGearBase::OnStartInit();
    // A repeated init must not subscribe again: the effect would fire twice and the first
    // subscription's id would be lost.
    if (!subscribed)
    {
        subscribed = true;
        scoreSubscription = GameEventAdapter::OnClientSyncPoint.Add([this](int32_t point, int32_t index)
                                                                    { UpdateScore(point, index); });
    }
}

void SpeedBallGate::OnDestroyed()
{
    // The callback captures this gate, so it has to be removed before the gate goes away.
    if (subscribed)
        GameEventAdapter::OnClientSyncPoint.Remove(scoreSubscription);
    subscribed = false;
    CorvidGearBase::OnDestroyed();
}

bool SpeedBallGate::IsReadyToTrigger(float)
{
    return true;
}

bool SpeedBallGate::OnItemLayer(const Engine::SceneObject& object)
{
    return object.GetLayer() == Engine::PhysicsLayers::NameToLayer("Item");
}

void SpeedBallGate::OtherStay(Engine::SceneObject& object)
{
    if (OnItemLayer(object))
        Pull(object);
}

void SpeedBallGate::Pull(Engine::SceneObject& object)
{
    // The collider may sit on a child of the body. The force acts over the physics step: 10 on a
    // mass of 1 adds 0.2 to the velocity in 0.02 s.
    if (auto* body = object.GetComponentInParent<Engine::Rigidbody>())
        body->AddForce(GetTransform()->Forward() * pullSpeed, Engine::ForceMode::Force);
}

void SpeedBallGateCmd::Pull(Engine::SceneObject& object)
{
    // Added, not assigned, so pulls queued by several gates add up.
    if (auto* ball = object.GetComponentInParent<SpeedBallCmd>())
        ball->AppliedForce += GetTransform()->Forward() * pullSpeed;
}

void SpeedBallGate::OtherExit(Engine::SceneObject& object)
{
    if (!isServer() || !OnItemLayer(object))
        return;
    const auto* body = object.GetComponentInParent<Engine::Rigidbody>();
    // A ball rolling back into the field gives a negative product, such as -3 for velocity (0, 0,
    // -3) and forward (0, 0, 1). Exactly 0 still counts as leaving forward.
    if (body == nullptr || Engine::Vector3::Dot(body->Velocity(), GetTransform()->Forward()) < 0.0f)
        return;
    SpeedBallBase* ball = object.GetComponent<SpeedBallBase>();
    if (ball == nullptr || ball->Scored())
        return;
    // Marked before anything is reported, because the object can still deliver another exit until
    // its removal takes effect.
    ball->MarkScored();
    const uint64_t owner = ball->GetScoreOwnerId(groupIndex);
    if (IBallFlow* flow = IBallFlow::Current())
        flow->ReportGoal(ball->ballType, groupIndex, owner);
    if (Aclogger* log = Aclogger::instance)
        log->AcLogLevel4Goal(ball->Bonus, groupIndex, ball->latestPlayerGroupId == groupIndex ? 1 : 0,
                             ball->speedBallId);
    // The ball's own peer removes it (in-process peers each keep their network state).
    const Corvid::Network::ViewStateScope scope(object.GetComponent<Corvid::Network::CorvidNetworkView>());
    GearFactory::Instance()->Destroy(&object);
}

int32_t SpeedBallGate::Side() const
{
    const Engine::Transform* parent = GetTransform()->GetParent();
    if (parent == nullptr)
        return -1;
    const std::string& name = parent->GetSceneObject()->GetName();
    // A case-sensitive search anywhere in the name; "red" wins if both words occur.
    if (name.find("red") != std::string::npos)
        return 1;
    if (name.find("blue") != std::string::npos)
        return 0;
    return -1;
}

void SpeedBallGate::UpdateScore(int32_t point, int32_t index)
{
    // Announcements without points or for an unknown side are dropped, for example (0, 1) and (3,
    // 2).
    if (point < 1 || (index != 0 && index != 1))
        return;
    const Engine::Transform* parent = GetTransform()->GetParent();
    if (parent == nullptr)
        return;
    const char* word = index == 1 ? "red" : "blue";
    if (parent->GetSceneObject()->GetName().find(word) != std::string::npos)
        PlayGoalEffect();
}

void SpeedBallGate::PlayGoalEffect()
{
    if (!isClient())
        return;
    // Counted even when no effect or animator is assigned.
    ++goalEffects;
    if (Engine::ParticleSystem* effect = effectPlayer.Get())
        effect->Play();
    if (Engine::Animator* animator = effectAnimator.Get())
        animator->Play("Fire");
}

void SpeedBallGate::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("groupIndex", groupIndex);
    f.Field("pullSpeed", pullSpeed);
    f.Field("effectPlayer", effectPlayer);
    f.Field("effectAnimator", effectAnimator);
}

// ---------------- SpeedBallBox ----------------

namespace
{
// Where this peer applies effects to the character: the server for bots and command-driven humans, a
// phone for its own character when that one is not command-driven.
bool AppliesEffects(const Engine::SceneObject& characterObject, bool server)
{
    const bool bot = CarriesBotCharacter(characterObject);
    const auto* human = characterObject.GetComponent<Player>();
    const bool commanded = human != nullptr && human->IsCommandEnabled();
    // The two cases are exact opposites, so a character is handled by the server or by its phone,
    // not by both. A human who is not command-driven gives false on the server and true on the
    // phone.
    return server ? (bot || commanded) : (!bot && !commanded);
}
} // namespace

bool SpeedBallBox::IsReadyToTrigger(float)
{
    return true;
}

void SpeedBallBox::UpdateGearOrientation(float) {}

bool SpeedBallBox::IsPulling(const AdvancedWalkerController& walker) const
{
    return pullingPlayers.count(&walker) != 0;
}

void SpeedBallBox::SelfEnter(Engine::SceneObject& characterObject)
{
    // The server rule is used only for bots. A human is judged by the phone rule even on a server,
    // which leaves command-driven humans to OnPlayerEnterServer.
    if (AppliesEffects(characterObject, isServer() && CarriesBotCharacter(characterObject)))
        StartPull(characterObject);
}

void SpeedBallBox::SelfExit(Engine::SceneObject& characterObject)
{
    StopPull(characterObject);
}

void SpeedBallBox::OnPlayerEnterServer(PlayerBase& player)
{
    Engine::SceneObject& object = *player.GetSceneObject();
    if (!CarriesBotCharacter(object) && AppliesEffects(object, true))
        StartPull(object);
}

void SpeedBallBox::OnPlayerExitServer(PlayerBase& player)
{
    if (!CarriesBotCharacter(*player.GetSceneObject()))
        StopPull(*player.GetSceneObject());
}

void SpeedBallBox::StartPull(Engine::SceneObject& characterObject)
{
    if (FindRecord(characterObject) == nullptr)
        return;
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    // A second entry would overwrite the handle and leave the first routine pulling with no way to
    // stop it.
    if (walker == nullptr || IsPulling(*walker))
        return;
    pullingPlayers[walker] = StartRoutine(Pulling(Engine::Ref<AdvancedWalkerController>(walker)));
}

void SpeedBallBox::StopPull(Engine::SceneObject& characterObject)
{
    const AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    // A missing walker is simply not found, since StartPull stores no null key.
    const auto it = pullingPlayers.find(walker);
    if (it == pullingPlayers.end())
        return;
    StopRoutine(it->second);
    pullingPlayers.erase(it);
}

Engine::Routine SpeedBallBox::Pulling(Engine::Ref<AdvancedWalkerController> walker)
{
    // Keeps the address as a map key only: once the walker is destroyed the Ref gives null, but
    // the entry must still be found and erased.
    const AdvancedWalkerController* key = walker.Get();
    for (;;)
    {
        co_await Engine::WaitForPhysicsStep();
        AdvancedWalkerController* w = walker.Get();
        const ResetBehaviourBase* reset =
            w != nullptr ? w->GetSceneObject()->GetComponentInChildren<ResetBehaviourBase>(true) : nullptr;
        if (w == nullptr || reset == nullptr || reset->IsReseting())
        {
            // Without this IsPulling would stay true and block the next StartPull. The pull does
            // not resume after a reset; the character has to enter again.
            pullingPlayers.erase(key);
            co_return;
        }
        w->addAccelerationIgnoreMass(GetTransform()->Forward() * pullSpeed);
    }
}

void SpeedBallBox::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("pullSpeed", pullSpeed);
}

} // namespace Wobbly
