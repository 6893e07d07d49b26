#pragma once
// The battle-server configuration record and its sub-records. The JSON key of every field is its name
// exactly; absent keys keep the constructor's defaults (inside a sub-record, that sub-record's values in
// these defaults), unknown keys are ignored, a present list replaces the default list whole, and
// enumerations travel as integers. eliminationConfig exists only when the file or the asset gives it.
//
// No credential has a built-in value: ACCESS_KEY, SECRET_KEY and Alert_AppID come from the configuration
// or the environment (ApplyEnvironment) and are never logged; the record has no JSON writer for that
// reason. The default hosts are under ".invalid", so nothing is contacted until a deployment sets them.
#include "framework/config/JsonReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Wobbly
{

// Kind of battle.
enum class GameMode : int32_t
{
    Relax = 1,
    Elimination = 3,
    GroupCompetition = 4,
};

// How players are split into teams.
enum class GroupType : int32_t
{
    ErrorType = 0,
    Four = 1,
    Binary = 2,
    UnBalance = 3,
};

class ModeLevelConfig
{
public:
    ModeLevelConfig() = default;
    ModeLevelConfig(uint16_t levelId_, std::string sceneName_)
        : levelId(levelId_), sceneName(std::move(sceneName_))
    {
    }

    uint16_t LevelId() const { return levelId; }
    const std::string& SceneName() const { return sceneName; }

    uint16_t levelId = 0;
    std::string sceneName;

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("levelId", levelId);
        r.Field("sceneName", sceneName);
    }
};

class RelaxLevel : public ModeLevelConfig
{
public:
    RelaxLevel() = default;
    RelaxLevel(uint16_t id, std::string scene, uint16_t players, uint16_t winners, bool group)
        : ModeLevelConfig(id, std::move(scene)), playerNum(players), winnerNum(winners), autoGroup(group)
    {
    }

    uint16_t playerNum = 0;
    uint16_t winnerNum = 0;
    bool autoGroup = false;

    void Fields(FrameWork::JsonReader& r)
    {
        ModeLevelConfig::Fields(r);
        r.Field("playerNum", playerNum);
        r.Field("winnerNum", winnerNum);
        r.Field("autoGroup", autoGroup);
    }
};

class EliminationLevel : public ModeLevelConfig
{
public:
    using ModeLevelConfig::ModeLevelConfig;
};

class GroupCompetitionLevel : public ModeLevelConfig
{
public:
    using ModeLevelConfig::ModeLevelConfig;
};

class RelaxConfig
{
public:
    RelaxConfig();

    bool useFixLevel = true;
    uint16_t fixLevel = 1;
    bool autoAddAI = false;
    uint16_t aiNum = 2;
    std::vector<RelaxLevel> relaxLevels;
    RelaxLevel newGuideLevel{20, "Level_20_art", 1, 1, false};

    void Fields(FrameWork::JsonReader& r);
};

class BucketPlayerRange
{
public:
    int32_t upperBound = 0;
    int32_t lowerBound = 0;

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("upperBound", upperBound);
        r.Field("lowerBound", lowerBound);
    }
};

class EliminationConfig
{
public:
    int32_t levelSwitchWaiting = 15;
    float waitingTimePerPlayer = 0.4f;
    bool autoAddAI = false;
    uint16_t aiNum = 0;
    std::optional<BucketPlayerRange> bucketARange;
    std::vector<EliminationLevel> bucketALevels;
    std::optional<BucketPlayerRange> bucketBRange;
    std::vector<EliminationLevel> bucketBLevels;
    std::optional<BucketPlayerRange> bucketCRange;
    std::vector<EliminationLevel> bucketCLevels;
    std::optional<BucketPlayerRange> bucketDRange;
    std::vector<EliminationLevel> bucketDLevels;

    void Fields(FrameWork::JsonReader& r);
};

class CompetitionRandomList
{
public:
    CompetitionRandomList();

    std::vector<uint16_t> Cmpt1;
    std::vector<uint16_t> Cmpt2;
    std::vector<uint16_t> Cmpt3;
    std::vector<uint16_t> Cmpt4;

    // One level id per round, drawn from Cmpt1 to Cmpt4 in order, avoiding repeats where it can.
    const std::vector<uint16_t>& Random();
    // A candidate not yet chosen, taken in a random order; the last walked when all were chosen; a pick
    // of 0 is replaced by a uniformly random candidate. 0 without candidates.
    static uint16_t GetRandomValue(const std::vector<uint16_t>& candidates,
                                   const std::vector<uint16_t>& chosen);

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("Cmpt1", Cmpt1);
        r.Field("Cmpt2", Cmpt2);
        r.Field("Cmpt3", Cmpt3);
        r.Field("Cmpt4", Cmpt4);
    }

private:
    std::vector<uint16_t> _result;
};

} // namespace Wobbly

namespace Framework::Controller
{

// Points by final place for one way of splitting players into teams.
class ScoreConfig
{
public:
    ScoreConfig() = default;
    ScoreConfig(Wobbly::GroupType type, std::vector<int32_t> scores)
        : GroupType(type), Scores(std::move(scores))
    {
    }

    Wobbly::GroupType GroupType = Wobbly::GroupType::ErrorType;
    std::vector<int32_t> Scores;

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("GroupType", GroupType);
        r.Field("Scores", Scores);
    }
};

} // namespace Framework::Controller

namespace Wobbly
{

class GroupCompetitionConfig
{
public:
    GroupCompetitionConfig();

