/*
 * Runs the rules of two levels on top of the base flow. In the pearl level the server hands out
 * cups as play starts, adds banked points to the group scores, and settles the characters still
 * playing as winners; deliveries are only checked, counted and logged. In the grab-target level a
 * trigger touch leads to Grab, which records the winner, moves the target and tells the clients.
 * Flow then ends the level once enough grabs are counted, and settlement turns those still playing
 * into losers. There `grabs` serves both as the count and as the index of the target's next point.
 */
#include "modes/race/GameFlowManager_Pearl.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/party/Cup.h"
#include "match/GameModeController.h"
#include "match/MatchCalls.h"
#include "modes/race/PartyScoreLog.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Grabable.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{

void SettleEveryoneAsWinner(CorvidGameFlowManager& flow)
{
    GameModeController* mode = flow.ModeController();
    PlayerManager* roster = PlayerManager::Instance();
    if (!flow.isServer() || mode == nullptr || roster == nullptr)
        return;
    // Read once, so all characters settled here are given the same quit time.
    const int64_t now = Engine::Time::UnixTimeMs();
    // The loop runs over its own vector, so a change to the roster's list cannot invalidate it.
    for (PlayerBase* character : std::vector<PlayerBase*>(roster->PlayingPlayerList()))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        // A character without a record or basic info is passed over and appears in no result list.
        if (!record || !record->BasicInfo())
            continue;
        record->UpdateQuitTime(now);
        mode->WinnersInfo.push_back(record->BasicInfo());
    }
}

// ---------------- the pearl level ----------------

void GameFlowManager_Pearl::Init()
{
    CorvidGameFlowManager::Init();
    // Zeroes the scores in place, so the vector keeps the kGroupCount entries that BankPearls
    // indexes.
    std::fill(GroupScore.begin(), GroupScore.end(), 0.0f);
    cupsGiven = 0;
}

void GameFlowManager_Pearl::SettlementPlayers()
{
    SettleEveryoneAsWinner(*this);
}

void GameFlowManager_Pearl::DoGameStart()
{
    // The base start of play runs on clients too; only the cups below are the server's work.
    CorvidGameFlowManager::DoGameStart();
    GearFactory* factory = GearFactory::Instance();
    if (!isServer() || factory == nullptr || cupTemplate.empty())
        return;
    for (PlayerBase* character : LevelFlow::Playing(Roster()))
    {
        Engine::SceneObject* object = factory->Generate(cupTemplate, character->GetTransform()->Position(),
                                                        Engine::Quaternion::Identity());
        // Only an object that carries a Cup is bound and counted, so cupsGiven can be lower than
        // the number of characters.
        if (Cup* cup = object != nullptr ? object->GetComponent<Cup>() : nullptr)
        {
            cup->Bind(*character);
            ++cupsGiven;
        }
    }
}

// False means that no score changed. The pearl count is only logged; the points alone raise the
// score.
bool GameFlowManager_Pearl::BankPearls(PlayerBase& character, int32_t groupIndex, int32_t pearls,
                                       int32_t points)
{
    // Keeps the group count between 1 and 4 whatever the level sets: 0 still leaves group 0 open,
    // and 6 is cut to 4, which keeps the index inside GroupScore. With 2, groups 0 and 1 are taken
    // and group 2 is refused.
    const int32_t groups = std::clamp(groupNum, 1, kGroupCount);
    if (!isServer() || groupIndex < 0 || groupIndex >= groups)
        return false;
    GroupScore[static_cast<size_t>(groupIndex)] += static_cast<float>(points);
    Engine::Log::Info("PearlLevel: " + LevelFlow::Scorer(character) + " banked " + std::to_string(pearls) +
                      " pearls for group " + std::to_string(groupIndex) + ", group score " +
                      std::to_string(static_cast<int32_t>(GroupScore[static_cast<size_t>(groupIndex)])));
    return true;
}

