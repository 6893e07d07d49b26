/*
 * Turns battle events into one-line records and writes them to hourly files from a background
 * thread. A record method fills a body from its arguments and the current battle, device data is
 * added where it applies, and AcLogDump stamps the common members, serialises the line and pushes
 * it. The queue, its counters and the running flag are shared under one mutex, while the open file
 * belongs to the writer thread alone. Device data must be filled before the header, which copies
 * the udid. Shutdown must join the thread before the writer object is freed.
 */
#include "match/logs/Aclogger.h"

#include "engine/math/MathText.h"
#include "engine/services/Application.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "match/logs/BattleLogger.h"
#include "match/logs/LogClock.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <curl/curl.h>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace Wobbly
{
namespace fs = std::filesystem;

// Points to the logger constructed last. Destruction resets it only if it still names the logger
// going away, so a newer one stays registered.
Aclogger* Aclogger::instance = nullptr;

namespace
{
// Dividing UTC milliseconds by this gives the hour number that selects the file: 7199999 gives 1,
// 7200000 gives 2.
constexpr int64_t kHourMs = 3600000;

std::string PositionText(Engine::Vector3 position)
{
    return Engine::ToString(position, 1);
}

// libcurl treats a result other than the delivered byte count as a write error, so the full size
// is returned although nothing is kept. Without a callback the reply would go to standard output.
size_t DiscardReply(char*, size_t size, size_t count, void*)
{
    return size * count;
}
} // namespace

// The writer thread and everything it owns: the queue is the only hand-over from the main thread.
struct Aclogger::Writer
{
    std::string folder;
    uint32_t serverId = 0;
    int processId = 0;
    Clock clock;

    // Guards blockLogQueue, both counters and isThreadRuning. The settings above are filled in
    // before the thread starts and not changed afterwards, so the thread reads them without
    // locking.
    std::mutex mutex;
    std::condition_variable wake;
    // Signals the opposite way to wake: the writer tells a waiting Flush that handledCount has
    // moved.
    std::condition_variable handled;
    std::deque<std::string> blockLogQueue;
    uint64_t queuedCount = 0;  // lines ever queued
    uint64_t handledCount = 0; // lines ever taken and written or dropped
    bool isThreadRuning = true;

    // Writer thread only.
    std::FILE* streamWriter = nullptr;
    std::string openPath;
    int64_t preLogHour = -1; // hours since 1970 of the open file
    std::thread thread;

    // The flag test and the append share one lock. The writer decides to exit under the same lock
    // and only with an empty queue, so a line accepted here is still taken before it leaves.
    bool Push(std::string line)
    {
        {
            std::lock_guard lock(mutex);
            if (!isThreadRuning)
                return false;
            blockLogQueue.push_back(std::move(line));
            ++queuedCount;
        }
        wake.notify_one();
        return true;
    }

    // Can be called with no file open. preLogHour is left as it is, because a null stream is
    // enough to make the next pass reopen.
    void Close()
    {
        if (streamWriter != nullptr)
            std::fclose(streamWriter);
        streamWriter = nullptr;
        openPath.clear();
    }

    // Expects the previous file to be closed, since streamWriter is overwritten. On failure the
    // stream stays null, and lines taken meanwhile are dropped until a later pass succeeds.
    bool InitLogFile(int64_t nowMs)
    {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // This test decides instead of the error code from the creation: an existing folder
        // passes, a plain file at that path does not.
        if (!fs::is_directory(folder, ec))
            return false;
        const std::string path =
            (fs::path(folder) / (FileName(nowMs, serverId, processId) + ".log")).string();
        // Append mode lets a reopening within the same hour, or after a failed write, continue the
        // file instead of truncating it.
        streamWriter = std::fopen(path.c_str(), "ab");
        if (streamWriter == nullptr)
            return false;
        openPath = path;
        preLogHour = nowMs / kHourMs;
        // Reached only after a successful opening, so the limit of 800 files is applied when a
        // file is opened and not for each line.
        BattleLogger::Rotate(folder, logTotalMaxFileNum, std::numeric_limits<int64_t>::max(), path);
        return true;
    }

    // The open file is no longer the one at its path: the folder or the file was removed or replaced.
    bool FileGone() const
    {
        // Compares device and inode of the path with those of the open descriptor. After a
        // deletion or rename the descriptor still refers to the old file, while the path names
        // another one or none. Needs an open stream, which is why the caller tests for null first.
        struct stat onDisk = {};
        struct stat open = {};
        if (::stat(openPath.c_str(), &onDisk) != 0 || ::fstat(::fileno(streamWriter), &open) != 0)
            return true;
        return onDisk.st_dev != open.st_dev || onDisk.st_ino != open.st_ino;
    }

    // The flush pushes each line out of the stdio buffer before AcLogProc counts it as handled,
    // which is what Flush relies on. A line whose write fails is not tried again.
    void WriteFile(const std::string& line)
    {
        if (streamWriter == nullptr)
            return;
        const bool written = std::fwrite(line.data(), 1, line.size(), streamWriter) == line.size() &&
                             std::fputc('\n', streamWriter) != EOF && std::fflush(streamWriter) == 0;
        // A broken file is reopened on the next pass instead of failing until the hour ends.
        if (!written)
            Close();
    }

    void AcLogProc()
    {
        while (true)
        {
            std::string line;
            bool taken = false;
            {
                std::unique_lock lock(mutex);
                // The one-second limit lets the loop run without new lines too, so a change of
                // hour or a removed file is noticed while the battle is quiet.
                wake.wait_for(lock, std::chrono::milliseconds(1000),
                              [this] { return !blockLogQueue.empty() || !isThreadRuning; });
                // The queue is tested before the running flag, so after Shutdown the remaining
                // lines are still taken, one per pass, and the loop ends only when none is left.
                if (!blockLogQueue.empty())
                {
                    line = std::move(blockLogQueue.front());
                    blockLogQueue.pop_front();
                    taken = true;
                }
                else if (!isThreadRuning)
                    break;
            }
            // The file follows the writer's clock at the time of writing; a failed opening is tried
            // again on every pass, at least once a second.
            const int64_t now = clock();
            // One clock reading serves both this test and the new file name, so the two agree
            // around a full hour. A line queued at 10:59:59 and written at 11:00:00 goes into the
            // file of hour 11.
            if (streamWriter == nullptr || now / kHourMs != preLogHour || FileGone())
            {
                Close();
                InitLogFile(now);
            }
            if (taken)
            {
                // Disk work happens outside the lock, so a Push on the main thread does not wait
                // for it.
                WriteFile(line);
                {
                    std::lock_guard lock(mutex);
                    // Counted after the write attempt, and also when the line was dropped;
                    // otherwise an unwritable folder would hold every Flush until its time-out.
                    ++handledCount;
                }
                handled.notify_all();
            }
        }
        Close();
    }
};

// Takes the process id from the running process and the rest from the configuration. The path is
// the battle log's, so Folder places the event log beneath it.
Aclogger::Settings Aclogger::Settings::FromConfig(const AppConfig& config)
{
    const AppConfigModel& model = config.Config();
    Settings s;
    s.logPath = model.battleLogConfig.logPath;
    s.acLogConfig = model.acLogConfig;
    s.machine_ip = model.machine_ip;
    s.server_id = model.server_id;
    s.processId = Engine::Application::ProcessId();
    s.role = config.Platform();
    return s;
}

namespace
{
// Without a configuration the defaults of Settings apply, such as folder ./log, server id 0 and
// the server role; only the process id is filled in.
Aclogger::Settings ConfiguredSettings()
{
    const AppConfig* config = AppConfig::Instance();
    if (config != nullptr)
        return Aclogger::Settings::FromConfig(*config);
    Aclogger::Settings s;
    s.processId = Engine::Application::ProcessId();
    return s;
}
} // namespace

Aclogger::Aclogger() : Aclogger(ConfiguredSettings()) {}

// An empty clock is replaced by UtcNowMs. Logger and writer each hold a copy and call it from
// different threads, so a clock passed in has to allow concurrent calls.
Aclogger::Aclogger(Settings settings, Clock clock)
    : _settings(std::move(settings)), _clock(clock ? std::move(clock) : Clock(UtcNowMs)),
      _writer(std::make_unique<Writer>())
{
    _writer->folder = Folder();
    _writer->serverId = _settings.server_id;
    _writer->processId = _settings.processId;
    _writer->clock = _clock;
    // Started only after the writer's members are set, because the thread reads them at once and
    // without a lock. It works on a raw pointer, valid until _writer is freed.
    _writer->thread = std::thread([writer = _writer.get()] { writer->AcLogProc(); });
    instance = this;
}

// Destroying a std::thread that is still joinable terminates the process, so the join in Shutdown
// has to come before the members are released. After OnDestroyed this second call finds nothing
// left to join.
Aclogger::~Aclogger()
{
    Shutdown();
    if (instance == this)
        instance = nullptr;
}

// Waits for at most the default time-out and leaves the writer running, so records can still be
// queued afterwards.
void Aclogger::OnApplicationQuit()
{
    Flush();
}

void Aclogger::OnDestroyed()
{
    Shutdown();
    if (instance == this)
        instance = nullptr;
}

void Aclogger::SetBattle(const IAcLogBattle* battle)
{
    _battle = battle;
}

// With the default path ./log the result is ./log/urt_log.
std::string Aclogger::Folder() const
{
    return (fs::path(_settings.logPath) / kFolderName).string();
}

// Month, day and hour are padded to two digits, which makes names of one server and process sort
// by time. Time 0 with server 7 and process 42 gives urt_19700101-00-7-42.
std::string Aclogger::FileName(int64_t unixMs, uint32_t serverId, int processId)
{
    const UtcCivil t = ToUtcCivil(unixMs);
    // Server id and process id keep two servers of one hour out of each other's file.
    return FrameWork::Format("urt_{0:D2}{1:D2}{2:D2}-{3:D2}-{4}-{5}", t.year, t.month, t.day, t.hour,
                             serverId, processId);
}

// Takes the count of queued lines as its target, so lines pushed later do not prolong the wait.
// With 7 queued and 5 handled it returns true once handledCount reaches 7, and false if the time
// runs out first. A stopped writer also ends the wait with true.
bool Aclogger::Flush(int timeoutMs)
{
    Writer& w = *_writer;
    std::unique_lock lock(w.mutex);
    const uint64_t target = w.queuedCount;
    w.wake.notify_one();
    return w.handled.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return w.handledCount >= target || !w.isThreadRuning; });
}

