#pragma once
// Copies engine log entries into "log_<time>.log" in the persistent data folder, filtered by a
// threshold. Entries are handed to a writer thread, so logging never waits for the disk.
#include "engine/services/Log.h"
#include "framework/log/LogFileWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace FrameWork
{

class OutLog
{
public:
    // Threshold, in this order: warnings are always written, the rest from their level on.
    enum class LogLevel : uint16_t
    {
        Warning = 0,
        Assert = 1,
        Log = 2,
        Error = 3,
        Exception = 4,
    };

    OutLog() = default;
    // Stops listening and writes what is still queued.
    ~OutLog();
    OutLog(const OutLog&) = delete;
    OutLog& operator=(const OutLog&) = delete;

    // Nothing when already open. Otherwise keeps the threshold, deletes an old file of the same name
    // and listens to the engine log (main-thread entries) from now on.
    void OpenLog(LogLevel level);
    // The same in a given folder instead of the persistent data folder.
    void OpenLog(LogLevel level, const std::string& folder);

    void HandleLog(std::string_view logString, std::string_view stackTrace, Engine::LogKind kind);
    bool NeedWriteLog(Engine::LogKind kind) const;

    bool IsOpen() const { return _isOpen; }
    const std::string& OutputPath() const { return _outputPath; }
    LogLevel Threshold() const { return _logLevel; }
    // Waits until every entry handled so far is in the file.
    void Flush();

    // "log_2024-08-14_08-14-02.log": the time with no '/' or ':', which file names cannot hold.
    static std::string FileNameFor(int year, int month, int day, int hour, int minute, int second);

private:
    bool _isOpen = false;
    std::string _outputPath;
    LogLevel _logLevel = LogLevel::Warning;
    int _listener = 0;
    std::unique_ptr<LogFileWriter> _writer;
};

} // namespace FrameWork
