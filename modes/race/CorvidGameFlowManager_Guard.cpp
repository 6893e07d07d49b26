/*
 * Runs a level in which attackers try to reach goals that are each tied to a guard. At the intro
 * the server shuffles the playing characters and splits them into two lists, which then decide how
 * each one is settled. A character reaching a goal is settled and takes the goal's guard out with
 * it; the level ends when no guard is left or when the base flow says so. Until then the winners'
 * list holds attackers and the losers' list guards, and the two are swapped at the end if a guard
 * survived. The phones follow through remote calls and handle their local player's intro
 * themselves.
 */
#include "modes/race/CorvidGameFlowManager_Guard.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/modes/Goal.h"
#include "match/GameModeController.h"
#include "match/MatchCalls.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/race/EliminationServices.h"
#include "modes/race/PartyScoreLog.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/SavePointGroup.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetworkView;
using LevelFlow::IsHuman;
using LevelFlow::Playing;
using LevelFlow::ProfileOf;
using Profile = std::shared_ptr<PlayerBasicInfo>;

// A view somebody owns: a phone's human, or a bot the server made.
bool HasOwner(const CorvidNetworkView& view)
{
    return view.Owner() != nullptr || view.OwnerActorNr() > 0;
}

// A null view is refused before the search, since it would otherwise equal a reference that no
// longer points at anything.
bool Contains(const std::vector<Engine::Ref<CorvidNetworkView>>& list, const CorvidNetworkView* view)
{
    return view != nullptr &&
           std::any_of(list.begin(), list.end(),
                       [view](const Engine::Ref<CorvidNetworkView>& each) { return each.Get() == view; });
}
} // namespace

// The handlers capture this object, so none may outlive it. Running both steps again after Deinit
// does nothing more, as the subscriptions are already cleared.
CorvidGameFlowManager_Guard::~CorvidGameFlowManager_Guard()
{
    Unsubscribe();
    UnsubscribeGoals();
}

// Runs in every process. The lists are emptied so that no guard or attacker of an earlier level is
// counted; the goal handlers are added later, by the server's split.
void CorvidGameFlowManager_Guard::Init()
{
    CorvidGameFlowManager::Init();
    guardList.clear();
    offendList.clear();
    Subscribe();
}

void CorvidGameFlowManager_Guard::Deinit()
{
    Unsubscribe();
    UnsubscribeGoals();
}

void CorvidGameFlowManager_Guard::Subscribe()
{
    // Clearing first keeps a repeated Init from handling the same intro event twice.
    Unsubscribe();
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
}

void CorvidGameFlowManager_Guard::Unsubscribe()
{
    _clientEvents.Clear();
}

void CorvidGameFlowManager_Guard::UnsubscribeGoals()
{
    // A goal may be gone before the flow is, so each is looked up again and a missing one is
    // skipped. The id is valid only for the event of the goal stored beside it.
    for (GoalSubscription& each : _goalSubscriptions)
        if (GoalKillCorvid* goal = each.goal.Get())
            goal->onGoal.Remove(each.id);
    _goalSubscriptions.clear();
}

// ---------------- client intro handlers (each once per level) ----------------

void CorvidGameFlowManager_Guard::OnClientCameraAnimation()
{
    if (PlayerBase* local = localPlayer())
    {
        // The same delay as the server uses for the bots in ResetBots, so both kinds of character
        // reach their start points at the same stage of the intro.
        local->SetStartPosition(kResetPositionDelay);
        local->EnableControl(false);
        local->EnableCameraControl(false);
    }
    // Done even without a local player, because it concerns all characters in this process. It
    // lasts until the countdown, while characters are being moved to their points.
    IgnorePlayersCollision(true);
}

void CorvidGameFlowManager_Guard::OnClientCount()
{
    IgnorePlayersCollision(false);
    if (PlayerBase* local = localPlayer())
    {
        local->EnableCameraControl(true);
        // During the countdown the player may look around and the character stays animated, but it
        // cannot walk. Control itself comes back only at the game start.
        if (local->controller != nullptr)
            local->controller->DisableMovementButNotAnimation(true);
        local->ResetCamera();
    }
}

void CorvidGameFlowManager_Guard::OnClientGameStart()
{
    if (PlayerBase* local = localPlayer())
    {
        if (local->controller != nullptr)
            local->controller->DisableMovementButNotAnimation(false);
        local->EnableControl(true);
    }
    // This opens the barrier on the phone; the server opens its own in DoGameStart.
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
}

// ---------------- server steps ----------------

