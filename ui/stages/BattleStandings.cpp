/*
 * Turns what a phone knows at the end of a level into ranked rows and an outcome for its own
 * player or team. StandingsOf tries the result text as an elimination record, then as a team
 * record, and falls back to the race order. The builder chosen appends rows in their final order
 * before Number derives ranks from the positions. FinalStandings rewrites the outcome of finished
 * standings without sorting again.
 */
#include "ui/stages/BattleStandings.h"

#include "framework/text/StringFormat.h"
#include "match/EliminateResultData.h"
#include "match/TeamResistResultData.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace Wobbly
{

// File-local, named so that no neighbour in a unity batch meets them.
namespace StandingOrder
{
using Character = StandingsInput::Character;

std::string NameOr(const std::optional<std::string>& name, const std::string& fallback)
{
    return name && !name->empty() ? *name : fallback;
}

// Where a uid stands among the arrivals; the arrival count when it did not arrive.
size_t ArrivalIndex(const std::vector<Character>& arrivals, uint64_t uid)
{
    // Uid 0 matches nothing, so two unknown participants are not taken for the same one. The size
    // returned on a miss exceeds every real index, so Elimination can sort by the result directly.
    for (size_t i = 0; i < arrivals.size(); ++i)
        if (uid != 0 && arrivals[i].uid == uid)
            return i;
    return arrivals.size();
}

void Number(std::vector<StandingRow>& rows, LevelStandings& standings)
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].rank = static_cast<int32_t>(i) + 1;
        if (rows[i].own)
            standings.ownRank = rows[i].rank;
    }
}

// The race's settlement order: the arrivals in order, then the others from the furthest along.
void Relax(const StandingsInput& input, LevelStandings& standings)
{
    std::vector<StandingRow>& rows = standings.rows;
    for (const Character& c : input.arrivals)
        rows.push_back({0, c.uid, c.name, {}, c.uid != 0 && c.uid == input.ownUid});
    std::vector<Character> rest;
    for (const Character& c : input.characters)
        if (ArrivalIndex(input.arrivals, c.uid) == input.arrivals.size())
            rest.push_back(c);
    // Stable, so equal progress keeps the input order: with one arrival and the others at 40, 75
    // and 40, the 75 takes rank 2 and the two at 40 take 3 and 4.
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Character& a, const Character& b) { return a.progress > b.progress; });
    for (const Character& c : rest)
        rows.push_back({0, c.uid, c.name, {}, c.uid != 0 && c.uid == input.ownUid});
    Number(rows, standings);
    const bool arrived = ArrivalIndex(input.arrivals, input.ownUid) < input.arrivals.size();
    // The server's word outranks the arrival list, which counts only while ownFinish is negative.
    // With neither a word nor an arrival the outcome stays None.
    if (input.ownFinish == 1 || (input.ownFinish < 0 && arrived))
        standings.outcome = ResultOutcome::Qualified;
    else if (input.ownFinish == 0)
        standings.outcome = ResultOutcome::Eliminated;
}

// Those still in first, then those out in this level, then those out earlier; arrivals keep their order
// at the front of their group, the others keep their places of the previous level.
void Elimination(const StandingsInput& input, const EliminateResultData& data, LevelStandings& standings)
{
    struct Entry
    {
        const EliminateData* data;
        int32_t group;
        size_t arrival;
        int32_t previous;
        size_t order;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < data.Data.size(); ++i)
    {
        const EliminateData& e = data.Data[i];
        // States other than 0 and 1, negative ones included, fall into group 2.
        const int32_t group = e.State == 0 ? 0 : (e.State == 1 ? 1 : 2);
        const auto place = input.previousPlaces.find(e.PlayerData.UID);
        const int32_t previous = place != input.previousPlaces.end() ? place->second : INT32_MAX;
        entries.push_back({&e, group, ArrivalIndex(input.arrivals, e.PlayerData.UID), previous, i});
    }
    // With two arrivals a miss gives index 2. Entries written as group, arrival, previous: A
    // 0,1,1; B 0,0,4; C 1,2,3; D 1,2,2 come out as B, A, D, C. The record index settles the
    // remaining ties, because std::sort does not keep equal entries in order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  if (a.group != b.group)
                      return a.group < b.group;
                  if (a.arrival != b.arrival)
                      return a.arrival < b.arrival;
                  if (a.previous != b.previous)
                      return a.previous < b.previous;
                  return a.order < b.order;
              });
    for (const Entry& e : entries)
    {
        StandingRow row;
        row.uid = e.data->PlayerData.UID;
        row.name = NameOr(e.data->PlayerData.NickName, "-");
        row.own = input.ownUid != 0 && e.data->PlayerData.UID == input.ownUid;
        row.state = e.group;
        standings.rows.push_back(std::move(row));
        if (standings.rows.back().own)
            standings.outcome = e.group == 0
                                    ? (data.IsFinal ? ResultOutcome::Winner : ResultOutcome::Qualified)
                                    : (e.group == 1 ? ResultOutcome::Eliminated : ResultOutcome::Out);
    }
    Number(standings.rows, standings);
}

