/*
 * Turns a character's entry into a finish volume into one arrival, decided on the server. Control
 * runs from the trigger to Arrive, which records the character, writes the log, sends the effect
 * to the clients, raises the arrival event and gives medals last, so the handlers act before the
 * medals. The guard goal subscribes to that same event to remove itself after a delay. Its look
 * takes a separate path: binding a guard on the server applies the look on a host and sends the
 * view id to the clients, which look the guard up themselves.
 */
#include "gear/modes/Goal.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearFactory.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/WalkerHooks.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

// Not owned; while null, DoSetGodSkin leaves the statue unchanged.
IGoalStatuePresentation* gStatuePresentation = nullptr;

bool LevelIsGaming()
{
    const IWalkerLevel* level = IWalkerLevel::Current();
    return level != nullptr && level->State() == GameState::Gaming;
}

int32_t LevelSceneId()
{
    const IWalkerLevel* level = IWalkerLevel::Current();
    // 0 lies outside the medal scenes 1 to 3, so having no level means none of their medals.
    return level != nullptr ? level->SceneId() : 0;
}
} // namespace

// ---------------- Goal ----------------

void Goal::OnTriggerEnter(Engine::Collider& other)
{
    if (!isServer())
        return;
    if (PlayerBase* character = other.GetSceneObject()->GetComponent<PlayerBase>())
        Arrive(*character);
}

bool Goal::HasArrived(const PlayerBase& character) const
{
    // Compares by object, not by player: an entry whose character was destroyed reads null and
    // matches nobody.
    return std::any_of(goalPlayers.begin(), goalPlayers.end(),
                       [&character](const Engine::Ref<PlayerBase>& p) { return p.Get() == &character; });
}

void Goal::Arrive(PlayerBase& character)
{
    if (!isServer() || !LevelIsGaming() || HasArrived(character))
        return;
    // Recorded before anything else runs, so that a handler that leads back into Arrive with the
    // same character is turned away by HasArrived.
    goalPlayers.emplace_back(&character);
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    const std::shared_ptr<PlayerBasicInfo> profile = record ? record->BasicInfo() : nullptr;
    if (Aclogger* log = Aclogger::instance;
        log != nullptr && profile && !CarriesBotCharacter(*character.GetSceneObject()))
        log->AcLogSavePoint(ToAcLogProfile(*profile), kArrivalSavePoint);
    RpcSpawnEffect(character);
    // A handler may finish the character (hide it) but not destroy it: the medals below still need it.
    Engine::Ref<PlayerBase> arrived(&character);
    onGoal.Invoke(character);
    if (PlayerBase* still = arrived.Get())
        AwardMedals(*still);
}

// An arrival without a profile returns before isFirstArrive is touched, so the first-arrival medal
// waits for the next one. In scene 1, a first arrival with FallToResetCount 2 gets medal 6 alone;
// a second with 0 gets medal 7 alone; a first with 0 gets both.
void Goal::AwardMedals(PlayerBase& character)
{
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    const std::shared_ptr<PlayerBasicInfo> profile = record ? record->BasicInfo() : nullptr;
    if (!profile)
        return;
    const std::string scene = Corvid::Network::SceneManagerHelper::ActiveSceneName();
    const int32_t sceneId = LevelSceneId();
    if (sceneId >= 1 && sceneId <= 3)
    {
        if (isFirstArrive)
        {
            profile->Medals.AddMedal(kFirstArrivalMedal, scene);
            isFirstArrive = false;
        }
        if (character.FallToResetCount == 0)
            profile->Medals.AddMedal(kNeverFellMedal, scene);
    }
    // This level is told by its active scene's name, as in "level_32_art", not by the scene id.
    if (scene.find("32") != std::string::npos)
    {
        if (isFirstArrive)
        {
            isFirstArrive = false;
            profile->Medals.AddMedal(kRedLightFirstArrivalMedal, scene);
        }
        if (!character.IsStuck())
            profile->Medals.AddMedal(kRedLightNeverStuckMedal, scene);
    }
}