// The flag changes under the lock so that the writer cannot miss it between testing its condition
// and going to sleep. The join then waits until the queue is drained and the file closed. Repeated
// calls are harmless, as a joined thread is no longer joinable.
void Aclogger::Shutdown()
{
    Writer& w = *_writer;
    {
        std::lock_guard lock(w.mutex);
        w.isThreadRuning = false;
    }
    w.wake.notify_all();
    if (w.thread.joinable())
        w.thread.join();
}

// --- stamping ---

void Aclogger::AcLogAddHeader(KBBodyBase& body)
{
    KBHeader header;
    AcLogDump(header, body);
}

// The uid reaches the header even when the roster has no device report, in which case the body's
// userid stays unset.
void Aclogger::AcLogAddHeaderWithUserId(KBBodyBase& body, uint64_t uid)
{
    KBHeader header;
    header.uid = std::to_string(uid);
    AcLogDump(header, body);
}

// Leaves the body untouched when there is no battle or no report for the uid. Otherwise it must
// run before AcLogDump, which copies udid into the header.
void Aclogger::FillDeviceInfo(uint64_t uid, KBBodyBase& body) const
{
    AcLogDeviceInfo info;
    if (_battle == nullptr || !_battle->TryGetDeviceInfo(uid, info))
        return;
    body.userid = std::to_string(uid);
    body.udid = info.UdId;
    body.channelid = info.ChannelId;
    body.subchannelid = info.SubChannelId;
    body.platform = info.Platform;
    body.os = info.OS;
    body.model = info.Model;
    body.network = info.Network;
    body.display = info.Display;
}

