/*
 * Keeps one competition group: its members and the team record that goes with them. Ids are
 * written to the record and to every member, so the two agree as long as changes go through these
 * setters. SetScore, and SetTeamName when no named leader is found, re-sort the member list, while
 * the teammate entries stay in the order they were added. An index into one list therefore need
 * not match the other.
 */
#include "player/roster/CompetitionPlayers.h"

#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{

void TeamResistData::UpdateSequentWins(bool isWinner)
{
    IsWinner = isWinner;
    // A win takes a streak of 1 to 2; a loss puts it back to 0.
    SequentWins = isWinner ? SequentWins + 1 : 0;
}

nlohmann::ordered_json TeamResistData::ToJson() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // A name that was never set is written as null, which differs from the empty name of a group
    // without members.
    j["TeamName"] = TeamName ? nlohmann::ordered_json(*TeamName) : nlohmann::ordered_json(nullptr);
    j["BattleTeamId"] = BattleTeamId;
    j["BattleGroupId"] = BattleGroupId;
    nlohmann::ordered_json mates = nlohmann::ordered_json::array();
    for (const TeammateData& mate : TeammateList)
        mates.push_back(mate.ToJson());
    j["TeammateList"] = std::move(mates);
    j["Scores"] = Scores;
    j["SequentWins"] = SequentWins;
    j["IsMaster"] = IsMaster;
    j["LevelScores"] = LevelScores;
    j["IsWinner"] = IsWinner;
    return j;
}

// The names must match those in ToJson, or a written record would not read back in full.
void TeamResistData::Fields(FrameWork::JsonReader& r)
{
    r.Field("TeamName", TeamName);
    r.Field("BattleTeamId", BattleTeamId);
    r.Field("BattleGroupId", BattleGroupId);
    r.Field("TeammateList", TeammateList);
    r.Field("Scores", Scores);
    r.Field("SequentWins", SequentWins);
    r.Field("IsMaster", IsMaster);
    r.Field("LevelScores", LevelScores);
    r.Field("IsWinner", IsWinner);
}

void CompetitionPlayers::Add(const std::shared_ptr<PlayerWrapper>& wrapper)
{
    if (!wrapper)
        return;
    Players.push_back(wrapper);
    // Builds the teammate entry from the wrapper as it is now, so the profile should be filled in
    // before the member is added.
    TeamData.TeammateList.emplace_back(*wrapper);
}

void CompetitionPlayers::AddRange(const std::vector<std::shared_ptr<PlayerWrapper>>& wrappers)
{
    for (const std::shared_ptr<PlayerWrapper>& wrapper : wrappers)
        Add(wrapper);
}

void CompetitionPlayers::SetBattleTeamId(int32_t id)
{
    TeamData.BattleTeamId = id;
    for (const std::shared_ptr<PlayerWrapper>& member : Players)
        member->SetBattleTeamId(id);
}

void CompetitionPlayers::SetBattleGroupId(int32_t id)
{
    TeamData.BattleGroupId = id;
    for (const std::shared_ptr<PlayerWrapper>& member : Players)
        member->SetBattleGroupId(id);
}

void CompetitionPlayers::SetScore(bool isWinner, int32_t score)
{
    TeamData.UpdateSequentWins(isWinner);
    TeamData.Scores += score;
    // The record is updated before this return, so a group without members still earns its score
    // and streak.
    if (Players.empty())
        return;
    // With equal final scores the member listed earlier stays ahead and gets the flag below.
    std::stable_sort(Players.begin(), Players.end(),
                     [](const std::shared_ptr<PlayerWrapper>& a, const std::shared_ptr<PlayerWrapper>& b)
                     { return a->FinalScore() > b->FinalScore(); });
    for (size_t i = 0; i < Players.size(); ++i)
    {
        // Writes false for the rest too, which clears the flag left from an earlier level.
        if (const std::shared_ptr<PlayerBasicInfo>& profile = Players[i]->BasicInfo())
            profile->IsMvpOrSvp = i == 0;
    }
}

// Negative means this group sorts first, so the higher score leads. Two comparisons are used
// because a difference of extreme scores would overflow.
int CompetitionPlayers::CompareTo(const CompetitionPlayers& other) const
{
    if (TeamData.Scores > other.TeamData.Scores)
        return -1;
    return TeamData.Scores < other.TeamData.Scores ? 1 : 0;
}

void CompetitionPlayers::SetTeamName()
{
    for (const std::shared_ptr<PlayerWrapper>& member : Players)
    {
        const std::shared_ptr<PlayerBasicInfo>& profile = member->BasicInfo();
        if (profile && profile->IsTeamLeader)
        {
            if (!profile->Name().empty())
            {
                TeamData.TeamName = profile->Name();
                return;
            }
            // Only the first leader found counts; when its name is empty, the search ends and the
            // fallback below applies.
            break;
        }
    }
    // Reorders the real member list, not a copy. A member without a profile counts as DanScore 0,
    // and ties keep their order.
    std::stable_sort(Players.begin(), Players.end(),
                     [](const std::shared_ptr<PlayerWrapper>& a, const std::shared_ptr<PlayerWrapper>& b)
                     {
                         const uint32_t left = a->BasicInfo() ? a->BasicInfo()->DanScore : 0;
                         const uint32_t right = b->BasicInfo() ? b->BasicInfo()->DanScore : 0;
                         return left > right;
                     });
    TeamData.TeamName = Players.empty() ? std::string() : Players.front()->NickName();
}

// Summed in 64 bits, so members with large scores do not overflow the total.
int64_t CompetitionPlayers::TotalLevelScore() const
{
    int64_t total = 0;
    for (const std::shared_ptr<PlayerWrapper>& member : Players)
        total += member->InnerScore();
    return total;
}

void CompetitionPlayers::RemovePlayer(int32_t nr)
{
    // Runs from the back, so an erase shifts only members already visited. Every member with that
    // number is removed, and the teammate list is left as it is.
    for (size_t i = Players.size(); i-- > 0;)
    {
        const PlayerBase* character = Players[i]->InnerPlayer();
        // A member without a character has no number to match and stays in the group.
        if (character != nullptr && character->GetPlayerNr() == nr)
            Players.erase(Players.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CompetitionPlayers::SetTeamRank(uint32_t rank)
{
    for (const std::shared_ptr<PlayerWrapper>& member : Players)
    {
        // The rank is stored on the members' profiles, so a member without one is skipped.
        if (const std::shared_ptr<PlayerBasicInfo>& profile = member->BasicInfo())
            profile->GroupRank = rank;
    }
}

} // namespace Wobbly