void Goal::RpcSpawnEffect(PlayerBase& character)
{
    if (character.View() == nullptr)
        return;
    ClientRpc("RpcSpawnEffectClient", Value(ObjectArray{{Value(character.ViewId())}}));
}

void Goal::RpcSpawnEffectClient(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr || effect.empty())
        return;
    // Loaded on the first arrival and kept for later ones; a load that gave nothing is tried again
    // next time.
    if (!_effectTemplate)
        _effectTemplate = Engine::AssetStore::Main().LoadTemplate(effect);
    if (!_effectTemplate)
        return;
    const Engine::Transform* at = view->GetTransform();
    GearFactory::Instance()->GenerateEffect(_effectTemplate.get(), at->Position(), at->Rotation(), nullptr);
}

void Goal::Fields(Engine::FieldVisitor& f)
{
    f.Field("effect", effect);
}

// ---------------- IGoalStatuePresentation ----------------

IGoalStatuePresentation* IGoalStatuePresentation::Current()
{
    return gStatuePresentation;
}

void IGoalStatuePresentation::SetCurrent(IGoalStatuePresentation* presentation)
{
    gStatuePresentation = presentation;
}

// ---------------- GoalKillCorvid ----------------

void GoalKillCorvid::OnBegin()
{
    Goal::OnBegin();
    index = GetTransform()->GetSiblingIndex();
    // Starts a routine instead of destroying here, because Arrive still needs this goal for the
    // medals once the handlers return. The zero check keeps a repeated start from subscribing
    // twice.
    if (_ownArrival == 0)
        _ownArrival = onGoal.Add([this](PlayerBase&) { StartRoutine(WaitToDestroy()); });
}

void GoalKillCorvid::OnDestroyed()
{
    if (_ownArrival != 0)
        onGoal.Remove(_ownArrival);
    _ownArrival = 0;
}

Engine::Routine GoalKillCorvid::WaitToDestroy()
{
    if (!isServer())
        co_return;
    co_await Engine::WaitForSeconds(kDestroyDelay);
    CorvidNetwork::Destroy(GetSceneObject());
}

void GoalKillCorvid::SetKillPlayer(CorvidNetworkView* view)
{
    if (view == nullptr)
        return;
    killPlayer = view;
    SetGodSkin(*view);
}

void GoalKillCorvid::SetGodSkin(CorvidNetworkView& view)
{
    if (!isServer())
        return;
    // A host is server and player at once: it applies the look here, and RpcSetGodSkinClient then
    // turns it away, so that the statue gets no second collider from the same call.
    if (!isServerOnly())
        DoSetGodSkin(&view);
    ClientRpc("RpcSetGodSkinClient", Value(ObjectArray{{Value(view.ViewID())}}));
}

void GoalKillCorvid::RpcSetGodSkinClient(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr || isServer())
        return;
    DoSetGodSkin(view);
}

void GoalKillCorvid::DoSetGodSkin(CorvidNetworkView* view)
{
    Engine::Transform* statue = god.Get();
    IGoalStatuePresentation* presentation = IGoalStatuePresentation::Current();
    if (statue == nullptr || view == nullptr || presentation == nullptr)
        return;
    Engine::SceneObject* guard = view->GetSceneObject();
    // A refused copy ends here, so a statue without the look gets no collider either.
    if (!presentation->CopyGuardLook(*statue, *guard))
        return;
    // The statue blocks like the guard, a little wider.
    if (const Engine::CapsuleCollider* body = guard->GetComponentInParent<Engine::CapsuleCollider>())
    {
        auto* copy = statue->GetSceneObject()->AddComponent<Engine::CapsuleCollider>();
        copy->SetDirection(body->Direction());
        copy->SetHeight(body->Height());
        copy->SetCenter(body->Center());
        // A guard radius of 0.5 gives 0.5 * 1.8 = 0.9; height and centre stay the guard's.
        copy->SetRadius(body->Radius() * kStatueRadiusScale);
    }
}

void GoalKillCorvid::Fields(Engine::FieldVisitor& f)
{
    Goal::Fields(f);
    f.Field("killPlayer", killPlayer);
    f.Field("god", god);
}

} // namespace Wobbly