void Aclogger::FillDefaultDeviceInfo(KBBodyBase& body)
{
    body.channelid.emplace("10000");
    body.subchannelid.emplace("0");
}

// Last step for every record: action, udid and the event's own members must already be in the
// body, because the line is serialised here and later changes to the body have no effect.
void Aclogger::AcLogDump(KBHeader& header, KBBodyBase& body)
{
    const AcLogConfig& config = _settings.acLogConfig;
    body.ac = "publishgame_server_log";
    // Numbers start at 1 and follow the order of the calls. A number is used up even if the writer
    // has stopped and the line is refused. No lock protects the counter, so records must come from
    // the main thread.
    body.idx = index++;
    body.time = std::to_string(_clock());
    body.gameid = config.GameId;
    body.gamever = "1.0.0";
    body.region = config.Region;
    body.tz = config.Tz;
    body.channelconfigdescid.emplace("0");
    body.ip = _settings.machine_ip;
    body.normver = "200";
    body.serverid = config.ServerId;

    header.evt = body.action;
    header.app_id = config.AppId;
    header.instance_id = body.udid;
    header.instance_id_type = "other";
    header.uid_type = "other";
    // Copied from the body instead of reading the clock again, so header and body carry the same
    // time.
    header.e_ts = body.time;

    // The result is ignored: after Shutdown the record is silently dropped.
    _writer->Push(KBLogTool::FormatLog(header, body));
}

