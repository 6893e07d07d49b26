#pragma once
// Helpers shared by the match tests: a scratch folder per process and a recorder of engine log lines.
#include "engine/services/Log.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace Wobbly::Testing
{

// A fresh folder under the system's temporary folder, removed when the object goes.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("match_test_" + std::to_string(::getpid()) + "_" + name))
    {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }
    std::string Str() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

// Records the engine log lines of one kind while it lives.
class LogRecorder
{
public:
    explicit LogRecorder(Engine::LogKind kind)
    {
        Engine::Log::SetEchoToStderr(false);
        _handle = Engine::Log::AddAnyThreadListener(
            [this, kind](std::string_view message, std::string_view, Engine::LogKind k)
            {
                if (k != kind)
                    return;
                std::lock_guard lock(_mutex);
                _lines.emplace_back(message);
            });
    }
    ~LogRecorder() { Engine::Log::RemoveListener(_handle); }
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    int _handle = 0;
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

} // namespace Wobbly::Testing
