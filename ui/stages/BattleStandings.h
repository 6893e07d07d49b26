#pragma once
// The standings a phone shows after a level and after the battle, made from what it received: the
// level result text of "RpcLevelOverClient" (the elimination states of every participant, or the
// teams' scores; empty in a relax battle), the arrivals it was told of in order and, for a relax race,
// how far along the course the others had come. The result text arrives from the network: a text that
// is not a result record reads as a relax level.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Wobbly
{

enum class ResultKind
{
    Relax,
    Elimination,
    Team,
};

enum class ResultOutcome
{
    None,
    Qualified,
    Eliminated,
    // Eliminated in an earlier level.
    Out,
    Winner,
    Lost,
};

struct StandingRow
{
    int32_t rank = 0;
    // The participant's uid (0 for a team or when unknown).
    uint64_t uid = 0;
    std::string name;
    // Points (teams), empty otherwise.
    std::string score;
    bool own = false;
    // Elimination: 0 in the battle, 1 out in this level, 2 out earlier; -1 elsewhere.
    int32_t state = -1;
    // Team: the team's id, its total before the level and what the level added to it; -1 and 0
    // elsewhere.
    int32_t team = -1;
    int32_t before = 0;
    int32_t added = 0;
};

struct LevelStandings
{
    ResultKind kind = ResultKind::Relax;
    // The levels of the battle so far, this one included.
    int32_t level = 0;
    // The last level of the battle (the standings of the game over).
    bool final = false;
    // The phone's own place (its team's in a team battle); 0 when it is not among the rows.
    int32_t ownRank = 0;
    ResultOutcome outcome = ResultOutcome::None;
    // In rank order.
    std::vector<StandingRow> rows;
};

struct StandingsInput
{
    struct Character
    {
        uint64_t uid = 0;
        std::string name;
        // How far along the course (its z): the race's order of those who did not arrive.
        float progress = 0.0f;
    };

    std::string result;
    int32_t level = 0;
    // In the order the phone heard of them.
    std::vector<Character> arrivals;
    // Every character at the level's end, arrived or not.
    std::vector<Character> characters;
    uint64_t ownUid = 0;
    int32_t ownTeam = -1;
    // The server's word on the own finish: 1 qualified, 0 not, -1 none came.
    int32_t ownFinish = -1;
    // Team battles: each team's total at the previous level's end, by team id (none before the first).
    std::map<int32_t, int32_t> teamTotals;
    // Elimination battles: each participant's place at the previous level's end, by uid, which keeps
    // the order of those out before this level.
    std::map<uint64_t, int32_t> previousPlaces;
};

// The standings of one level.
LevelStandings StandingsOf(const StandingsInput& input);
// The same standings as the battle's final ones: qualified becomes winner, and a team battle's first
// team wins.
LevelStandings FinalStandings(LevelStandings standings);
// "st", "nd", "rd" or "th" for a place (11th, 12th and 13th included).
const char* OrdinalSuffix(int32_t rank);

} // namespace Wobbly
