/*
 * Keeps the list of characters still in the bumper arena and turns falls and departures into
 * ranks, team points and a decided level. The start of play fills the list from the team records
 * and gives a team one point per listed member. From then on a fall or a departure shrinks list
 * and points together and runs the finish test. A decision sorts the profiles into winners and
 * losers, rates the survivors and raises NoNeedToExecute, which keeps later falls and the end
 * settlement from deciding again. A level that ends undecided goes through the same Decide, with
 * the winners taken from the points.
 */
#include "modes/team/CorvidGameFlowManager_TeamBump.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/modes/bump/BumpperGenerator.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "modes/race/BumpServices.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/room/model/Player.h"
#include "player/roster/PlayerAppraises.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{

bool CorvidGameFlowManager_TeamBump::IsRemaining(const PlayerBase& character) const
{
    // Compares addresses, so an emptied reference in the list matches no character.
    return std::any_of(_playerRemain.begin(), _playerRemain.end(),
                       [&character](const Engine::Ref<PlayerBase>& r) { return r.Get() == &character; });
}

std::optional<int32_t> CorvidGameFlowManager_TeamBump::RecordedRank(uint64_t uid) const
{
    const auto found = rankList.find(uid);
    if (found == rankList.end())
        return std::nullopt;
    return found->second;
}

bool CorvidGameFlowManager_TeamBump::RemoveRemaining(const PlayerBase& character)
{
    const auto at =
        std::find_if(_playerRemain.begin(), _playerRemain.end(),
                     [&character](const Engine::Ref<PlayerBase>& r) { return r.Get() == &character; });
    if (at == _playerRemain.end())
        return false;
    _playerRemain.erase(at);
    return true;
}

// ---------------- start of play ----------------

void CorvidGameFlowManager_TeamBump::DoGameStart()
{
    CorvidGameFlowManager_Team::DoGameStart();
    if (_bumpperGenerator.Get() == nullptr)
        Engine::Log::Error("team bump level: no bull generator; only falls end the level");
    PlayerManager* roster = Roster();
    BumpArena::Start(_bumpperGenerator.Get(),
                     roster != nullptr ? roster->PlayingPlayerList() : std::vector<PlayerBase*>());
    // A second start would otherwise list the same characters twice.
    _playerRemain.clear();
    for (int32_t g = 0; g < GROUP_NUM; ++g)
    {
        int32_t members = 0;
        for (const Engine::Ref<PlayerBase>& member : teamInfos[static_cast<size_t>(g)].teamPlayerList)
        {
            if (member.Get() == nullptr)
                continue;
            _playerRemain.push_back(member);
            ++members;
        }
        // The whole team is added in one call, so a team of two sends a single change of +2, and a
        // group without members sends none.
        if (members > 0)
            AddGroupPoint(members, g);
    }
}

// ---------------- falls, departures and the finish ----------------

void CorvidGameFlowManager_TeamBump::RateRank(PlayerBase& character, int32_t rank, int32_t recorded)
{
    // The two numbers serve different ends: rank is graded, recorded is what the result text
    // shows. They are equal for a fall and differ for a survivor.
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    const std::shared_ptr<PlayerBasicInfo> profile = record ? record->BasicInfo() : nullptr;
    if (!profile)
        return;
    const GameFlowController* controller = Controller();
    const auto step = static_cast<size_t>(controller != nullptr ? controller->GetMultiLevelSteps() : 0);
    // A step beyond the array loses only its grade; the rank below is still recorded. Without a
    // controller the step is 0.
    if (step < profile->GameAppraises.size())
        profile->GameAppraises[step] =
            RankLevelAppraises::GetAppraise(rank, Corvid::Network::SceneManagerHelper::ActiveSceneName());
    rankList[profile->UID] = recorded;
    RefreshGameAppraise(*profile);
}

void CorvidGameFlowManager_TeamBump::PlayerEnterSavePoint(PlayerBase& character)
{
    // A character that already fell is no longer listed, so reaching a save point again costs its
    // team no second point.
    if (!isServer() || NoNeedToExecute || !IsGaming() || !IsRemaining(character))
        return;
    // Read before the removal, so the count includes the one falling: the first fall among eight
    // ranks 8, the next 7.
    const auto rank = static_cast<int32_t>(_playerRemain.size());
    RateRank(character, rank, rank);
    AddGroupPoint(-1, GetPlayerTeamIndex(character));
    RemoveRemaining(character);
    TryFinish();
}

void CorvidGameFlowManager_TeamBump::PlayerLeftRoomServer(Corvid::Network::Player* player)
{
    CorvidGameFlowManager_Team::PlayerLeftRoomServer(player);
    PlayerManager* roster = Roster();
    if (!isServer() || player == nullptr || roster == nullptr)
        return;
    PlayerBase* character = roster->GetPlayingPlayer(player->ActorNumber());
    // Someone who fell earlier and leaves now is already off the list, so the point is not taken
    // twice.
    if (character == nullptr || !RemoveRemaining(*character))
        return;
    // The arena's points count who is still in it.
    AddGroupPoint(-1, GetPlayerTeamIndex(*character));
    // The last contenders leaving decide the level as a fall would.
    if (!NoNeedToExecute && IsGaming())
        TryFinish();
}