// Ending for records about a participant's profile: device report if there is one, then a header
// carrying the uid.
void Aclogger::FinishUser(KBBodyBase& body, const AcLogProfile& profile)
{
    FillDeviceInfo(profile.UID, body);
    AcLogAddHeaderWithUserId(body, profile.UID);
}

// Differs from FinishUser in leaving the header without uid. The participant is then named by the
// body's userid, which is set only when a device report exists.
void Aclogger::FinishCharacter(KBBodyBase& body, uint64_t uid)
{
    FillDeviceInfo(uid, body);
    AcLogAddHeader(body);
}

// Ending for records about the whole battle, which have no participant: fixed channel values stand
// in for a device report.
void Aclogger::FinishGeneral(KBBodyBase& body)
{
    FillDefaultDeviceInfo(body);
    AcLogAddHeader(body);
}

std::string Aclogger::BattleIdText() const
{
    return std::to_string(_battle != nullptr ? _battle->BattleId() : 0);
}

// The level id is the battle's scene id as text, or "0" without a battle.
std::string Aclogger::LevelIdText() const
{
    return std::to_string(_battle != nullptr ? _battle->SceneId() : 0);
}

// Gives 59 for 59.9 and 0 for -0.5. The limit is the largest float below 2 to the power of 31;
// converting a value beyond the int32_t range would be undefined behaviour, so the test has to
// precede the cast.
int32_t Aclogger::GameTime() const
{
    const float tick = _battle != nullptr ? _battle->GameTimeTick() : 0.0f;
    // Truncated toward zero; a clock that is not a number or out of range reads as 0.
    if (!std::isfinite(tick) || std::fabs(tick) >= 2147483520.0f)
        return 0;
    return static_cast<int32_t>(tick);
}

// --- record operations ---

namespace
{
int32_t ModeNumber(const IAcLogBattle* battle)
{
    return static_cast<int32_t>(battle != nullptr ? battle->CurrentGameMode() : GameMode::Relax);
}

// Counts the profiles not marked as AI: two humans and one AI give 2.
int32_t HumanCount(std::span<const AcLogProfile> profiles)
{
    int32_t n = 0;
    for (const AcLogProfile& p : profiles)
        n += p.IsAI ? 0 : 1;
    return n;
}
} // namespace

