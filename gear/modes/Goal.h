#pragma once
// The finish volume of the race levels (and of the guard level, as `GoalKillCorvid`). On the battle server
// it records each character that enters it while the level plays, once per character; writes the event
// log's arrival record for a human; has every client play the arrival effect; raises `onGoal`, which the
// level flows subscribe to; and gives the arrival medals of the first race levels and of the red-light
// level. It has no synchronised fields: every peer has it from the level scene, with a network view of
// the scene's id. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/views/CorvidNetworkView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class ObjectTemplate;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

class Goal : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    using OnGoal = GameEvent<PlayerBase&>;

    // The save-point number of an arrival in the event log.
    static constexpr int32_t kArrivalSavePoint = 99;
    // Scenes 1 to 3: the first arrival, and an arrival that never fell and respawned.
    static constexpr uint32_t kFirstArrivalMedal = 6;
    static constexpr uint32_t kNeverFellMedal = 7;
    // Scenes named with "32" (the red-light level): the first arrival, and one that was never frozen.
    static constexpr uint32_t kRedLightFirstArrivalMedal = 46;
    static constexpr uint32_t kRedLightNeverStuckMedal = 45;

    // A collider entering the volume: an arrival when its object carries a character (server only).
    void OnTriggerEnter(Engine::Collider& other) override;
    // The arrival of a character (server): ignored unless the level is Gaming and the character has
    // not arrived before.
    void Arrive(PlayerBase& character);
    bool HasArrived(const PlayerBase& character) const;

    // Adds a handler of the arrival event (the first or a further one); the id removes it again.
    OnGoal::Subscription OnGoalRegister(OnGoal::Handler handler) { return onGoal.Add(std::move(handler)); }

    // Server: every client plays the arrival effect at the character (nothing without its view).
    void RpcSpawnEffect(PlayerBase& character);
    // Client: the arrival effect at the pose of the view's object; an unknown view id is ignored.
    void RpcSpawnEffectClient(int32_t viewId);

    void Fields(Engine::FieldVisitor& f);

    // Characters that arrived, in order of arrival.
    std::vector<Engine::Ref<PlayerBase>> goalPlayers;
    // Address of the arrival effect's template (clients).
    std::string effect;
    OnGoal onGoal{"Goal.onGoal"};
    // No arrival has earned a first-arrival medal yet.
    bool isFirstArrive = true;

    CORVID_RPC_CLASS(Goal, NetworkBehaviorAdapter, CORVID_RPC(RpcSpawnEffectClient))

protected:
    void AwardMedals(PlayerBase& character);

private:
    std::shared_ptr<const Engine::ObjectTemplate> _effectTemplate;
};

// How a guard's look reaches the guard goal's statue: the battle presentation copies the guard's avatar
// model (the only child of the object of the guard's effect spawner) under the statue, with the statue's
// own material, and keeps it in its idle pose. None on a dedicated server.
class IGoalStatuePresentation
{
public:
    virtual ~IGoalStatuePresentation() = default;
    // False, changing nothing, when the guard has no effect spawner with exactly one model child.
    virtual bool CopyGuardLook(Engine::Transform& statue, Engine::SceneObject& guard) = 0;

    static IGoalStatuePresentation* Current();
    static void SetCurrent(IGoalStatuePresentation* presentation);
};

// The goal of the guard level: it wears the look of the guard bound to it, and is removed from the level
// half a second after the first attacker reaches it.
class GoalKillCorvid : public Goal
{
public:
    static constexpr float kDestroyDelay = 0.5f;
    // The statue's collider is this much wider than the guard's.
    static constexpr float kStatueRadiusScale = 1.8f;

    // The common start, the goal's index among its siblings and its own arrival handler.
    void OnBegin() override;
    void OnDestroyed() override;

    Corvid::Network::CorvidNetworkView* KillPlayer() const { return killPlayer.Get(); }
    // Binds the guard (none is ignored) and gives the statue its look.
    void SetKillPlayer(Corvid::Network::CorvidNetworkView* view);
    int32_t Index() const { return index; }

    // Server: on a host the look first applies here; then every client is told.
    void SetGodSkin(Corvid::Network::CorvidNetworkView& view);
    // Client: the look of the view of that id, on a peer that is not the server.
    void RpcSetGodSkinClient(int32_t viewId);
    void DoSetGodSkin(Corvid::Network::CorvidNetworkView* view);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Corvid::Network::CorvidNetworkView> killPlayer;
    // The statue that takes the guard's look.
    Engine::Ref<Engine::Transform> god;
    int32_t index = 0;

    CORVID_RPC_CLASS(GoalKillCorvid, Goal, CORVID_RPC(RpcSetGodSkinClient))

private:
    Engine::Routine WaitToDestroy();

    OnGoal::Subscription _ownArrival = 0;
};

} // namespace Wobbly