    bool useFixList = true;
    int32_t levelSwitchWaiting = 30;
    std::vector<uint16_t> fixList{4, 4, 4, 4};
    uint16_t playerNum = 16;
    bool autoAddAI = false;
    uint16_t aiNum = 2;
    CompetitionRandomList randomList;
    std::vector<GroupCompetitionLevel> competitionLevels;
    std::vector<Framework::Controller::ScoreConfig> ScoreConfig;
    float battleSettlementSingleDisplayTime = 8.0f;
    float teammatesPreviewTime = 9.0f;
    float teammatesPreviewLoadingTime = 2.0f;

    void Fields(FrameWork::JsonReader& r);
};

class BattleLogConfig
{
public:
    std::string logPath = "./log";
    uint16_t log_level = 1;
    int64_t logMaxLength = 100000000;
    int32_t logTotalMaxFileNum = 500;
    int64_t logTotalMaxFileSize = 1000000000;

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("logPath", logPath);
        r.Field("log_level", log_level);
        r.Field("logMaxLength", logMaxLength);
        r.Field("logTotalMaxFileNum", logTotalMaxFileNum);
        r.Field("logTotalMaxFileSize", logTotalMaxFileSize);
    }
};

class MatchMakingConfig
{
public:
    MatchMakingConfig();

    bool enableMatchMaking = false;
    bool enableSessionStore = false;
    uint16_t backfill_timeout = 30;
    uint16_t backfill_wait = 30;
    uint16_t matched_wait = 20;
    // Secrets: from the configuration or the environment only.
    std::string ACCESS_KEY;
    std::string SECRET_KEY;
    std::string AUTH_REGION = "eu-west-1";
    std::string AUTH_SERVICE = "s3";
    std::string ProjectDomainId = "5d2a9c47-31fe-4b80-a6d3-9e17c0f25b84";
    std::string HostingAuthUrl;
    std::string MatchmakerBackFillUrl;
    std::string SessionStoreUrl;

    void Fields(FrameWork::JsonReader& r);
};

class LobbyServiceConfig
{
public:
    LobbyServiceConfig();

    std::string Battle_Finsh;
    std::string Battle_Init;
    std::string Level_Finsh;
    std::string Level_Init;
    std::string User_Join;
    std::string User_Leave;
    std::string Alert_Url;
    // Sent with every alert post; from the configuration or the environment only.
    std::string Alert_AppID;

    const std::string& BattleFinish() const { return Battle_Finsh; }
    const std::string& BattleInit() const { return Battle_Init; }
    const std::string& LevelFinish() const { return Level_Finsh; }
    const std::string& LevelInit() const { return Level_Init; }
    const std::string& UserJoin() const { return User_Join; }
    const std::string& UserLeave() const { return User_Leave; }
    const std::string& AlertUrl() const { return Alert_Url; }
    const std::string& AlertAppID() const { return Alert_AppID; }

    template <typename E> void ModifyDeployEnv(E) {}

    void Fields(FrameWork::JsonReader& r);
};

class AcLogConfig
{
public:
    std::string AppId = "72815946481";
    std::string GameId = "524190386715209861";
    std::string BeaconryUrl;
    std::string Region = "CN";
    std::string Tz = "UTC+8";
    std::string ServerId = "0";

    AcLogConfig();
    void Fields(FrameWork::JsonReader& r);
};

class AppConfigModel
{
public:
    std::string machine_ip;
    uint32_t server_id = 0;
    uint16_t port = 7777;
    uint16_t query_port = 7778;
    std::string hosting_uuid;
    uint32_t profile_id = 0;
    uint16_t max_gametime = 10;
    uint16_t finsh_waittime = 15;
    uint16_t warningFPS = 58;
    bool isIndependent = false;
    GameMode gameMode = GameMode::Relax;
    RelaxConfig relaxConfig;
    std::optional<EliminationConfig> eliminationConfig;
    GroupCompetitionConfig competitionConfig;
    BattleLogConfig battleLogConfig;
    MatchMakingConfig matchMakingConfig;
    LobbyServiceConfig lobbyServiceConfig;
    AcLogConfig acLogConfig;

    void Fields(FrameWork::JsonReader& r);

    // Fills the secrets from CORVID_MATCHMAKING_ACCESS_KEY, CORVID_MATCHMAKING_SECRET_KEY and
    // CORVID_ALERT_APPID when they are set; the environment wins over the file.
    void ApplyEnvironment();
    // Why a battle cannot start with this record (an unknown game mode, an elimination battle without
    // eliminationConfig), or none.
    std::optional<std::string> StartProblem() const;
    // Why the settings of the configured mode cannot play a whole battle, or none: an elimination bucket
    // without player range or levels, a range upside down, a winner count that no bucket after level A
    // covers, a level that cannot eliminate anybody (its winners not below its players); a group
    // competition whose list is empty or names an id that competitionLevels lacks.
    std::optional<std::string> ModeSettingsProblem() const;

    // The hosts of the default addresses; a deployment sets the real ones in its configuration.
    static constexpr const char* kBackendHost = "https://backend.staging.invalid";
    static constexpr const char* kHostingHost = "https://hosting.invalid";
    static constexpr const char* kMatchmakerHost = "https://matchmaker.invalid";
    static constexpr const char* kSessionStoreHost = "https://sessions.invalid";
    static constexpr const char* kCollectorHost = "https://collector.invalid";
};

} // namespace Wobbly
