/*
 * Runs the server rules of the cannon level and the client handlers that carry out their results.
 * The server places both teams and assigns group ids during the intro, and that id later decides
 * who receives the cannon at game start and whose camera is limited. A counted hit updates the
 * shooter's tally, puts the runner out, and tells clients through RpcPlayerCaught. The tally in
 * `_hits` lasts until DoGameOver, which compares operators before handing over to the base class.
 */
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"

#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "gear/modes/StartPointRegister.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/HuntBotLinks.h"
#include "match/MatchCalls.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/team/SideFlowSupport.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/TurnTowardControllerVelocity.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using LevelFlow::ActiveSceneName;
using LevelFlow::Playing;
using LevelFlow::ProfileOf;
} // namespace

using Cannon = CorvidGameFlowManager_CannonHunt_UnBalanceGroup;

// ---------------- intro and start of play (server) ----------------

void Cannon::DoCameraAnimation()
{
    CorvidGameFlowManager_UnBalanceGroup::DoCameraAnimation();
    for (PlayerBase* character : Playing(Roster()))
    {
        if (character->controller != nullptr)
            character->controller->DisableInput();
        character->SetStartPosition();
        // A character without a team keeps the start position just set and gets no group id here,
        // so the group checks further on rely on whatever id it already had.
        const TeamType team = TeamOf(*character);
        if (team == TeamType::none)
            continue;
        const int32_t group = team == TeamType::twelvePeopleTeam ? kRunnerGroup : kOperatorGroup;
        if (Engine::Transform* point = StartPointRegister_Pearl::GetPoint(group))
            SideFlow::MoveToStart(*character, Participant(*character), *point);
        // Bots are left out because this call sets up keyboard, buttons and camera, which matter
        // on a human operator's own device.
        if (group == kOperatorGroup && LevelFlow::IsHuman(*character))
            ClientRpc("FourPeopleTeamSetting", MatchCalls::Args(character->ViewId()));
        character->SetGroupId(group);
        // The id is set on the server above and sent to the clients too, because OnClientGameStart
        // reads GetGroupId on the client. A character without a record sends battle team 0.
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        character->ClientRpc("RPCSetGroupId", MatchCalls::Args(record ? record->BattleTeamId() : 0, group));
    }
}

void Cannon::DoGameStart()
{
    CorvidGameFlowManager_UnBalanceGroup::DoGameStart();
    for (PlayerBase* character : Playing(Roster()))
    {
        if (character->GetGroupId() != kOperatorGroup)
            continue;
        if (auto* slot = character->GetComponent<PlayerItemBehaviour>())
        {
            // Cleared before SetItem, so the flag is already false while the cannon is being
            // given.
            slot->NeedGetItemEffect = false;
            slot->SetItem(kCannonItem);
        }
    }
}

// ---------------- hits (server) ----------------

void Cannon::OnAttacking(PlayerBase& attacker, PlayerBase& hit)
{
    // Only while the level plays: a shot still in the air at the end puts nobody out.
    if (!isServer() || !IsGaming() || TeamOf(attacker) != TeamType::fourPeopleTeam ||
        TeamOf(hit) != TeamType::twelvePeopleTeam)
    {
        ++ignoredHits;
        return;
    }
    const std::shared_ptr<PlayerBasicInfo> shooter = ProfileOf(attacker);
    // The first counted hit uses up the flag even when the shooter has no profile. In that case no
    // later hit earns the medal.
    if (isFirstKill)
    {
        isFirstKill = false;
        if (shooter)
            shooter->Medals.AddMedal(kFirstHitMedal, ActiveSceneName());
    }
    // The runner goes out before anything is counted or sent, so the number in the log and the one
    // from SendHumanNum already exclude this runner.
    PutOut(hit);
    if (shooter)
    {
        ++shooter->InnerScore;
        // `_hits` is this flow's own count per uid and starts at 0 through the map's default.
        // HitsOf reads it rather than InnerScore, so the most-hits medal rests on hits counted
        // here.
        ++_hits[shooter->UID];
    }
    const std::shared_ptr<PlayerBasicInfo> runner = ProfileOf(hit);
    Engine::Log::Info("cannon hunt level: cannon of " +
                      (shooter ? shooter->Name() : attacker.GetSceneObject()->GetName()) + " hit " +
                      (runner ? runner->Name() : hit.GetSceneObject()->GetName()) + ", " +
                      std::to_string(TwelveCount()) + " runner(s) left");
    ClientRpc("RpcPlayerCaught", MatchCalls::Args(hit.ViewId()));
    SendHumanNum();
    if (IHuntPathGraph* graph = IHuntPathGraph::Current())
        graph->removePlayer(*hit.GetSceneObject());
    if (PlayerManager* roster = Roster())
        roster->OnScenePlayerFinish(hit);
}