bool CorvidGameFlowManager_TeamBump::TryFinish()
{
    // A team enters once however many members it has left: three of one team and one of another
    // give two entries.
    std::vector<int32_t> teams;
    for (const Engine::Ref<PlayerBase>& remaining : _playerRemain)
    {
        const PlayerBase* character = remaining.Get();
        const int32_t team = character != nullptr ? GetPlayerTeamIndex(*character) : -1;
        if (std::find(teams.begin(), teams.end(), team) == teams.end())
            teams.push_back(team);
    }
    const GameModeController* mode = ModeController();
    if (mode != nullptr && mode->GameMode == GameMode::Elimination)
    {
        // The clamp keeps a negative setting from becoming a huge unsigned count, which would
        // decide the level at the first test. With two qualifying places, three teams play on and
        // two finish.
        if (teams.size() > static_cast<size_t>(std::max(winnerTeamCountInEliminateMode, 0)))
            return false;
    }
    else
    {
        if (teams.size() > 1)
            return false;
        // An empty arena has no winning team, hence -1.
        _winnerIndex = teams.empty() ? -1 : teams.front();
    }
    // Settled before the delay starts, so falls during the wait find the level decided and change
    // nothing.
    Decide(teams);
    StartRoutine(GameOverAfterDelay());
    return true;
}

void CorvidGameFlowManager_TeamBump::Decide(const std::vector<int32_t>& winningTeams)
{
    GameModeController* mode = ModeController();
    if (mode != nullptr)
    {
        const int64_t now = Engine::Time::UnixTimeMs();
        for (const TeamMember& member : TeamMemberDic)
        {
            if (!member.profile)
                continue;
            // A member who fell still wins with the team, while one who left loses even if the
            // team wins.
            const bool win = !HasLeft(member) && std::find(winningTeams.begin(), winningTeams.end(),
                                                           member.info.teamIndex) != winningTeams.end();
            member.profile->QuitTime = now;
            (win ? mode->WinnersInfo : mode->LosersInfo).push_back(member.profile);
        }
    }
    // Survivors are graded as rank 1 but record how many remain: three survivors each record 3.
    const auto remaining = static_cast<int32_t>(_playerRemain.size());
    for (const Engine::Ref<PlayerBase>& survivor : _playerRemain)
        if (PlayerBase* character = survivor.Get())
            RateRank(*character, 1, remaining);
    NoNeedToExecute = true;
}

Engine::Routine CorvidGameFlowManager_TeamBump::GameOverAfterDelay()
{
    co_await Engine::WaitForSeconds(kGameOverDelay);
    // Flow() returns this flag, so it reports false until the wait is over.
    _isGameOver = true;
}

void CorvidGameFlowManager_TeamBump::SettlementPlayers()
{
    // The deciding fall has already filled the winner and loser lists; a second pass would add the
    // same profiles again.
    if (NoNeedToExecute)
        return;
    // Ended undecided (the last wave): the teams still in the arena rank by their points.
    std::vector<int32_t> order;
    for (const int32_t team : TeamsByPoints())
        if (TeamPoints(team) > 0)
            order.push_back(team);
    const GameModeController* mode = ModeController();
    const size_t winners = mode != nullptr && mode->GameMode == GameMode::Elimination
                               ? static_cast<size_t>(std::max(winnerTeamCountInEliminateMode, 0))
                               : 1;
    // Cuts the list but never lengthens it, since resizing upward would append zeros and so name
    // team 0 a winner.
    order.resize(std::min(order.size(), winners));
    if (order.size() == 1)
        _winnerIndex = order.front();
    Decide(order);
}

// ---------------- results, waves and the level end ----------------

std::optional<std::string>
CorvidGameFlowManager_TeamBump::GetPlayerRelateResultStr(const PlayerBasicInfo& profile)
{
    if (const std::optional<int32_t> rank = RecordedRank(profile.UID))
        return std::to_string(*rank);
    // Without a recorded rank the profile is placed just behind those still in the arena: two
    // remaining give "3".
    return std::to_string(_playerRemain.size() + 1);
}

void CorvidGameFlowManager_TeamBump::OnWaveEnd(int32_t wave)
{
    PlayerManager* roster = Roster();
    if (isServer() && roster != nullptr)
        BumpArena::AwardWaveMedal(wave, roster->PlayingPlayerList());
}

void CorvidGameFlowManager_TeamBump::DoGameOver()
{
    if (PlayerManager* roster = Roster())
        BumpArena::AwardEndMedals(roster->PlayingPlayerList());
    CorvidGameFlowManager_Team::DoGameOver();
}

void CorvidGameFlowManager_TeamBump::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager_Team::Fields(f);
    f.Field("_bumpperGenerator", _bumpperGenerator);
}

} // namespace Wobbly
