/*
 * Checks a battle's configuration before play and answers with one line of text or with nothing.
 * BattleConfigurationProblem takes the configuration's own settings problem first, then walks the
 * levels that LevelsOf gathers for the game mode and returns at the first one that fails.
 * BotFillShortfall is separate arithmetic on places and bots. The gathered levels point into the
 * configuration passed in, so they serve only within the call.
 */
#include "apps/common/BattleConfiguration.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "framework/config/AppConfigModel.h"
#include "framework/tables/ConfigManager.h"

#include <algorithm>
#include <vector>

namespace Wobbly
{
namespace
{
struct NamedLevel
{
    std::string where;
    const ModeLevelConfig* level = nullptr;
};

std::vector<NamedLevel> LevelsOf(const AppConfigModel& config)
{
    std::vector<NamedLevel> levels;
    const auto add = [&levels](const std::string& where, const auto& list)
    {
        // The reference matters: a copied element would be gone after its turn and leave the
        // stored pointer dangling.
        for (const auto& level : list)
            levels.push_back({where, &level});
    };
    switch (config.gameMode)
    {
    case GameMode::Elimination:
        // Without an elimination section the list stays empty, and the caller's loop has nothing
        // to check.
        if (config.eliminationConfig)
        {
            add("eliminationConfig bucket A", config.eliminationConfig->bucketALevels);
            add("eliminationConfig bucket B", config.eliminationConfig->bucketBLevels);
            add("eliminationConfig bucket C", config.eliminationConfig->bucketCLevels);
            add("eliminationConfig bucket D", config.eliminationConfig->bucketDLevels);
        }
        break;
    case GameMode::GroupCompetition:
        add("competitionConfig", config.competitionConfig.competitionLevels);
        break;
    case GameMode::Relax:
        break;
    }
    return levels;
}

bool KnownLevelId(const AppConfigModel& config, uint16_t id)
{
    if (ConfigManager::GetRelaxLevel(id) != nullptr || ConfigManager::GetCompetitionLevel(id) != nullptr)
        return true;
    // The second source of ids: a relax level listed in the configuration itself counts even when
    // neither table has it.
    const std::vector<RelaxLevel>& relax = config.relaxConfig.relaxLevels;
    return std::any_of(relax.begin(), relax.end(), [id](const RelaxLevel& level) { return level.levelId == id; });
}
} // namespace

std::optional<std::string> BattleConfigurationProblem(const AppConfigModel& config)
{
    if (std::optional<std::string> problem = config.ModeSettingsProblem())
        return problem;
    for (const NamedLevel& entry : LevelsOf(config))
    {
        const std::string name =
            entry.where + " level " + std::to_string(entry.level->LevelId()) + " " + entry.level->SceneName();
        // The scene is tested before the id, so a level that fails both is reported for its scene.
        if (!Engine::AssetStore::Main().Exists(Engine::SceneLoader::AddressOf(entry.level->SceneName())))
            return name + ": the content has no such scene";
        if (!KnownLevelId(config, entry.level->LevelId()))
            return name + ": no level table and no relaxLevels entry has the id " +
                   std::to_string(entry.level->LevelId());
    }
    return std::nullopt;
}

std::optional<std::string> BotFillShortfall(const AppConfigModel& config)
{
    if (config.matchMakingConfig.enableMatchMaking)
        return std::nullopt;
    // Both start at 0, so a mode that neither branch below handles ends as no shortfall.
    int32_t places = 0;
    int32_t bots = 0;
    const char* section = "";
    if (config.gameMode == GameMode::Elimination && config.eliminationConfig &&
        config.eliminationConfig->bucketARange)
    {
        places = config.eliminationConfig->bucketARange->upperBound;
        // With autoAddAI off, aiNum counts for nothing.
        bots = config.eliminationConfig->autoAddAI ? config.eliminationConfig->aiNum : 0;
        section = "eliminationConfig";
    }
    else if (config.gameMode == GameMode::GroupCompetition)
    {
        places = config.competitionConfig.playerNum;
        bots = config.competitionConfig.autoAddAI ? config.competitionConfig.aiNum : 0;
        section = "competitionConfig";
    }
    // With 6 places and 4 bots the line asks for the other 2; with 6 bots or more there is no
    // line.
    if (bots >= places)
        return std::nullopt;
    return std::string(section) + ": bots take at most " + std::to_string(bots) + " of the " +
           std::to_string(places) + " places (autoAddAI, aiNum); the battle starts once phones take the other " +
           std::to_string(places - bots);
}

} // namespace Wobbly
