/*
 * Assigns battle groups and hands out level scores for each kind of team level. Each SetGroupID
 * sorts the shared list by team score and numbers the groups by position; each SetScore sorts it
 * by level score and pays the table entry for the position. Because both reorder the caller's
 * list, an index taken before a call may name another group afterwards. The points paid by
 * SetScore add to the team scores, which the next SetGroupID sorts by.
 */
#include "player/roster/BattleGroup.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Wobbly
{
namespace
{
const char* TypeName(GroupType type)
{
    switch (type)
    {
    case GroupType::Four:
        return "Four";
    case GroupType::Binary:
        return "Binary";
    case GroupType::UnBalance:
        return "UnBalance";
    case GroupType::ErrorType:
        break;
    }
    return "ErrorType";
}
} // namespace

BattleGroup::BattleGroup(std::vector<Wobbly::CompetitionPlayers>& competitionPlayers,
                         std::vector<Framework::Controller::ScoreConfig> scoreTables)
    : CompetitionPlayers(competitionPlayers), _scoreTables(std::move(scoreTables))
{
}

void BattleGroup::SortByLevelScore()
{
    std::stable_sort(CompetitionPlayers.begin(), CompetitionPlayers.end(),
                     [](const Wobbly::CompetitionPlayers& a, const Wobbly::CompetitionPlayers& b)
                     { return a.TotalLevelScore() > b.TotalLevelScore(); });
}

void BattleGroup::SortByTeamScore()
{
    // CompareTo is negative when a has the higher score, so this order is descending.
    std::stable_sort(CompetitionPlayers.begin(), CompetitionPlayers.end(),
                     [](const Wobbly::CompetitionPlayers& a, const Wobbly::CompetitionPlayers& b)
                     { return a.CompareTo(b) < 0; });
}

const Framework::Controller::ScoreConfig* BattleGroup::ScoreTable(GroupType type, size_t nth) const
{
    for (const Framework::Controller::ScoreConfig& table : _scoreTables)
    {
        // nth counts down only on tables of the wanted type, because && skips the decrement for
        // others. With tables Four, UnBalance, UnBalance and nth 1, the third is returned.
        if (table.GroupType == type && nth-- == 0)
            return &table;
    }
    return nullptr;
}

int32_t BattleGroup::ScoreAt(const Framework::Controller::ScoreConfig* table, GroupType type,
                             size_t position) const
{
    if (table != nullptr && position < table->Scores.size())
        return table->Scores[position];
    Engine::Log::Error(std::string("team scores: the ") + TypeName(type) + " score table has no entry " +
                       std::to_string(position) + "; the group scores 0");
    return 0;
}

void FourGroup::SetGroupID(GroupType)
{
    SortByTeamScore();
    // Six groups get the ids 0, 1, 2, 3, 0, 1 from the highest team score down.
    for (size_t i = 0; i < CompetitionPlayers.size(); ++i)
        CompetitionPlayers[i].SetBattleGroupId(static_cast<int32_t>(i % 4));
}

void FourGroup::SetScore()
{
    SortByLevelScore();
    const Framework::Controller::ScoreConfig* table = ScoreTable(GroupType::Four);
    // Paying a group changes its team score but not its level score, so the sorted order stays
    // valid through the loop.
    for (size_t i = 0; i < CompetitionPlayers.size(); ++i)
        CompetitionPlayers[i].SetScore(i == 0, ScoreAt(table, GroupType::Four, i));
}

void BinaryGroup::SetGroupID(GroupType)
{
    SortByTeamScore();
    // The side whose team scores lead: the first id seen, until another one's sum is strictly greater.
    std::vector<std::pair<int32_t, int64_t>> sums;
    // Finds the running sum of a side, starting it at 0 for a new id. The reference is good only
    // until another new id grows the vector, so the caller copies the value.
    const auto sumOf = [&sums](int32_t id) -> int64_t&
    {
        for (auto& entry : sums)
        {
            if (entry.first == id)
                return entry.second;
        }
        return sums.emplace_back(id, 0).second;
    };
    bool led = false;
    int32_t leader = 0;
    // Groups are visited from the highest team score down. For 50 (side 1), 40 (side 0), 30 (side
    // 0), 10 (side 1), side 0 takes the lead at 70 against 50 and keeps it against 60.
    for (const Wobbly::CompetitionPlayers& group : CompetitionPlayers)
    {
        const int32_t id = group.TeamData.BattleGroupId;
        const int64_t sum = sumOf(id) += group.TeamData.Scores;
        if (!led)
        {
            led = true;
            leader = id;
        }
        else if (id != leader && sum > sumOf(leader))
        {
            leader = id;
        }
    }
    for (size_t i = 0; i < CompetitionPlayers.size(); ++i)
    {
        Wobbly::CompetitionPlayers& group = CompetitionPlayers[i];
        // Must come before SetBattleGroupId: the leader is one of the old ids, which the next call
        // overwrites.
        group.TeamData.IsMaster = group.TeamData.BattleGroupId == leader;
        // Positions 0, 1, 2, 3 give 1/2, 2/2, 3/2, 1/2 in integer division, so 0, 1, 1, 0.
        group.SetBattleGroupId(static_cast<int32_t>((i % 3 + 1) / 2));
    }
}

void BinaryGroup::SetScore()
{
    SortByLevelScore();
    const Framework::Controller::ScoreConfig* table = ScoreTable(GroupType::Binary);
    for (size_t i = 0; i < CompetitionPlayers.size(); ++i)
        CompetitionPlayers[i].SetScore(i < 2, ScoreAt(table, GroupType::Binary, i));
}

void UnBalanceGroup::SetGroupID(GroupType)
{
    // One streak of two or more wins anywhere in the list switches the split. The group that gets
    // id 1 is then the one with the highest team score.
    const bool streak =
        std::any_of(CompetitionPlayers.begin(), CompetitionPlayers.end(),
                    [](const Wobbly::CompetitionPlayers& group) { return group.TeamData.SequentWins > 1; });
    SortByTeamScore();
    for (size_t i = 0; i < CompetitionPlayers.size(); ++i)
    {
        // Without a streak, positions 0 to 2 get id 0, positions 3 to 5 get id 1, and so on.
        const int32_t id = streak ? (i == 0 ? 1 : 0) : static_cast<int32_t>(i / 3);
        CompetitionPlayers[i].SetBattleGroupId(id);
    }
}

void UnBalanceGroup::SetScore()
{
    SortByLevelScore();
    if (CompetitionPlayers.empty())
        return;
    // The side of the group with the top level score is the reference; front() needs the empty
    // check above.
    const int32_t first = CompetitionPlayers.front().TeamData.BattleGroupId;
    int32_t sameSide = 0;
    int64_t difference = 0;
    for (const Wobbly::CompetitionPlayers& group : CompetitionPlayers)
    {
        const bool same = group.TeamData.BattleGroupId == first;
        sameSide += same ? 1 : 0;
        difference += same ? group.TotalLevelScore() : -group.TotalLevelScore();
    }
    // difference is the reference side's total minus everyone else's. Level scores 30 against 10,
    // 10, 5 give +5 for a lone group, so case A; 20 against the same gives -5, so the other case.
    // A difference of 0 is case A for either side size.
    const bool caseA = (sameSide == 1 && difference >= 0) || (sameSide >= 2 && difference <= 0);
    const Framework::Controller::ScoreConfig* table = ScoreTable(GroupType::UnBalance, caseA ? 0 : 1);
    // Winners are counted by sorted position and not by side: the first one in case A, the first
    // three otherwise.
    const size_t winners = caseA ? 1 : 3;
    for (size_t j = 0; j < CompetitionPlayers.size(); ++j)
        CompetitionPlayers[j].SetScore(j < winners, ScoreAt(table, GroupType::UnBalance, j));
}

} // namespace Wobbly
