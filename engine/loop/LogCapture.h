#pragma once
// Test support: keeps what is logged on the main thread while it lives.
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Log.h"

namespace Engine
{

class LogCapture
{
public:
    struct Line
    {
        LogKind kind;
        std::string text;
    };

    LogCapture()
        : _handle(Log::AddMainThreadListener(
              [this](std::string_view message, std::string_view, LogKind kind) {
                  _lines.push_back({kind, std::string(message)});
              }))
    {
    }
    ~LogCapture() { Log::RemoveListener(_handle); }
    // The listener holds `this`.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line of any kind but Log holds `part`.
    bool Contains(std::string_view part) const
    {
        for (const Line& line : _lines)
        {
            if (line.kind != LogKind::Log && line.text.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }
    bool Contains(LogKind kind, std::string_view part) const
    {
        for (const Line& line : _lines)
        {
            if (line.kind == kind && line.text.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }
    // Also the plain Log lines: for what must never be written at all.
    bool ContainsAnyKind(std::string_view part) const
    {
        for (const Line& line : _lines)
        {
            if (line.text.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    const std::vector<Line>& Lines() const { return _lines; }
    std::vector<std::string> Lines(LogKind kind) const
    {
        std::vector<std::string> out;
        for (const Line& line : _lines)
        {
            if (line.kind == kind)
            {
                out.push_back(line.text);
            }
        }
        return out;
    }
    // The lines of every kind but Log.
    std::vector<std::string> Problems() const
    {
        std::vector<std::string> out;
        for (const Line& line : _lines)
        {
            if (line.kind != LogKind::Log)
            {
                out.push_back(line.text);
            }
        }
        return out;
    }

    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _handle;
};

} // namespace Engine