// Ownership is judged in one of two ways. With sender 7, the character's view must be owned by
// actor 7; with a negative sender, the view must be this process's own. A player number without a
// playing character leaves the view null and is refused.
void GameFlowManager_Pearl::AccountPlayerPearl(int32_t playerNr, int32_t groupIndex)
{
    // Inside a received call the sender is known; else the delivery comes from this process's own character.
    const int32_t sender = Corvid::Network::CorvidNetwork::RpcSenderActorNr();
    PlayerManager* roster = Roster();
    PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(playerNr) : nullptr;
    const Corvid::Network::CorvidNetworkView* view = character != nullptr ? character->View() : nullptr;
    // Pearls are delivered by humans only (a bot's view is the server's own too).
    const bool own = view != nullptr && dynamic_cast<Player*>(character) != nullptr &&
                     (sender >= 0 ? view->OwnerActorNr() == sender : view->IsMine());
    // The limit is the fixed four groups, not groupNum, so group 3 passes here even in a level
    // with two groups.
    if (!own || groupIndex < 0 || groupIndex >= kGroupCount)
    {
        ++refusedDeliveries;
        Engine::Log::Warning("AccountPlayerPearl refused: player " + std::to_string(playerNr) + " group " +
                             std::to_string(groupIndex) + " from actor " + std::to_string(sender));
        return;
    }
    const double now = Engine::Time::TimeSinceStartAsDouble();
    // Times are kept per sender, so one busy sender does not silence the warning for another.
    // After a warning at 10.0 s, a delivery at 10.4 s is dropped quietly and one at 11.0 s is
    // written again.
    const auto last = _lastWarning.find(sender);
    if (last != _lastWarning.end() && now - last->second < kWarningInterval)
        return;
    // Stamped only when a warning is written, so a steady stream of deliveries cannot put off the
    // next one for good.
    _lastWarning[sender] = now;
    ++deliveryWarnings;
    Engine::Log::Warning("AccountPlayerPearl");
}

void GameFlowManager_Pearl::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    // These names are the keys used in the level data, such as "groupNum": 2, so they must stay in
    // step with it.
    f.Field("groupNum", groupNum);
    f.Field("pearlGroups", pearlGroups);
    f.Field("cupTemplate", cupTemplate);
    f.Field("scoreEffect", scoreEffect);
}

// ---------------- the grab-target level ----------------

GameFlowManager_GrabTarget* GameFlowManager_GrabTarget::Current()
{
    // Gives null when there is no current flow or when it is of another type.
    return dynamic_cast<GameFlowManager_GrabTarget*>(CorvidGameFlowManager::instance);
}

void GameFlowManager_GrabTarget::Init()
{
    CorvidGameFlowManager::Init();
    grabs = 0;
    // No frame has this number, so the first grab is not mistaken for a stale one.
    _lastGrabFrame = -1;
    // Not limited to the server, so a client that runs Init also puts the target on its first
    // point.
    PlaceTarget(0);
}

void GameFlowManager_GrabTarget::PlaceTarget(int32_t index)
{
    Grabable* grabable = target.Get();
    // A negative index has to be stopped here, because the cast to size_t below would turn it into
    // a huge number.
    if (grabable == nullptr || targetPoints.empty() || index < 0)
        return;
    // The index wraps round: with three points, index 2 is the last point and index 3 is point 0
    // again.
    const Engine::Transform* point = targetPoints[static_cast<size_t>(index) % targetPoints.size()].Get();
    if (point != nullptr)
        grabable->GetTransform()->SetPosition(point->Position());
}

