#pragma once
// One competition group of a team battle: its members (roster records) and its result record. The
// roster forms the groups; the team rules give them battle group ids and level scores.
#include "framework/config/JsonReader.h"
#include "player/roster/TeammateData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Wobbly
{

class PlayerWrapper;

struct TeamResistData
{
    std::optional<std::string> TeamName;
    int32_t BattleTeamId = 0;
    int32_t BattleGroupId = 0;
    std::vector<TeammateData> TeammateList;
    // The team score over the levels.
    int32_t Scores = 0;
    int32_t SequentWins = 0;
    bool IsMaster = false;
    int32_t LevelScores = 0;
    // Winner of the last scored level.
    bool IsWinner = false;

    void UpdateSequentWins(bool isWinner);

    nlohmann::ordered_json ToJson() const;
    void Fields(FrameWork::JsonReader& r);
};

class CompetitionPlayers
{
public:
    static constexpr std::array<const char*, 4> _gameAppraise{"S", "A", "B", "C"};

    int32_t Count() const { return static_cast<int32_t>(Players.size()); }
    // Appends the member and its team-mate snapshot.
    void Add(const std::shared_ptr<PlayerWrapper>& wrapper);
    void AddRange(const std::vector<std::shared_ptr<PlayerWrapper>>& wrappers);
    // The group's id and every member's.
    void SetBattleTeamId(int32_t id);
    void SetBattleGroupId(int32_t id);
    // Adds a level's score and streak; the member with the highest final score becomes the best player.
    void SetScore(bool isWinner, int32_t score);
    // Negative when this group has the higher team score (sorts first), 0 for equal scores.
    int CompareTo(const CompetitionPlayers& other) const;
    // The team leader's nick name, else that of the member with the highest rank score.
    void SetTeamName();
    // The sum of the members' level scores.
    int64_t TotalLevelScore() const;
    // Every member whose character has that player number.
    void RemovePlayer(int32_t nr);
    void SetTeamRank(uint32_t rank);

    std::vector<std::shared_ptr<PlayerWrapper>> Players;
    TeamResistData TeamData;
};

} // namespace Wobbly