void Aclogger::AcLogGameStart()
{
    KBBodyGameStart body;
    body.GameMode = ModeNumber(_battle);
    body.BattleId = BattleIdText();
    body.WaitTime = _battle != nullptr ? _battle->WaitTime() : 0;
    body.AverageScore = _battle != nullptr ? _battle->AverageDanScore() : 0;
    body.PlayerCount = _battle != nullptr ? _battle->UserCount() : 0;
    FinishGeneral(body);
}

// Writes one record for each human in the scene and none for AI participants. The ids are read
// once before the loop, so all records of one call share them.
void Aclogger::AcLogLevelStart()
{
    if (_battle == nullptr)
        return;
    const std::string battleId = BattleIdText();
    const std::string levelId = LevelIdText();
    for (const AcLogProfile& profile : _battle->PlayerInfosInScene())
    {
        if (profile.IsAI)
            continue;
        KBBodyLevelStart body;
        body.BattleId = battleId;
        body.LevelId = levelId;
        body.RoleId = profile.RoleId;
        body.UserLevel = profile.UserLevel;
        FinishUser(body, profile);
    }
}

void Aclogger::AcLogResultBattle(const AcLogProfile& profile, const std::string& Result,
                                 const std::string& Estimate)
{
    KBBodyResultBattle body;
    body.GameMode = ModeNumber(_battle);
    body.Result = Result;
    // An empty estimate is not assigned, so the member keeps its initial state instead of holding
    // empty text.
    if (!Estimate.empty())
        body.Estimate = Estimate;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    FinishUser(body, profile);
}

void Aclogger::AcLogMidResult(const std::string& Result, std::span<const AcLogProfile> winners)
{
    KBBodyMidResult body;
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.LevelNum = _battle != nullptr ? _battle->GetMultiLevelSteps() : 0;
    body.GameTime = GameTime();
    if (_battle != nullptr)
    {
        // Without a battle PlayerCount is not assigned at all, unlike the other values here, which
        // fall back to 0 or the Relax mode.
        const std::vector<AcLogProfile> inScene = _battle->PlayerInfosInScene();
        body.PlayerCount = HumanCount(inScene);
    }
    body.Result = Result;
    body.GameMode = ModeNumber(_battle);
    // PassPlayer counts all winners and OutPlayer only the human ones: five winners, two of them
    // AI, give 5 and 3.
    body.PassPlayer = static_cast<int32_t>(winners.size());
    body.OutPlayer = HumanCount(winners);
    // Goes straight to the header step, so this record gets neither a device report nor the
    // default channel values.
    AcLogAddHeader(body);
}

void Aclogger::AcLogBattleLost(const AcLogProfile& profile, int32_t ExitType, int32_t Index,
                               const std::string& Result, int32_t status)
{
    KBBodyBattleLost body;
    // Read once, so PlayerCount and LostPlayer rest on the same number. With 32 users at the start
    // and 30 now, they become 30 and 2.
    const int32_t userCount = _battle != nullptr ? _battle->UserCount() : 0;
    body.GameMode = ModeNumber(_battle);
    body.BattleId = BattleIdText();
    body.ExitType = ExitType;
    body.LevelId = LevelIdText();
    body.GroupId = std::to_string(profile.BattleGroupId);
    body.LevelNum = _battle != nullptr ? _battle->GetMultiLevelSteps() : 0;
    body.GameTime = GameTime();
    body.TeamId = profile.BattleTeamId;
    body.PlayerCount = userCount;
    body.LostPlayer = (_battle != nullptr ? _battle->UserCountAtStart() : 0) - userCount;
    body.Index = Index;
    body.Result = Result;
    body.ExitStatus = status;
    FinishUser(body, profile);
}

void Aclogger::AcLogWaitQuit(const AcLogProfile& profile, int32_t WaitTime, uint32_t MatchScore)
{
    KBBodyWaitQuit body;
    body.GameMode = ModeNumber(_battle);
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    // Supplied by the caller for this participant, whereas AcLogGameStart takes the waiting time
    // from the battle.
    body.WaitTime = WaitTime;
    body.MatchScore = MatchScore;
    body.WaitPlayerCount = _battle != nullptr ? _battle->TotalCount() : 0;
    FinishUser(body, profile);
}