void CorvidGameFlowManager_Guard::DoCameraAnimation()
{
    // The split comes first, so the sides, save points and goals are settled, and the phones told
    // of them, before the base step carries the intro on.
    Group();
    FormatNpcState(NpcState::Stop);
    StartRoutine(ResetBots());
    IgnorePlayersCollision(true);
    CorvidGameFlowManager::DoCameraAnimation();
}

Engine::Routine CorvidGameFlowManager_Guard::ResetBots()
{
    co_await Engine::WaitForSeconds(kResetPositionDelay);
    // Humans are put on their points by their own peers.
    for (PlayerBase* character : Playing(Roster()))
    {
        if (IsHuman(*character))
            continue;
        // A bot must not walk off its start point during the countdown. DoGameStart turns the
        // input on again.
        if (character->controller != nullptr)
            character->controller->DisableInput();
        character->SetStartPosition();
    }
}

void CorvidGameFlowManager_Guard::DoCount()
{
    IgnorePlayersCollision(false);
    CorvidGameFlowManager::DoCount();
}

void CorvidGameFlowManager_Guard::DoGameStart()
{
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
    // Input returns before the bots are told to find their path, so that they can act on the order
    // at once.
    for (PlayerBase* character : Playing(Roster()))
        if (character->controller != nullptr)
            character->controller->EnableInput();
    CorvidGameFlowManager::DoGameStart();
    FormatNpcState(NpcState::FindPath);
}

// Losing the last guard ends the level without waiting for the clock. The same holds if the split
// produced no guard at all, for instance because the guards' group is unset: the first check then
// ends the level.
bool CorvidGameFlowManager_Guard::Flow()
{
    if (!isServer())
        return false;
    if (guardList.empty())
        return true;
    return CorvidGameFlowManager::Flow();
}

// ---------------- the split ----------------

