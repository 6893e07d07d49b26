/*
 * Turns the state a battle holds at a level's end or at its own end into plain text tables. Both
 * functions read the winner and loser lists of the mode controller; team rows come from the player
 * manager's roster instead. The helpers in the unnamed namespace keep each value to one blank-free
 * column, with "-" for a missing one, so a row can be split at its spaces. Nothing here changes
 * the battle; each call builds a new string from the current lists.
 */
#include "apps/common/LevelResult.h"

#include "framework/text/StringFormat.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"
#include "player/roster/Appraise.h"
#include "player/roster/CompetitionPlayers.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <cctype>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace Wobbly
{
namespace
{
std::string Column(const std::string& text)
{
    // An empty value would leave two blanks in a row and shift the columns after it, so it becomes
    // "-".
    if (text.empty())
        return "-";
    std::string column = text;
    // A name such as "Red Team" becomes "Red_Team", and line breaks are replaced too, so a name
    // cannot split its row. The cast is needed because isspace is undefined for negative char
    // values, which bytes of UTF-8 names can be.
    for (char& c : column)
        if (std::isspace(static_cast<unsigned char>(c)) != 0)
            c = '_';
    return column;
}

std::string Grade(const std::optional<std::string>& name)
{
    if (!name || name->empty())
        return "-";
    static constexpr Appraise kGrades[] = {Appraise::None, Appraise::S, Appraise::A,
                                           Appraise::B,    Appraise::C, Appraise::SS};
    for (const Appraise grade : kGrades)
    {
        // The stored name of the top grade is "SS" while its display text is "S+", so that one is
        // compared by its literal: a stored "SS" matches here and prints as "S+". A name that
        // matches no grade is printed as it stands.
        if (*name == (grade == Appraise::SS ? std::string("SS") : AppraiseEnumExt::ToString(grade)))
            return AppraiseEnumExt::ToString(grade);
    }
    return Column(*name);
}

// A participant counts as gone when its record says disconnected, and also when there is no roster
// or no record for its UID.
bool Left(const PlayerBasicInfo& profile)
{
    const PlayerManager* roster = PlayerManager::Instance();
    std::shared_ptr<PlayerWrapper> record;
    return roster == nullptr || !roster->TryGetWrapperByUid(profile.UID, record) || !record ||
           record->State() == PlayerState::Disconnect;
}
} // namespace

std::string LevelResultTable(const GameFlowController& controller)
{
    const GameModeController& mode = controller.ModeController();
    // Null when the level's flow is not a race; every finish column then stays "-".
    const auto* race = dynamic_cast<const CorvidGameFlowManager_Goal*>(controller.GameFlow());
    const bool elimination = mode.GameMode == GameMode::Elimination;
    std::string table = FrameWork::Format("level result: scene {0} {1} level {2}", mode.SceneId,
                                          Column(mode.CurrentSceneName), controller.RoundCount());
    int32_t rank = 0;
    for (const std::vector<std::shared_ptr<PlayerBasicInfo>>* list : {&mode.WinnersInfo, &mode.LosersInfo})
    {
        const bool winners = list == &mode.WinnersInfo;
        for (const std::shared_ptr<PlayerBasicInfo>& profile : *list)
        {
            // The rank advances before the null check, so an empty entry still uses up its place:
            // winners A, null, B are printed with ranks 1 and 3. Losers continue the winners'
            // count.
            ++rank;
            if (!profile)
                continue;
            // A loser's time is its leaving time when it left.
            std::string finish = "-";
            const std::optional<float> time =
                race != nullptr ? race->ReachGoalDuration(profile->UID) : std::nullopt;
            // Only losers are tested for having left. A winner that disconnected after arriving
            // keeps its time and still reads "won".
            if (time && (winners || !Left(*profile)))
                finish = FrameWork::Format("{0:0.00}", *time);
            const char* out = !elimination ? "-" : (winners ? "in" : "eliminated");
            table += FrameWork::Format("\n  {0} {1} {2} {3} {4} {5} {6}", rank, Column(profile->Name()),
                                       profile->IsAI ? "bot" : "human", finish, Grade(profile->GameAppraise),
                                       winners ? "won" : (Left(*profile) ? "left" : "lost"), out);
        }
    }
    if (mode.GameMode == GameMode::GroupCompetition)
    {
        if (const PlayerManager* roster = PlayerManager::Instance())
        {
            for (const CompetitionPlayers& team : roster->CompetitionPlayers)
                table += FrameWork::Format("\n  team {0} {1} members {2} level score {3} total {4}",
                                           team.TeamData.BattleTeamId, Column(team.TeamData.TeamName.value_or("")),
                                           team.Count(), team.TotalLevelScore(), team.TeamData.Scores);
        }
    }
    return table;
}

std::string FinalStandingsTable(const GameFlowController& controller)
{
    const GameModeController& mode = controller.ModeController();
    std::string table = FrameWork::Format("final standings: {0} levels", controller.LevelsPlayed());
    int32_t rank = 0;
    // The rank grows only when a row is written, so skipped entries leave no gap in this table,
    // unlike in the level table.
    const auto row = [&table, &rank](const std::string& name, bool bot, const std::string& what)
    { table += FrameWork::Format("\n  {0} {1} {2} {3}", ++rank, Column(name), bot ? "bot" : "human", what); };
    switch (mode.GameMode)
    {
    case GameMode::Elimination:
    {
        // The last level's winners, then the eliminated from the last to the first.
        std::set<uint64_t> listed;
        for (const std::shared_ptr<PlayerBasicInfo>& profile : mode.WinnersInfo)
        {
            // The null check must come before the insert, which reads the UID. "winner" needs a
            // list of exactly one; with two or more, each reads "in".
            if (profile && listed.insert(profile->UID).second)
                row(profile->Name(), profile->IsAI, mode.WinnersInfo.size() == 1 ? "winner" : "in");
        }
        for (auto it = mode.EliminationPlayerList.rbegin(); it != mode.EliminationPlayerList.rend(); ++it)
        {
            const std::shared_ptr<PlayerBasicInfo>& profile = *it;
            if (profile && listed.insert(profile->UID).second)
                row(profile->Name(), profile->IsAI,
                    FrameWork::Format("eliminated in level {0}", profile->EnliminationLevelCount));
        }
        // Catches losers of the last level that the elimination list does not hold. They are
        // marked with the number of levels played instead of a count of their own.
        for (const std::shared_ptr<PlayerBasicInfo>& profile : mode.LosersInfo)
        {
            if (profile && listed.insert(profile->UID).second)
                row(profile->Name(), profile->IsAI,
                    FrameWork::Format("eliminated in level {0}", controller.LevelsPlayed()));
        }
        break;
    }
    case GameMode::GroupCompetition:
        if (const PlayerManager* roster = PlayerManager::Instance())
        {
            // Pointers are sorted, so the roster keeps its own order.
            std::vector<const CompetitionPlayers*> teams;
            for (const CompetitionPlayers& team : roster->CompetitionPlayers)
                teams.push_back(&team);
            // Highest score first, and equal scores stay in roster order: scores 5, 9, 5 give the
            // 9, then the first 5, then the second. Tied teams still get different ranks.
            std::stable_sort(teams.begin(), teams.end(), [](const CompetitionPlayers* a, const CompetitionPlayers* b)
                             { return a->TeamData.Scores > b->TeamData.Scores; });
            for (const CompetitionPlayers* team : teams)
                table += FrameWork::Format("\n  {0} team {1} {2} score {3} members {4}", ++rank,
                                           team->TeamData.BattleTeamId, Column(team->TeamData.TeamName.value_or("")),
                                           team->TeamData.Scores, team->Count());
        }
        break;
    case GameMode::Relax:
        for (const std::vector<std::shared_ptr<PlayerBasicInfo>>* list : {&mode.WinnersInfo, &mode.LosersInfo})
        {
            for (const std::shared_ptr<PlayerBasicInfo>& profile : *list)
            {
                if (profile)
                    row(profile->Name(), profile->IsAI, list == &mode.WinnersInfo ? "won" : "lost");
            }
        }
        break;
    }
    return table;
}

} // namespace Wobbly