// A character without a profile and one who has hit nobody both give 0, so callers need no
// separate check. `_hits` is filled in the server's OnAttacking.
int32_t Cannon::HitsOf(const PlayerBase& character) const
{
    const std::shared_ptr<PlayerBasicInfo> profile = ProfileOf(character);
    const auto found = profile ? _hits.find(profile->UID) : _hits.end();
    return found != _hits.end() ? found->second : 0;
}

void Cannon::DoGameOver()
{
    const std::string scene = ActiveSceneName();
    for (PlayerBase* runner : TwelveMembers())
        if (const std::shared_ptr<PlayerBasicInfo> profile = ProfileOf(*runner))
            profile->Medals.AddMedal(kSurvivorMedal, scene);
    const std::vector<PlayerBase*> operators = FourMembers();
    int32_t most = 0;
    for (PlayerBase* member : operators)
        most = std::max(most, HitsOf(*member));
    // With no hits at all, every operator would tie at 0, so the medal is withheld. With hits of
    // 3, 5 and 5, the last two operators both receive it.
    if (most > 0)
        for (PlayerBase* member : operators)
            if (HitsOf(*member) == most)
                if (const std::shared_ptr<PlayerBasicInfo> profile = ProfileOf(*member))
                    profile->Medals.AddMedal(kMostHitsMedal, scene);
    CorvidGameFlowManager_UnBalanceGroup::DoGameOver();
}

// ---------------- phones ----------------

void Cannon::OnClientGameStart()
{
    CorvidGameFlowManager_UnBalanceGroup::OnClientGameStart();
    PlayerBase* local = localPlayer();
    // The group id comes from the intro's RPCSetGroupId call, so runners leave here and keep their
    // camera as it is.
    if (local == nullptr || local->GetGroupId() != kOperatorGroup)
        return;
    if (local->controller != nullptr)
        local->controller->DisableRagdoll(false);
    if (ICannonHuntPresentation* presentation = ICannonHuntPresentation::Current())
        presentation->LimitOrbit(-kOrbitLimit, kOrbitLimit);
}

void Cannon::RpcPlayerCaught(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
        return;
    // The effect is spawned while the character is still active; the last step of this handler
    // hides the object.
    if (ITerritoryEffects* effects = ITerritoryEffects::Current())
        effects->SpawnBeAttackByGhostEffect(*character);
    character->EnableControl(false);
    character->GetSceneObject()->SetActive(false);
}

void Cannon::FourPeopleTeamSetting(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    // The call goes out to all clients, but the controls belong to one player, so the others drop
    // it.
    if (character == nullptr || !character->isLocalPlayer())
        return;
    auto* keyboard = character->GetComponent<CharacterKeyboardInput>();
    AdvancedWalkerController* walker = character->controller;
    // Both components are needed before anything changes, so an operator is not left with half of
    // the setup.
    if (keyboard == nullptr || walker == nullptr)
        return;
    keyboard->SetDisableVertical(true);
    walker->moveDependOnSelfSpace = true;
    walker->BlockAttack(true);
    walker->SetJumpOnly(false);
    walker->SetEnableBlockJumpResume(false);
    if (ICannonHuntPresentation* presentation = ICannonHuntPresentation::Current())
    {
        presentation->SetJumpAndAttackButtons(false);
        presentation->LockCannonCamera(8.0f, 5.0f, 2.0f, Engine::Vector3(0.0f, 0.5f, 0.0f));
    }
    // The orbit limit follows kOrbitLimitDelay (0.4 seconds) after the camera lock.
    // OnClientGameStart applies the same range of -90 to 90 degrees again, so repeating it does no
    // harm.
    StartRoutine(LimitOrbitLater());
    if (auto* turn = character->GetComponent<TurnTowardControllerVelocity>())
        turn->dontTurn = true;
}

Engine::Routine Cannon::LimitOrbitLater()
{
    co_await Engine::WaitForSeconds(kOrbitLimitDelay);
    if (ICannonHuntPresentation* presentation = ICannonHuntPresentation::Current())
        presentation->LimitOrbit(-kOrbitLimit, kOrbitLimit);
}

} // namespace Wobbly
