#pragma once
// The process log: every engine log line, from any thread, mirrored into a text file of the process.
// Lines are queued by the engine's any-thread log callback and written by one writer thread; a file is
// cut after logMaxLength characters, and when a file is opened the oldest "*.log" files of the folder
// are deleted until the file count and total size are within their limits.
//
// Line: "[{type}]{yyyy-MM-dd HH:mm:ss.fff}   {message} \n" (UTC, 24-hour clock), for an exception the
// stack trace after it, then "\n". File: "{server_id}-{profile_id}-{yyyyMMdd}-{HHmmss}-{fff}.log" from
// the UTC time of opening.
#include "engine/services/Log.h"
#include "framework/config/AppConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Wobbly
{

// One queued line.
struct LogNode
{
    std::string logString;
    std::string stackTrace;
    Engine::LogKind type = Engine::LogKind::Log;
    int64_t dateTime = 0; // UTC, milliseconds since 1970
};

class BattleLogger
{
public:
    struct Settings
    {
        std::string logPath = "./log";
        int64_t logMaxLength = 100000000;
        int32_t logTotalMaxFileNum = 500;
        int64_t logTotalMaxFileSize = 1000000000;
        uint32_t server_id = 0;
        uint32_t profile_id = 0;
        // A phone with a user id logs into a subfolder named by it.
        RuntimeType role = RuntimeType::server;
        uint64_t userId = 0;

        static Settings FromConfig(const AppConfig& config, uint64_t userId);
    };
    // UTC milliseconds since 1970; called on any thread.
    using Clock = std::function<int64_t()>;

    // Lines whose type number is above this are dropped; Exception (4) lets every type pass.
    static constexpr Engine::LogKind logLevel = Engine::LogKind::Exception;

    // The process's logger, created on first use with the limits of the configuration as it is then.
    static BattleLogger& Instance();
    // Shuts the process's logger down and forgets it: the next Instance() is a new one, with the
    // configuration as it is then. For tests that start battles one after the other.
    static void ResetInstance();

    explicit BattleLogger(Settings settings, Clock clock = {});
    ~BattleLogger();
    BattleLogger(const BattleLogger&) = delete;
    BattleLogger& operator=(const BattleLogger&) = delete;

    // Opens the log once and registers for every engine line; later calls do nothing. When the folder or
    // file cannot be created nothing is logged (the callback stays and drops every line).
    void Initialize();
    // The engine's threaded log callback: queues one line.
    void Log(std::string_view message, std::string_view stackTrace, Engine::LogKind type);
    // Name of the current file without extension; empty before a file was opened.
    std::string CurrentLogName() const;
    bool IsInitialized() const;
    bool CanWriteFile() const;

    // Writes what is queued, stops the writer and closes the file; lines after it are dropped.
    void Shutdown();

    // Appends one formatted line to `out`.
    static void FormatLine(const LogNode& node, std::string& out);
    // File name without ".log".
    static std::string FileName(uint32_t serverId, uint32_t profileId, int64_t unixMs);
    // Deletes the oldest "*.log" files of `folder` (by modification time, then name) until at most
    // `maxNum` files of at most `maxSize` bytes in all remain; `keep` (the open file) is never deleted.
    static void Rotate(const std::string& folder, int32_t maxNum, int64_t maxSize, const std::string& keep);

private:
    struct Core;
    std::shared_ptr<Core> _core;
};

} // namespace Wobbly
