#include "framework/config/AppConfigModel.h"

#include "engine/services/Random.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace Wobbly
{

RelaxConfig::RelaxConfig()
{
    for (uint16_t n = 1; n <= 5; ++n)
        relaxLevels.emplace_back(n, "level_" + std::to_string(n) + "_art", 4, 1, false);
}

void RelaxConfig::Fields(FrameWork::JsonReader& r)
{
    r.Field("useFixLevel", useFixLevel);
    r.Field("fixLevel", fixLevel);
    r.Field("autoAddAI", autoAddAI);
    r.Field("aiNum", aiNum);
    r.Field("relaxLevels", relaxLevels);
    r.Field("newGuideLevel", newGuideLevel);
}

void EliminationConfig::Fields(FrameWork::JsonReader& r)
{
    r.Field("levelSwitchWaiting", levelSwitchWaiting);
    r.Field("waitingTimePerPlayer", waitingTimePerPlayer);
    r.Field("autoAddAI", autoAddAI);
    r.Field("aiNum", aiNum);
    r.Field("bucketARange", bucketARange);
    r.Field("bucketALevels", bucketALevels);
    r.Field("bucketBRange", bucketBRange);
    r.Field("bucketBLevels", bucketBLevels);
    r.Field("bucketCRange", bucketCRange);
    r.Field("bucketCLevels", bucketCLevels);
    r.Field("bucketDRange", bucketDRange);
    r.Field("bucketDLevels", bucketDLevels);
}

CompetitionRandomList::CompetitionRandomList() : Cmpt1{4, 5}, Cmpt2{4, 5}, Cmpt3{4}, Cmpt4{5}
{
    _result.reserve(4);
}

const std::vector<uint16_t>& CompetitionRandomList::Random()
{
    _result.clear();
    for (const auto* list : {&Cmpt1, &Cmpt2, &Cmpt3, &Cmpt4})
        _result.push_back(GetRandomValue(*list, _result));
    return _result;
}

uint16_t CompetitionRandomList::GetRandomValue(const std::vector<uint16_t>& candidates,
                                               const std::vector<uint16_t>& chosen)
{
    if (candidates.empty())
        return 0;
    std::vector<size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Fisher-Yates over the engine's one generator.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(i)))]);
    uint16_t pick = 0;
    for (size_t index : order)
    {
        pick = candidates[index];
        if (std::find(chosen.begin(), chosen.end(), pick) == chosen.end())
            break;
    }
    if (pick == 0)
        return candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    return pick;
}

GroupCompetitionConfig::GroupCompetitionConfig()
{
    competitionLevels = {GroupCompetitionLevel(4, "level_4_art"), GroupCompetitionLevel(5, "level_5_art")};
    ScoreConfig = {
        Framework::Controller::ScoreConfig(GroupType::Four, {25, 15, 9, 4}),
        Framework::Controller::ScoreConfig(GroupType::Binary, {25, 25, 9, 9}),
        Framework::Controller::ScoreConfig(GroupType::UnBalance, {25, 4, 4, 4}),
        Framework::Controller::ScoreConfig(GroupType::UnBalance, {25, 25, 25, 9}),
    };
}

void GroupCompetitionConfig::Fields(FrameWork::JsonReader& r)
{
    r.Field("useFixList", useFixList);
    r.Field("levelSwitchWaiting", levelSwitchWaiting);
    r.Field("fixList", fixList);
    r.Field("playerNum", playerNum);
    r.Field("autoAddAI", autoAddAI);
    r.Field("aiNum", aiNum);
    r.Field("randomList", randomList);
    r.Field("competitionLevels", competitionLevels);
    r.Field("ScoreConfig", ScoreConfig);
    r.Field("battleSettlementSingleDisplayTime", battleSettlementSingleDisplayTime);
    r.Field("teammatesPreviewTime", teammatesPreviewTime);
    r.Field("teammatesPreviewLoadingTime", teammatesPreviewLoadingTime);
}

MatchMakingConfig::MatchMakingConfig()
    : HostingAuthUrl(std::string(AppConfigModel::kHostingHost) + "/auth/v1/projects/" + ProjectDomainId +
                     "/token"),
      MatchmakerBackFillUrl(std::string(AppConfigModel::kMatchmakerHost) + "/" + ProjectDomainId +
                            "/matchmaker/v1/backfill"),
      SessionStoreUrl(std::string(AppConfigModel::kSessionStoreHost) + "/v1/session")
{
}

void MatchMakingConfig::Fields(FrameWork::JsonReader& r)
{
    r.Field("enableMatchMaking", enableMatchMaking);
    r.Field("enableSessionStore", enableSessionStore);
    r.Field("backfill_timeout", backfill_timeout);
    r.Field("backfill_wait", backfill_wait);
    r.Field("matched_wait", matched_wait);
    r.Field("ACCESS_KEY", ACCESS_KEY);
    r.Field("SECRET_KEY", SECRET_KEY);
    r.Field("AUTH_REGION", AUTH_REGION);
    r.Field("AUTH_SERVICE", AUTH_SERVICE);
    r.Field("ProjectDomainId", ProjectDomainId);
    r.Field("HostingAuthUrl", HostingAuthUrl);
    r.Field("MatchmakerBackFillUrl", MatchmakerBackFillUrl);
    r.Field("SessionStoreUrl", SessionStoreUrl);
}

LobbyServiceConfig::LobbyServiceConfig()
{
    const std::string host = AppConfigModel::kBackendHost;
    Battle_Finsh = host + "/halberd/outcombat/s/battle/finish";
    Battle_Init = host + "/halberd/outcombat/s/battle/init";
    Level_Finsh = host + "/halberd/outcombat/s/battle/level/finish";
    Level_Init = host + "/halberd/outcombat/s/battle/level/init";
    User_Join = host + "/halberd/outcombat/s/battle/join";
    User_Leave = host + "/halberd/outcombat/s/battle/leave";
    Alert_Url = host + "/halberd/outcombat/s/battle/alarm";
}

void LobbyServiceConfig::Fields(FrameWork::JsonReader& r)
{
    r.Field("Battle_Finsh", Battle_Finsh);
    r.Field("Battle_Init", Battle_Init);
    r.Field("Level_Finsh", Level_Finsh);
    r.Field("Level_Init", Level_Init);
    r.Field("User_Join", User_Join);
    r.Field("User_Leave", User_Leave);
    r.Field("Alert_Url", Alert_Url);
    r.Field("Alert_AppID", Alert_AppID);
}

AcLogConfig::AcLogConfig() : BeaconryUrl(std::string(AppConfigModel::kCollectorHost) + "/track/v4/o") {}

void AcLogConfig::Fields(FrameWork::JsonReader& r)
{
    r.Field("AppId", AppId);
    r.Field("GameId", GameId);
    r.Field("BeaconryUrl", BeaconryUrl);
    r.Field("Region", Region);
    r.Field("Tz", Tz);
    r.Field("ServerId", ServerId);
}

void AppConfigModel::Fields(FrameWork::JsonReader& r)
{
    r.Field("machine_ip", machine_ip);
    r.Field("server_id", server_id);
    r.Field("port", port);
    r.Field("query_port", query_port);
    r.Field("hosting_uuid", hosting_uuid);
    r.Field("profile_id", profile_id);
    r.Field("max_gametime", max_gametime);
    r.Field("finsh_waittime", finsh_waittime);
    r.Field("warningFPS", warningFPS);
    r.Field("isIndependent", isIndependent);
    r.Field("gameMode", gameMode);
    r.Field("relaxConfig", relaxConfig);
    r.Field("eliminationConfig", eliminationConfig);
    r.Field("competitionConfig", competitionConfig);
    r.Field("battleLogConfig", battleLogConfig);
    r.Field("matchMakingConfig", matchMakingConfig);
    r.Field("lobbyServiceConfig", lobbyServiceConfig);
    r.Field("acLogConfig", acLogConfig);
}

void AppConfigModel::ApplyEnvironment()
{
    const auto take = [](const char* name, std::string& into)
    {
        if (const char* value = std::getenv(name); value && *value)
            into = value;
    };
    take("CORVID_MATCHMAKING_ACCESS_KEY", matchMakingConfig.ACCESS_KEY);
    take("CORVID_MATCHMAKING_SECRET_KEY", matchMakingConfig.SECRET_KEY);
    take("CORVID_ALERT_APPID", lobbyServiceConfig.Alert_AppID);
}

std::optional<std::string> AppConfigModel::StartProblem() const
{
    switch (gameMode)
    {
    case GameMode::Relax:
    case GameMode::GroupCompetition:
        return std::nullopt;
    case GameMode::Elimination:
        if (!eliminationConfig)
            return std::string("gameMode is Elimination (3) but the configuration has no eliminationConfig");
        return std::nullopt;
    }
    return "gameMode " + std::to_string(static_cast<int32_t>(gameMode)) +
           " is not a battle kind (1 Relax, 3 Elimination, 4 GroupCompetition)";
}

namespace
{
std::string Range(const BucketPlayerRange& range)
{
    return std::to_string(range.lowerBound) + "-" + std::to_string(range.upperBound);
}

bool In(const BucketPlayerRange& range, int32_t count)
{
    return range.lowerBound <= count && count <= range.upperBound;
}

std::optional<std::string> EliminationProblem(const EliminationConfig& e)
{
    const struct
    {
        const char* name;
        const std::optional<BucketPlayerRange>& range;
        const std::vector<EliminationLevel>& levels;
    } buckets[] = {{"A", e.bucketARange, e.bucketALevels},
                   {"B", e.bucketBRange, e.bucketBLevels},
                   {"C", e.bucketCRange, e.bucketCLevels},
                   {"D", e.bucketDRange, e.bucketDLevels}};
    for (const auto& bucket : buckets)
    {
        const std::string name = std::string("eliminationConfig: bucket ") + bucket.name;
        if (!bucket.range)
            return name + " has no player range (bucket" + bucket.name + "Range)";
        if (bucket.levels.empty())
            return name + " has no level (bucket" + bucket.name + "Levels is empty)";
        if (bucket.range->lowerBound > bucket.range->upperBound)
            return name + "'s range " + Range(*bucket.range) + " is upside down";
        for (const EliminationLevel& level : bucket.levels)
            if (level.SceneName().empty())
                return name + " names level " + std::to_string(level.LevelId()) + " without a scene name";
    }
    const BucketPlayerRange& a = *e.bucketARange;
    const BucketPlayerRange& b = *e.bucketBRange;
    const BucketPlayerRange& c = *e.bucketCRange;
    const BucketPlayerRange& d = *e.bucketDRange;
    if (a.upperBound < 2)
        return "eliminationConfig: bucket A's " + std::to_string(a.upperBound) +
               " players cannot make an elimination (at least 2)";
    // Level A qualifies B's upper bound; after it every winner count from 2 up picks a bucket.
    if (b.upperBound >= a.upperBound)
        return "eliminationConfig: level A qualifies " + std::to_string(b.upperBound) + " of its " +
               std::to_string(a.upperBound) + " players (bucket B's upper bound): nobody would be eliminated";
    for (int32_t count = 2; count <= b.upperBound; ++count)
    {
        if (!In(b, count) && !In(c, count) && !In(d, count))
            return "eliminationConfig: the bucket ranges (B " + Range(b) + ", C " + Range(c) + ", D " + Range(d) +
                   ") leave " + std::to_string(count) + " players uncovered";
    }
    // A level of bucket B qualifies C's upper bound, a level of C qualifies D's: below their players.
    if (c.upperBound >= b.lowerBound)
        return "eliminationConfig: a level of bucket B (" + Range(b) + " players) qualifies " +
               std::to_string(c.upperBound) + " (bucket C's upper bound): it may eliminate nobody";
    if (d.upperBound >= c.lowerBound)
        return "eliminationConfig: a level of bucket C (" + Range(c) + " players) qualifies " +
               std::to_string(d.upperBound) + " (bucket D's upper bound): it may eliminate nobody";
    return std::nullopt;
}

std::optional<std::string> CompetitionProblem(const GroupCompetitionConfig& g)
{
    if (g.playerNum == 0)
        return std::string("competitionConfig: playerNum is 0");
    const auto known = [&g](uint16_t id)
    {
        return std::any_of(g.competitionLevels.begin(), g.competitionLevels.end(),
                           [id](const GroupCompetitionLevel& level) { return level.LevelId() == id; });
    };
    for (const GroupCompetitionLevel& level : g.competitionLevels)
        if (level.SceneName().empty())
            return "competitionConfig: level " + std::to_string(level.LevelId()) + " has no scene name";
    if (g.useFixList)
    {
        if (g.fixList.empty())
            return std::string("competitionConfig: useFixList is on and fixList is empty");
        for (const uint16_t id : g.fixList)
            if (!known(id))
                return "competitionConfig: fixList names level " + std::to_string(id) +
                       ", which competitionLevels does not hold";
        return std::nullopt;
    }
    bool any = false;
    for (const std::vector<uint16_t>* pool : {&g.randomList.Cmpt1, &g.randomList.Cmpt2, &g.randomList.Cmpt3,
                                              &g.randomList.Cmpt4})
    {
        for (const uint16_t id : *pool)
        {
            any = true;
            if (!known(id))
                return "competitionConfig: randomList names level " + std::to_string(id) +
                       ", which competitionLevels does not hold";
        }
    }
    if (!any)
        return std::string("competitionConfig: useFixList is off and randomList names no level");
    return std::nullopt;
}
} // namespace

std::optional<std::string> AppConfigModel::ModeSettingsProblem() const
{
    if (std::optional<std::string> problem = StartProblem())
        return problem;
    switch (gameMode)
    {
    case GameMode::Elimination:
        return EliminationProblem(*eliminationConfig);
    case GameMode::GroupCompetition:
        return CompetitionProblem(competitionConfig);
    case GameMode::Relax:
        break;
    }
    return std::nullopt;
}

} // namespace Wobbly