void Aclogger::AcLogGrabLevelFinish()
{
    KBBodyGrabLevelFinish body;
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    FinishGeneral(body);
}

void Aclogger::AcLogGoalLevelFinish(int32_t realPlayerCount)
{
    KBBodyGoalLevelFinish body;
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    body.PlayerCount = realPlayerCount;
    FinishGeneral(body);
}

void Aclogger::AclogHuntLevelFinish(int32_t failPlayerCount, std::span<const int32_t> catchCounts)
{
    // The record has four places. Leaving before the body is built means that a refused call uses
    // up no record number.
    if (catchCounts.size() > 4)
        return;
    // Marks a missing team member with -1, which keeps it apart from a member who caught nobody:
    // counts 3 and 0 are written as 3, 0, -1, -1.
    auto count = [&](size_t k) { return k < catchCounts.size() ? catchCounts[k] : -1; };
    KBBodyHuntLevelFinish body;
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    body.FailPlayerCount = failPlayerCount;
    body.CatchPlayer1Count = count(0);
    body.CatchPlayer2Count = count(1);
    body.CatchPlayer3Count = count(2);
    body.CatchPlayer4Count = count(3);
    FinishGeneral(body);
}

void Aclogger::AcLogPearLevelFinish(int32_t group1Result, int32_t group2Result, int32_t group3Result,
                                    int32_t group4Result)
{
    KBBodyPearLevelFinish body;
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    body.Group1Result = group1Result;
    body.Group2Result = group2Result;
    body.Group3Result = group3Result;
    body.Group4Result = group4Result;
    FinishGeneral(body);
}

void Aclogger::AcLogLevelFinish(const std::string& result, int32_t realUserCountAtStart)
{
    KBBodyCasualLevelFinish body;
    body.levelid = _battle != nullptr ? _battle->SceneId() : 0;
    body.gametime = GameTime();
    body.result = result;
    body.playersnum = realUserCountAtStart;
    // The six members take the pass counts of save points 1 to 6, with 0 for a point nobody
    // reached. Higher ids are counted too but do not appear in this record.
    body.savepint1 = GetPassCountByIndex(1);
    body.savepint2 = GetPassCountByIndex(2);
    body.savepint3 = GetPassCountByIndex(3);
    body.savepint4 = GetPassCountByIndex(4);
    body.savepint5 = GetPassCountByIndex(5);
    body.savepint6 = GetPassCountByIndex(6);
    FinishGeneral(body);
}

void Aclogger::AcLogSavePoint(const AcLogProfile& profile, int32_t index)
{
    KBBodyActivateSavePoint body;
    body.RoleId = std::to_string(profile.RoleId);
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    body.Index = index;
    FinishUser(body, profile);
}

void Aclogger::AcLogSavePointRevive(const AcLogProfile& profile, int32_t index)
{
    KBBodySavePointRevive body;
    body.RoleId = std::to_string(profile.RoleId);
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    body.Index = index;
    FinishUser(body, profile);
}

void Aclogger::AcLogItemPick(const AcLogProfile& profile, Engine::Vector3 itemBoxLocation, int32_t itemId,
                             int32_t haveItem, int32_t groupId)
{
    KBBodyItemPick body;
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    body.ItemBoxLocation = PositionText(itemBoxLocation);
    body.ItemId = itemId;
    body.HaveItem = haveItem;
    body.GroupId = std::to_string(groupId);
    FinishUser(body, profile);
}

void Aclogger::AcLogItemUse(const AcLogProfile& profile, Engine::Vector3 location, int32_t itemId,
                            int32_t groupId)
{
    KBBodyItemUse body;
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    body.Location = PositionText(location);
    body.ItemId = itemId;
    body.GroupId = std::to_string(groupId);
    FinishUser(body, profile);
}