void GameFlowManager_GrabTarget::Grab(PlayerBase& character)
{
    // The count check refuses further grabs between the last one and the next call of Flow, so
    // there are never more than TotalNum winners from grabs. A TotalNum of 0 refuses them all.
    if (!isServer() || State() != GameState::Gaming || grabs >= TotalNum)
        return;
    // The target moved away in this frame: a touch at its old place is stale.
    const int32_t frame = Engine::Time::FrameCount();
    if (frame == _lastGrabFrame)
        return;
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    GameModeController* mode = ModeController();
    if (!record || record->State() != PlayerState::Playing || !record->BasicInfo() || mode == nullptr)
        return;
    // Set only after all checks have passed, so a refused touch does not use up the frame for a
    // valid one.
    _lastGrabFrame = frame;
    ++grabs;
    if (Grabable* grabable = target.Get())
        grabable->OnGrabed(character.GetSceneObject());
    Engine::Log::Info("GrabTargetLevel: " + LevelFlow::Scorer(character) + " grabbed the target, " +
                      std::to_string(grabs) + " of " + std::to_string(TotalNum));
    record->UpdateQuitTime(Engine::Time::UnixTimeMs());
    // Listed at the moment of the grab, which puts the winners in the order they grabbed.
    mode->WinnersInfo.push_back(record->BasicInfo());
    // The count has already gone up, so the first grab sends the target to point 1. The clients
    // get the same number below and place it alike.
    PlaceTarget(grabs);
    const Corvid::Network::CorvidNetworkView* view = character.View();
    ClientRpc("RpcGrabTargetClient", MatchCalls::Args(view != nullptr ? view->ViewID() : 0, grabs));
    if (PlayerManager* roster = Roster())
        roster->OnScenePlayerFinish(character);
}

bool GameFlowManager_GrabTarget::Flow()
{
    if (!isServer())
        return false;
    // Without the check for a positive TotalNum, an unset 0 would end the level on the first call.
    if (TotalNum > 0 && grabs >= TotalNum)
        return true;
    return CorvidGameFlowManager::Flow();
}

void GameFlowManager_GrabTarget::SettlementPlayers()
{
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    if (!isServer() || mode == nullptr || roster == nullptr)
        return;
    const int64_t now = Engine::Time::UnixTimeMs();
    for (PlayerBase* character : std::vector<PlayerBase*>(roster->PlayingPlayerList()))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        // A grabber is already among the winners and no longer Playing, so this check keeps it
        // from being listed as a loser as well.
        if (!record || !record->BasicInfo() || record->State() != PlayerState::Playing)
            continue;
        record->UpdateQuitTime(now);
        mode->LosersInfo.push_back(record->BasicInfo());
    }
}

void GameFlowManager_GrabTarget::RpcGrabTargetClient(int32_t viewId, int32_t pointIndex)
{
    // Comes before the view lookup, so the target moves even when the grabber's view is not known
    // here.
    PlaceTarget(pointIndex);
    Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr)
        return;
    PlayerBase* character = view->GetComponent<PlayerBase>();
    // Only the grabber's own machine gives up control and starts observing; the object is switched
    // off on the others too.
    if (character != nullptr && character->isLocalPlayer())
    {
        character->EnableControl(false);
        StartObserving();
    }
    view->GetSceneObject()->SetActive(false);
}

void GameFlowManager_GrabTarget::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("networkManager", networkManager);
    f.Field("diplayText", diplayText);
    f.Field("hint", hint);
    f.Field("TotalNum", TotalNum);
    f.Field("target", target);
    f.Field("targetPoints", targetPoints);
}

namespace
{
// Returns null when the collider's own object has no PlayerBase, which the trigger handler treats
// as no touch.
PlayerBase* CharacterOf(Engine::Collider& other)
{
    // The character's own body, not its sensors or attack volumes.
    return other.GetSceneObject()->GetComponent<PlayerBase>();
}
} // namespace

void GrabTargetArea::OnTriggerEnter(Engine::Collider& other)
{
    // Looked up on each touch, so the area does nothing while another flow, or none, is current.
    GameFlowManager_GrabTarget* flow = GameFlowManager_GrabTarget::Current();
    PlayerBase* character = flow != nullptr ? CharacterOf(other) : nullptr;
    if (character != nullptr)
        flow->Grab(*character);
}

// Runs again and again while the contact lasts. Grab's checks of frame and player state keep the
// repeats from counting twice.
void GrabTargetArea::OnTriggerStay(Engine::Collider& other)
{
    // A character standing where the target appears grabs it too.
    OnTriggerEnter(other);
}

} // namespace Wobbly