// By total score, highest first; teams of equal total keep their id order.
void Team(const StandingsInput& input, const TeamResistResultData& data, LevelStandings& standings)
{
    std::vector<const TeamResistData*> teams;
    for (const TeamResistData& t : data.Data)
        teams.push_back(&t);
    std::stable_sort(teams.begin(), teams.end(),
                     [](const TeamResistData* a, const TeamResistData* b) { return a->Scores > b->Scores; });
    for (const TeamResistData* t : teams)
    {
        StandingRow row;
        row.name = NameOr(t->TeamName, FrameWork::Format("Team {0}", t->BattleTeamId + 1));
        row.score = FrameWork::Format("{0}", t->Scores);
        row.own = input.ownTeam >= 0 && t->BattleTeamId == input.ownTeam;
        row.team = t->BattleTeamId;
        // The result carries totals only: what the level added is the rise since the last one.
        const auto previous = input.teamTotals.find(t->BattleTeamId);
        // With 80 stored and a new total of 120, before is 80 and added 40; with nothing stored
        // the whole 120 counts as added.
        row.before = previous != input.teamTotals.end() ? previous->second : 0;
        row.added = t->Scores - row.before;
        standings.rows.push_back(std::move(row));
    }
    Number(standings.rows, standings);
    // Equal top totals do not share the win: the team listed first takes rank 1 and the other is
    // Lost. Before the final level the outcome stays None.
    if (data.IsFinal && standings.ownRank > 0)
        standings.outcome = standings.ownRank == 1 ? ResultOutcome::Winner : ResultOutcome::Lost;
}
} // namespace StandingOrder

LevelStandings StandingsOf(const StandingsInput& input)
{
    using namespace StandingOrder;
    LevelStandings standings;
    standings.level = input.level;
    // Text without the quoted key skips the elimination parser; text that has it but fails to
    // parse goes on to the team parser.
    if (input.result.find("\"State\"") != std::string::npos)
        if (std::optional<EliminateResultData> data = EliminateResultData::Parse(input.result))
        {
            standings.kind = ResultKind::Elimination;
            standings.final = data->IsFinal;
            Elimination(input, *data, standings);
            return standings;
        }
    if (!input.result.empty())
        if (std::optional<TeamResistResultData> data = TeamResistResultData::Parse(input.result))
        {
            standings.kind = ResultKind::Team;
            standings.final = data->IsFinal;
            Team(input, *data, standings);
            return standings;
        }
    // Reached with an empty text or one that neither parser accepts. final stays false here;
    // FinalStandings sets it.
    standings.kind = ResultKind::Relax;
    Relax(input, standings);
    return standings;
}

LevelStandings FinalStandings(LevelStandings standings)
{
    standings.final = true;
    switch (standings.kind)
    {
    case ResultKind::Relax:
    case ResultKind::Elimination:
        if (standings.outcome == ResultOutcome::Qualified)
            standings.outcome = ResultOutcome::Winner;
        break;
    case ResultKind::Team:
        // Repeats the rule in Team, which applies it only when the record itself says IsFinal.
        if (standings.ownRank > 0)
            standings.outcome = standings.ownRank == 1 ? ResultOutcome::Winner : ResultOutcome::Lost;
        break;
    }
    return standings;
}

const char* OrdinalSuffix(int32_t rank)
{
    // The last two digits are tested first, because 11 to 13 break the last-digit rule: 112 leaves
    // 12, "th", while 122 leaves 22 and then 2, "nd".
    const int32_t tens = rank % 100;
    if (tens >= 11 && tens <= 13)
        return "th";
    switch (rank % 10)
    {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

} // namespace Wobbly