void Aclogger::AcLogPlayerAttack(const AcLogProfile& profile, Engine::Vector3 location, int32_t attacked)
{
    KBBodyPlayerAttack body;
    body.BattleId = BattleIdText();
    body.LevelId = LevelIdText();
    body.GameTime = GameTime();
    body.Location = PositionText(location);
    body.Attacked = attacked;
    FinishUser(body, profile);
}

void Aclogger::AcLogKBBodyLevel_leavereason(const AcLogProfile* profile, const std::string& posRecord)
{
    // The pointer is tested first because FinishUser needs the profile's uid; a null profile
    // writes no record and takes no number.
    if (profile == nullptr)
        return;
    KBBodyLevel_leavereason body;
    if (!posRecord.empty())
        body.posRecord = posRecord;
    FinishUser(body, *profile);
}

void Aclogger::AcLogLevel4Refresh(int32_t Bonus, int32_t GoalID)
{
    KBBodyLevel4BallRefresh body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.Bonus = Bonus;
    body.GoalID = std::to_string(GoalID);
    FinishGeneral(body);
}

void Aclogger::AcLogLevel4Goal(int32_t Bonus, int32_t GroupId, int32_t OwnGoal, int32_t GoalID)
{
    KBBodyLevel4BallGoal body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.Bonus = Bonus;
    body.GroupId = std::to_string(GroupId);
    body.OwnGoal = OwnGoal;
    body.GoalID = std::to_string(GoalID);
    FinishGeneral(body);
}