void CorvidGameFlowManager_Guard::Group()
{
    if (!isServer())
        return;
    Engine::Log::Info("Start To Group");
    struct Keyed
    {
        float key = 0.0f;
        PlayerBase* character = nullptr;
    };
    std::vector<Keyed> shuffled;
    // Each character gets a random key and sorting by it shuffles the roster. Equal keys keep the
    // roster's order.
    for (PlayerBase* character : Playing(Roster()))
        shuffled.push_back({Engine::Random::Value(), character});
    std::stable_sort(shuffled.begin(), shuffled.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    SavePointGroup* guards = guardSaveGroup.Get();
    SavePointGroup* attackers = offendSaveGroup.Get();
    const int32_t guardCount = guards != nullptr ? guards->PointCount() : 0;
    const int32_t attackerPoints = attackers != nullptr ? attackers->PointCount() : 0;
    // Only characters that count take a place, so no guard index runs past the guards' points.
    int32_t counted = 0;
    for (const Keyed& each : shuffled)
    {
        PlayerBase* character = each.character;
        CorvidNetworkView* view = character != nullptr ? character->View() : nullptr;
        // A character skipped here joins neither list and uses up no number, so the guard places
        // go to the next ones drawn.
        if (view == nullptr || !HasOwner(*view))
            continue;
        const bool guard = counted < guardCount;
        int32_t index = guard ? counted : counted - guardCount;
        // Attackers may outnumber their points and then share them in turn. The test for zero also
        // keeps the remainder from being taken with no points.
        if (!guard && attackerPoints > 0)
            index %= attackerPoints;
        ++counted;
        if (guard)
        {
            guardList.emplace_back(view);
            // Sent after each guard, so the number on the phones climbs to the final count.
            ClientRpc("RpcClientsUIUpdateHumanNum", MatchCalls::Args(static_cast<int32_t>(guardList.size())));
        }
        else
        {
            offendList.emplace_back(view);
        }
        SetPlayerSavePoint(character, guard, index);
        // A human is placed by its own phone, which therefore needs the point too. Bots are placed
        // by the server and need no call.
        if (IsHuman(*character) && !character->isLocalPlayer())
            ClientRpc("RpcSetPlayerSavePoint", MatchCalls::Args(view->ViewID(), guard, index));
    }

    UnsubscribeGoals();
    // Goals are bound only if there is exactly one for each guard point. Otherwise no goal gets a
    // handler, and reaching one settles nobody.
    if (static_cast<int32_t>(goals.size()) != guardCount)
        return;
    for (size_t k = 0; k < goals.size(); ++k)
    {
        GoalKillCorvid* goal = goals[k].Get();
        if (goal == nullptr)
            continue;
        // Guards are listed in the order of their start points, so the table says which start
        // point's guard belongs to goal k. A goal beyond the end of the table takes the guard of
        // its own number.
        const size_t bound = k < std::size(kGoalGuard) ? static_cast<size_t>(kGoalGuard[k]) : k;
        // Fewer guards than goals: this goal stays unbound.
        if (bound < guardList.size())
            goal->SetKillPlayer(guardList[bound].Get());
        // The handler keeps the goal's number, and OnGoal looks the goal up again when it fires. A
        // goal without a guard is subscribed too, so an attacker can still get through it.
        const auto goalIndex = static_cast<int32_t>(k);
        _goalSubscriptions.push_back({goal, goal->onGoal.Add([this, goalIndex](PlayerBase& character)
                                                             { OnGoal(goalIndex, character); })});
    }
}

// Used by the server and, through the remote call, by the phones. The character keeps its previous
// save point if it or the side's group is missing.
void CorvidGameFlowManager_Guard::SetPlayerSavePoint(PlayerBase* character, bool guard, int32_t index)
{
    ResetBehaviourBase* reset =
        character != nullptr ? character->GetComponent<ResetBehaviourBase>() : nullptr;
    SavePointGroup* group = (guard ? guardSaveGroup : offendSaveGroup).Get();
    if (reset == nullptr || group == nullptr)
        return;
    reset->SetSavePoint(group->GetSavePoint(index));
}

// ---------------- goals and eliminations ----------------

void CorvidGameFlowManager_Guard::OnGoal(int32_t goalIndex, PlayerBase& character)
{
    if (!isServer() || goalIndex < 0 || goalIndex >= static_cast<int32_t>(goals.size()))
        return;
    GoalKillCorvid* goal = goals[static_cast<size_t>(goalIndex)].Get();
    // The arriving character is settled first, so its log line counts the guards before this
    // goal's guard falls: with 3 left it says 3, and the phones are then told 2.
    if (character.View() != nullptr)
        KillPlayer(character.View());
    CorvidNetworkView* guard = goal != nullptr ? goal->KillPlayer() : nullptr;
    if (guard == nullptr)
        return;
    Engine::Log::Info("onGoal" + guard->GetSceneObject()->GetName() +
                      " viewID:" + std::to_string(guard->ViewID()));
    // If this guard was already taken out, its record is no longer in play and the call changes
    // nothing.
    KillPlayer(guard);
}

bool CorvidGameFlowManager_Guard::IsGuard(const CorvidNetworkView* view) const
{
    return Contains(guardList, view);
}

bool CorvidGameFlowManager_Guard::IsAttacker(const CorvidNetworkView* view) const
{
    return Contains(offendList, view);
}

// Expects a view that is not null, since a null one would match an empty reference. The result
// tells the caller which side the view belonged to.
bool CorvidGameFlowManager_Guard::Remove(std::vector<Engine::Ref<CorvidNetworkView>>& list,
                                         const CorvidNetworkView* view)
{
    const auto found =
        std::find_if(list.begin(), list.end(),
                     [view](const Engine::Ref<CorvidNetworkView>& each) { return each.Get() == view; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Settles one character during play. The checks on the level's state and on the record keep anyone
// from being settled twice, or after the level has ended. Membership of the attackers' list
// decides the outcome: an attacker counts as through, anyone else as out.
void CorvidGameFlowManager_Guard::KillPlayer(CorvidNetworkView* view)
{
    if (!isServer() || view == nullptr || State() != GameState::Gaming)
        return;
    PlayerBase* character = view->GetComponent<PlayerBase>();
    const std::shared_ptr<PlayerWrapper> record = character != nullptr ? character->PlayerWrap() : nullptr;
    if (!record || record->State() != PlayerState::Playing)
        return;
    const bool through = Remove(offendList, view);
    // The guards' list is searched only if the view was no attacker, and the phones get a new
    // count only if a guard was really removed.
    if (!through && Remove(guardList, view))
        ClientRpc("RpcClientsUIUpdateHumanNum", MatchCalls::Args(static_cast<int32_t>(guardList.size())));
    if (through)
        Engine::Log::Info("GuardLevel: " + LevelFlow::Scorer(*character) +
                          " is through a goal, guards left " + std::to_string(guardList.size()));
    UpdateBattleSettlement(through, record->BasicInfo());
    ClientRpc("RpcOnPlayerKilled", MatchCalls::Args(view->ViewID(), through));
    // The roster hears of it last, once the result is recorded and the phones have been told.
    if (PlayerManager* roster = Roster())
        roster->OnScenePlayerFinish(*character);
}

// Appends to one of the mode's lists, so the order within a list is the order of settlement. The
// quit time is the wall clock in milliseconds, not the level's clock.
void CorvidGameFlowManager_Guard::UpdateBattleSettlement(bool isWin, const Profile& profile)
{
    GameModeController* mode = ModeController();
    if (!isServer() || !profile || mode == nullptr)
        return;
    profile->QuitTime = Engine::Time::UnixTimeMs();
    (isWin ? mode->WinnersInfo : mode->LosersInfo).push_back(profile);
}

void CorvidGameFlowManager_Guard::PlayerLeftRoom(Corvid::Network::Player* player)
{
    if (isServer() && player != nullptr)
    {
        PlayerManager* roster = Roster();
        // The character is looked up through its actor number before the base step handles the
        // leave. An attacker goes to the winners' list and a guard to the losers', the same
        // provisional sides that DoGameOver may still swap.
        PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(player->ActorNumber()) : nullptr;
        CorvidNetworkView* view = character != nullptr ? character->View() : nullptr;
        if (view != nullptr)
        {
            const bool through = Remove(offendList, view);
            const bool guard = !through && Remove(guardList, view);
            // A repeated notice finds the view in neither list and settles nothing.
            if (through || guard)
                UpdateBattleSettlement(through, ProfileOf(*character));
        }
    }
    CorvidGameFlowManager::PlayerLeftRoom(player);
}

// ---------------- level end ----------------

void CorvidGameFlowManager_Guard::DoGameOver()
{
    // Settles everyone still in play, then decides which side won. Say attacker A got through and
    // guard G fell, while attacker B and guard H remain: the lists become A, B and G, H, and since
    // H is left they are swapped and the guards win. Had H fallen too, the attackers would keep
    // the winners' list.
    if (!isServer())
        return;
    for (PlayerBase* character : Playing(Roster()))
    {
        CorvidNetworkView* view = character->View();
        if (view == nullptr)
            continue;
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        // Those already settled are passed over, so nobody appears twice. Settling does not
        // shorten the guards' list, which is why it can still be tested after the loop.
        if (record && record->State() == PlayerState::Playing)
            UpdateBattleSettlement(IsAttacker(view), record->BasicInfo());
        if (character->controller != nullptr)
            character->controller->SetEnabled(false);
    }
    // With a guard left the guards' side won: the lists change sides before the finish notices go out.
    if (GameModeController* mode = ModeController(); mode != nullptr && !guardList.empty())
        std::swap(mode->WinnersInfo, mode->LosersInfo);
    CorvidGameFlowManager::DoGameOver();
    FormatNpcState(NpcState::Stop);
}

// ---------------- client handlers ----------------

void CorvidGameFlowManager_Guard::RpcClientsUIUpdateHumanNum(int32_t guards)
{
    GameEventAdapter::OnUpdateHumanNum.Invoke(guards);
}

void CorvidGameFlowManager_Guard::RpcSetPlayerSavePoint(int32_t viewId, bool guard, int32_t index)
{
    // An unknown view number yields no character, and the call then does nothing.
    SetPlayerSavePoint(PlayerBase::FindByViewId(viewId), guard, index);
}

void CorvidGameFlowManager_Guard::RpcOnPlayerKilled(int32_t viewId, bool through)
{
    CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr)
        return;
    PlayerBase* character = view->GetComponent<PlayerBase>();
    // Only the phone whose own character is out stops its control and begins to watch the others;
    // the event and the hiding below happen on every phone.
    if (character != nullptr && character->isLocalPlayer())
    {
        character->EnableControl(false);
        IEliminationPresentation* presentation = IEliminationPresentation::Current();
        if (presentation != nullptr && IsHuman(*character))
        {
            if (through)
                presentation->PlayVictory();
            else
                presentation->PlayDeathSound(*character);
        }
        StartObserving();
    }
    // Listeners are told while the object is still active, and it is hidden afterwards.
    onClientPlayerKilled.Invoke(view);
    view->GetSceneObject()->SetActive(false);
}

// Covers what the level's data sets. The two side lists and the subscriptions are left out,
// because Init and the split build them anew for each level.
void CorvidGameFlowManager_Guard::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("startBorder", startBorder);
    f.Field("guardSaveGroup", guardSaveGroup);
    f.Field("offendSaveGroup", offendSaveGroup);
    f.Field("goals", goals);
}

} // namespace Wobbly
