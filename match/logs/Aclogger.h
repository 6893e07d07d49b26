#pragma once
// The battle event log of a dedicated battle server: one JSON line {"H":header,"B":body} per battle
// event for the analytics side. Records are built, stamped and serialised on the main thread and
// queued; one writer thread of the logger moves the lines into one file per UTC hour under the
// battle-log folder + "urt_log", "urt_{yyyyMMdd}-{HH}-{server_id}-{process id}.log", and keeps at most
// 800 ".log" files there. Only the dedicated server has a logger: callers test `Aclogger::instance`.
//
// The records read the running battle through `IAcLogBattle` (match definition, battle controller,
// current level flow, roster) and take participants as `AcLogProfile` values.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "framework/config/AppConfig.h"
#include "match/logs/KBBody.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Wobbly
{

// What the records read of one participant: its profile, or the roster record of a character.
struct AcLogProfile
{
    uint64_t UID = 0;
    uint32_t RoleId = 0;
    uint32_t UserLevel = 0;
    bool IsAI = false;
    int32_t BattleGroupId = 0;
    int32_t BattleTeamId = 0;
};

// The device report of a phone, as the roster keeps it per participant.
struct AcLogDeviceInfo
{
    std::string UdId;
    std::string ChannelId;
    std::string SubChannelId;
    std::string Platform;
    std::string OS;
    std::string Model;
    std::string Network;
    std::string Display;
};

// The battle as the records read it. The battle controller provides one; every value defaults to
// nothing (zero, no profiles, no device information).
class IAcLogBattle
{
public:
    virtual ~IAcLogBattle() = default;
    // Match definition.
    virtual uint64_t BattleId() const { return 0; }
    virtual uint16_t SceneId() const { return 0; }
    virtual Wobbly::GameMode CurrentGameMode() const { return Wobbly::GameMode::Relax; }
    // Whole seconds the battle waited for players before it started.
    virtual int32_t WaitTime() const { return 0; }
    virtual int32_t UserCountAtStart() const { return 0; }
    // Battle controller: the level step, capped at 3.
    virtual int32_t GetMultiLevelSteps() const { return 0; }
    // Current level flow: seconds of play, 0 before play starts.
    virtual float GameTimeTick() const { return 0.0f; }
    // Roster.
    virtual int32_t UserCount() const { return 0; }
    virtual int32_t TotalCount() const { return 0; }
    virtual int32_t AverageDanScore() const { return 0; }
    // Profiles of the participants Playing or Finished, in roster order.
    virtual std::vector<AcLogProfile> PlayerInfosInScene() const { return {}; }
    // The participant's device report; false when the uid is not in the roster or sent none.
    virtual bool TryGetDeviceInfo(uint64_t uid, AcLogDeviceInfo& info) const
    {
        (void)uid;
        (void)info;
        return false;
    }
};

class Aclogger : public Engine::Component
{
public:
    static constexpr int32_t logTotalMaxFileNum = 800;
    static constexpr const char* kFolderName = "urt_log";

    struct Settings
    {
        // The battle-log folder; the event log lives in its "urt_log" subfolder.
        std::string logPath = "./log";
        AcLogConfig acLogConfig;
        std::string machine_ip;
        uint32_t server_id = 0;
        int processId = 0;
        RuntimeType role = RuntimeType::server;

        static Settings FromConfig(const AppConfig& config);
    };
    // UTC milliseconds since 1970; read on the main thread (record times) and the writer thread (files).
    using Clock = std::function<int64_t()>;

    // The process's logger, or null (clients, hosts, before the network start).
    static Aclogger* instance;

    // Takes the settings from the application configuration.
    Aclogger();
    explicit Aclogger(Settings settings, Clock clock = {});
    ~Aclogger() override;
    Aclogger(const Aclogger&) = delete;
    Aclogger& operator=(const Aclogger&) = delete;

    // The battle the records read; null reads nothing. Not owned.
    void SetBattle(const IAcLogBattle* battle);

    // --- record operations (main thread) ---
    void AcLogGameStart();
    void AcLogLevelStart();
    void AcLogResultBattle(const AcLogProfile& profile, const std::string& Result,
                           const std::string& Estimate);
    void AcLogMidResult(const std::string& Result, std::span<const AcLogProfile> winners);
    void AcLogBattleLost(const AcLogProfile& profile, int32_t ExitType, int32_t Index,
                         const std::string& Result, int32_t status);
    void AcLogWaitQuit(const AcLogProfile& profile, int32_t WaitTime, uint32_t MatchScore);
    void AcLogGrabLevelFinish();
    void AcLogGoalLevelFinish(int32_t realPlayerCount);
    // The catch counts of the hunter team's members in list order; more than four writes nothing.
    void AclogHuntLevelFinish(int32_t failPlayerCount, std::span<const int32_t> catchCounts);
    void AcLogPearLevelFinish(int32_t group1Result, int32_t group2Result, int32_t group3Result,
                              int32_t group4Result);
    // The level flow's battle result text and its real user count at start.
    void AcLogLevelFinish(const std::string& result, int32_t realUserCountAtStart);
    virtual void AcLogSavePoint(const AcLogProfile& profile, int32_t index);
    void AcLogSavePointRevive(const AcLogProfile& profile, int32_t index);
    void AcLogItemPick(const AcLogProfile& profile, Engine::Vector3 itemBoxLocation, int32_t itemId,
                       int32_t haveItem, int32_t groupId);
    void AcLogItemUse(const AcLogProfile& profile, Engine::Vector3 location, int32_t itemId, int32_t groupId);
    void AcLogPlayerAttack(const AcLogProfile& profile, Engine::Vector3 location, int32_t attacked);
    // Nothing for a null profile; an empty trail is written as null.
    void AcLogKBBodyLevel_leavereason(const AcLogProfile* profile, const std::string& posRecord);
    void AcLogLevel4Refresh(int32_t Bonus, int32_t GoalID);
    void AcLogLevel4Goal(int32_t Bonus, int32_t GroupId, int32_t OwnGoal, int32_t GoalID);
    void AcLogLevel5BeCaught(const AcLogProfile& profile, Engine::Vector3 position);
    void AcLogLevel5Survive(const AcLogProfile& profile, Engine::Vector3 position);
    void AcLogLevel8Fail(const AcLogProfile& profile);
    void AcLogLevel13Fail(const AcLogProfile& profile);
    void AcLogLevel8Bump(const AcLogProfile& profile, Engine::Vector3 position);
    void AcLogLevel9Elimination(const AcLogProfile& profile, int32_t index);
    void AcLogLevel9SavePoint(const AcLogProfile& profile, int32_t Index);
    void AcLogLevel9Fail(const AcLogProfile& profile, int32_t deathPos, const std::string& gearName);
    void AcLogLevel19Fail(const AcLogProfile& profile, const std::string& gearName);
    void AcLogLevel11Light(const AcLogProfile& profile, int32_t groupId, Engine::Vector3 candleLocation);
    void AcLogLevel14Light(uint64_t uid, int32_t groupId, Engine::Vector3 candleLocation);
    // The character's participant record; nothing when the character or its record is gone (null).
    void AcLogLevel21Score(const AcLogProfile* participant);
    void AcLogLevel23Score(const AcLogProfile& profile, int32_t score);
    void AcLogLevel25Goal(const AcLogProfile& profile, int32_t GroupId, int32_t Points, int32_t EmptyPoints);
    void AcLogLevel25Fail(const AcLogProfile& profile, int32_t GroupId, int32_t TempPoints);
    void AcLogLevel31Fail(const AcLogProfile* participant, Engine::Vector3 position);

    // --- stamping ---
    // Header without uid.
    void AcLogAddHeader(KBBodyBase& body);
    void AcLogAddHeaderWithUserId(KBBodyBase& body, uint64_t uid);
    // The participant's device report and uid, when the roster has one for the uid.
    void FillDeviceInfo(uint64_t uid, KBBodyBase& body) const;
    static void FillDefaultDeviceInfo(KBBodyBase& body);
    // Stamps the common members and the header, serialises the line and queues it.
    void AcLogDump(KBHeader& header, KBBodyBase& body);

    // --- save-point bookkeeping, over all levels of the battle ---
    // A human character entered the reset area of a save point.
    void SavePlayerEnterSavePoint(const AcLogProfile& profile, int32_t savePointId);
    void MemberPassSavePoint(int32_t savePointId);
    int32_t GetPassCountByIndex(int32_t savePointId) const;
    // Forgets the first-arrival times.
    void Clear();
    // uid -> (save-point id -> engine time of the first arrival).
    const std::map<uint64_t, std::map<int32_t, float>>& PlayerSavePointTime() const
    {
        return playerSavePointTime;
    }

    // Posts one line straight to the analytics endpoint (3 ms time-out); every failure is swallowed.
    void PostBeaconry(const std::string& line) const;

    // The record number the next record takes.
    int32_t NextIndex() const { return index; }
    // Returns once the writer has handled every line queued before the call (at most `timeoutMs`).
    bool Flush(int timeoutMs = 5000);
    // Writes every queued line, then stops the writer and closes the file; later records are dropped.
    void Shutdown();

    // The event-log folder and the name of the hourly file (without ".log").
    std::string Folder() const;
    static std::string FileName(int64_t unixMs, uint32_t serverId, int processId);

    // A clean quit writes what is queued before the process ends.
    void OnApplicationQuit() override;
    void OnDestroyed() override;

private:
    struct Writer;

    void FinishUser(KBBodyBase& body, const AcLogProfile& profile);
    void FinishCharacter(KBBodyBase& body, uint64_t uid);
    void FinishGeneral(KBBodyBase& body);
    std::string BattleIdText() const;
    std::string LevelIdText() const;
    int32_t GameTime() const;

    Settings _settings;
    Clock _clock;
    const IAcLogBattle* _battle = nullptr;
    int32_t index = 1;
    std::map<int32_t, int32_t> savePointIdToMemberPass;
    std::map<uint64_t, std::map<int32_t, float>> playerSavePointTime;
    std::unique_ptr<Writer> _writer;
};

} // namespace Wobbly