void Aclogger::AcLogLevel5BeCaught(const AcLogProfile& profile, Engine::Vector3 position)
{
    KBBodyLevel5BeCaught body;
    body.RoleId = std::to_string(profile.RoleId);
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.DeathPos = PositionText(position);
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel5Survive(const AcLogProfile& profile, Engine::Vector3 position)
{
    KBBodyLevel5Survive body;
    body.RoleId = std::to_string(profile.RoleId);
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.EndPos = PositionText(position);
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel8Fail(const AcLogProfile& profile)
{
    KBBodyLevel8Fail body;
    body.RoleId = std::to_string(profile.RoleId);
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel13Fail(const AcLogProfile& profile)
{
    KBBodyLevel13Fail body;
    body.RoleId = std::to_string(profile.RoleId);
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel8Bump(const AcLogProfile& profile, Engine::Vector3 position)
{
    KBBodyLevel8Bump body;
    body.RoleId = std::to_string(profile.RoleId);
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.Location = PositionText(position);
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel9Elimination(const AcLogProfile& profile, int32_t index)
{
    KBBodyLevel9Elimination body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.Section = index;
    body.RoleId = std::to_string(profile.RoleId);
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel9SavePoint(const AcLogProfile& profile, int32_t Index)
{
    KBBodyLevel9SavePoint body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.Section = Index;
    body.RoleId = std::to_string(profile.RoleId);
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel9Fail(const AcLogProfile& profile, int32_t deathPos, const std::string& gearName)
{
    KBBodyLevel9Fail body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.GearName = gearName;
    body.DeathPos = deathPos;
    body.RoleId = std::to_string(profile.RoleId);
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel19Fail(const AcLogProfile& profile, const std::string& gearName)
{
    KBBodyLevel19Fail body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.GearName = gearName;
    body.RoleId = std::to_string(profile.RoleId);
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel11Light(const AcLogProfile& profile, int32_t groupId, Engine::Vector3 candleLocation)
{
    KBBodyLevel11Light body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.GroupId = std::to_string(groupId);
    body.CandleLocation = PositionText(candleLocation);
    FinishUser(body, profile);
}

// Takes a bare uid instead of a profile, so it ends with FinishCharacter and its header carries no
// uid.
void Aclogger::AcLogLevel14Light(uint64_t uid, int32_t groupId, Engine::Vector3 candleLocation)
{
    KBBodyLevel14Light body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.GroupId = std::to_string(groupId);
    body.CandleLocation = PositionText(candleLocation);
    FinishCharacter(body, uid);
}

// A null participant writes nothing. Although a whole record is passed in, the ending is the one
// for characters, so the uid stays out of the header.
void Aclogger::AcLogLevel21Score(const AcLogProfile* participant)
{
    if (participant == nullptr)
        return;
    KBBodyLevel21Score body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.RoleId = std::to_string(participant->RoleId);
    body.DeathPos = participant->BattleGroupId;
    FinishCharacter(body, participant->UID);
}

void Aclogger::AcLogLevel23Score(const AcLogProfile& profile, int32_t score)
{
    KBBodyLevel23Score body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.Score = score;
    body.RoleId = std::to_string(profile.RoleId);
    body.GroupId = std::to_string(profile.BattleGroupId);
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel25Goal(const AcLogProfile& profile, int32_t GroupId, int32_t Points,
                                int32_t EmptyPoints)
{
    KBBodyLevel25Goal body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.GroupId = std::to_string(GroupId);
    body.Points = Points;
    body.EmptyPoints = EmptyPoints;
    FinishUser(body, profile);
}

void Aclogger::AcLogLevel25Fail(const AcLogProfile& profile, int32_t GroupId, int32_t TempPoints)
{
    KBBodyLevel25Fail body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.GroupId = std::to_string(GroupId);
    body.TempPoints = TempPoints;
    FinishUser(body, profile);
}

// Follows the same pattern as AcLogLevel21Score: null writes nothing, and the uid goes only to the
// device lookup.
void Aclogger::AcLogLevel31Fail(const AcLogProfile* participant, Engine::Vector3 position)
{
    if (participant == nullptr)
        return;
    KBBodyLevel31Fail body;
    body.BattleId = BattleIdText();
    body.GameTime = GameTime();
    body.RoleId = std::to_string(participant->RoleId);
    body.EndPos = PositionText(position);
    FinishCharacter(body, participant->UID);
}

// --- save points ---

void Aclogger::SavePlayerEnterSavePoint(const AcLogProfile& profile, int32_t savePointId)
{
    // Counted in every role and before the record is written; only the record below depends on
    // running as server.
    MemberPassSavePoint(savePointId);
    if (_settings.role == RuntimeType::server)
        AcLogSavePoint(profile, savePointId);
    // The first arrival at each save point is kept; later arrivals do not move it.
    playerSavePointTime[profile.UID].try_emplace(savePointId, Engine::Time::TimeSinceStart());
}

// A first pass creates the entry at 0 and raises it to 1. The uid is not known here, so a
// participant arriving twice counts twice.
void Aclogger::MemberPassSavePoint(int32_t savePointId)
{
    ++savePointIdToMemberPass[savePointId];
}

// Searches with find instead of operator[], which would insert an entry and could not be used in a
// const method.
int32_t Aclogger::GetPassCountByIndex(int32_t savePointId) const
{
    const auto it = savePointIdToMemberPass.find(savePointId);
    return it != savePointIdToMemberPass.end() ? it->second : 0;
}

// The pass counts are kept, so AcLogLevelFinish still reports passes made before this call.
void Aclogger::Clear()
{
    playerSavePointTime.clear();
}

// Sends on the calling thread and returns when the transfer has ended or timed out. It bypasses
// the queue, so Flush and Shutdown do not cover it.
void Aclogger::PostBeaconry(const std::string& line) const
{
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return;
    // Replaces the form content type that libcurl sends with a POST by default. The list must live
    // until the transfer is over, so it is freed after the perform call.
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    curl_easy_setopt(curl, CURLOPT_URL, _settings.acLogConfig.BeaconryUrl.c_str());
    // Restricts the transfer to https, so a configured address with another scheme fails. With
    // redirects switched off as well, the line goes only to the configured address.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, which matters in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 3L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, which is enough because line outlives the blocking call. The
    // explicit size below spares it from searching for a terminating zero.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, line.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(line.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardReply);
    curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

} // namespace Wobbly
