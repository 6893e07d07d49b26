#include "framework/log/OutLog.h"

#include "engine/services/Application.h"
#include "framework/log/LogUtils.h"
#include "framework/text/StringFormat.h"

#include <filesystem>
#include <system_error>

namespace FrameWork
{

OutLog::~OutLog()
{
    if (_listener != 0)
        Engine::Log::RemoveListener(_listener);
    _writer.reset();
}

std::string OutLog::FileNameFor(int year, int month, int day, int hour, int minute, int second)
{
    return Format("log_{0:D4}-{1:D2}-{2:D2}_{3:D2}-{4:D2}-{5:D2}.log", year, month, day, hour, minute,
                  second);
}

void OutLog::OpenLog(LogLevel level)
{
    OpenLog(level, Engine::Application::PersistentDataPath());
}

void OutLog::OpenLog(LogLevel level, const std::string& folder)
{
    if (_isOpen)
        return;
    _logLevel = level;
    const LocalDateTime t = LogUtils::Now();
    _outputPath = folder + "/" + FileNameFor(t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::remove(_outputPath, ec);
    _writer = std::make_unique<LogFileWriter>(_outputPath);
    _listener = Engine::Log::AddMainThreadListener(
        [this](std::string_view message, std::string_view stackTrace, Engine::LogKind kind)
        { HandleLog(message, stackTrace, kind); });
    _isOpen = true;
}

bool OutLog::NeedWriteLog(Engine::LogKind kind) const
{
    switch (kind)
    {
    case Engine::LogKind::Error:
        return _logLevel >= LogLevel::Error;
    case Engine::LogKind::Assert:
        return _logLevel >= LogLevel::Assert;
    case Engine::LogKind::Warning:
        return true;
    case Engine::LogKind::Log:
        return _logLevel >= LogLevel::Log;
    case Engine::LogKind::Exception:
        return _logLevel >= LogLevel::Exception;
    }
    return false;
}

void OutLog::HandleLog(std::string_view logString, std::string_view stackTrace, Engine::LogKind kind)
{
    if (!_writer || !NeedWriteLog(kind))
        return;
    std::string text;
    text.reserve(logString.size() + stackTrace.size() + 2);
    text.append(logString);
    text.push_back('\n');
    text.append(stackTrace);
    text.push_back('\n');
    _writer->Enqueue(std::move(text));
}

void OutLog::Flush()
{
    if (_writer)
        _writer->Flush();
}

} // namespace FrameWork
