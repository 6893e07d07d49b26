#include "match/logs/BattleLogger.h"

#include "match/logs/LogClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace Wobbly
{
namespace fs = std::filesystem;

namespace
{
void AppendDigits(std::string& out, int value, int width)
{
    char digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do
    {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 12);
    for (int i = n; i < width; ++i)
        out += '0';
    while (n > 0)
        out += digits[--n];
}

// Characters, not bytes: continuation bytes of UTF-8 are not counted.
int64_t CharacterCount(const std::string& text)
{
    int64_t n = 0;
    for (const char c : text)
    {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}
} // namespace

struct BattleLogger::Core
{
    Settings settings;
    Clock clock;

    mutable std::mutex mutex; // the queue, the name and the state flags
    std::condition_variable wake;
    std::deque<LogNode> blockLogQueue;
    std::atomic<bool> isThreadRuning{false};
    std::atomic<bool> canWriteFile{false};
    std::atomic<bool> isInitialized{false};
    bool stopping = false;
    std::string curLogName;

    // Writer thread only, after initialisation.
    std::FILE* streamWriter = nullptr;
    int64_t lastOpenMs = INT64_MIN;
    std::thread writer;
    int listener = 0;

    std::string Folder() const
    {
        std::string folder = settings.logPath;
        if (settings.role == RuntimeType::client && settings.userId != 0)
            folder = (fs::path(folder) / std::to_string(settings.userId)).string();
        return folder;
    }

    bool OpenFile()
    {
        std::error_code ec;
        const std::string folder = Folder();
        fs::create_directories(folder, ec);
        if (ec && !fs::is_directory(folder))
            return Fail();
        // Two cuts in the same millisecond would give the same name and replace the earlier file.
        int64_t openMs = clock();
        if (openMs <= lastOpenMs)
            openMs = lastOpenMs + 1;
        lastOpenMs = openMs;
        const std::string name = FileName(settings.server_id, settings.profile_id, openMs);
        const std::string path = (fs::path(folder) / (name + ".log")).string();
        streamWriter = std::fopen(path.c_str(), "wb");
        if (streamWriter == nullptr)
            return Fail();
        {
            std::lock_guard lock(mutex);
            curLogName = name;
        }
        Rotate(folder, settings.logTotalMaxFileNum, settings.logTotalMaxFileSize, path);
        return true;
    }

    bool Fail()
    {
        if (streamWriter != nullptr)
            std::fclose(streamWriter);
        streamWriter = nullptr;
        canWriteFile = false;
        return false;
    }

    void WriterLoop()
    {
        int64_t written = 0;
        std::string line;
        line.reserve(256);
        while (true)
        {
            LogNode node;
            bool taken = false;
            {
                std::unique_lock lock(mutex);
                wake.wait_for(lock, std::chrono::milliseconds(1000),
                              [&] { return !blockLogQueue.empty() || stopping; });
                if (!blockLogQueue.empty())
                {
                    node = std::move(blockLogQueue.front());
                    blockLogQueue.pop_front();
                    taken = true;
                }
                else if (stopping)
                    break;
            }
            if (taken && streamWriter != nullptr)
            {
                line.clear();
                FormatLine(node, line);
                if (std::fwrite(line.data(), 1, line.size(), streamWriter) == line.size())
                {
                    std::fflush(streamWriter);
                    written += CharacterCount(line);
                }
            }
            if (written > settings.logMaxLength && streamWriter != nullptr)
            {
                std::fclose(streamWriter);
                streamWriter = nullptr;
                written = 0;
                OpenFile();
            }
        }
        if (streamWriter != nullptr)
            std::fclose(streamWriter);
        streamWriter = nullptr;
    }
};

BattleLogger::Settings BattleLogger::Settings::FromConfig(const AppConfig& config, uint64_t userId)
{
    const AppConfigModel& model = config.Config();
    Settings s;
    s.logPath = model.battleLogConfig.logPath;
    s.logMaxLength = model.battleLogConfig.logMaxLength;
    s.logTotalMaxFileNum = model.battleLogConfig.logTotalMaxFileNum;
    s.logTotalMaxFileSize = model.battleLogConfig.logTotalMaxFileSize;
    s.server_id = model.server_id;
    s.profile_id = model.profile_id;
    s.role = config.Platform();
    s.userId = userId;
    return s;
}

namespace
{
std::mutex& InstanceLock()
{
    static std::mutex lock;
    return lock;
}
// Kept to the end of the process, like its writer.
BattleLogger*& InstanceSlot()
{
    static BattleLogger* instance = nullptr;
    return instance;
}
} // namespace

BattleLogger& BattleLogger::Instance()
{
    std::lock_guard lock(InstanceLock());
    BattleLogger*& instance = InstanceSlot();
    if (instance == nullptr)
    {
        const AppConfig* config = AppConfig::Instance();
        instance = new BattleLogger(config != nullptr ? Settings::FromConfig(*config, 0) : Settings{});
    }
    return *instance;
}

void BattleLogger::ResetInstance()
{
    std::lock_guard lock(InstanceLock());
    delete InstanceSlot();
    InstanceSlot() = nullptr;
}

BattleLogger::BattleLogger(Settings settings, Clock clock) : _core(std::make_shared<Core>())
{
    _core->settings = std::move(settings);
    _core->clock = clock ? std::move(clock) : Clock(UtcNowMs);
}

BattleLogger::~BattleLogger()
{
    Shutdown();
}

void BattleLogger::Initialize()
{
    Core& c = *_core;
    if (c.isThreadRuning.exchange(true))
        return;
    if (c.OpenFile())
    {
        c.canWriteFile = true;
        c.writer = std::thread([core = _core] { core->WriterLoop(); });
    }
    std::weak_ptr<Core> weak = _core;
    c.listener = Engine::Log::AddAnyThreadListener(
        [weak](std::string_view message, std::string_view stackTrace, Engine::LogKind kind)
        {
            if (const auto core = weak.lock())
            {
                if (!core->canWriteFile || static_cast<int32_t>(kind) > static_cast<int32_t>(logLevel))
                    return;
                LogNode node{std::string(message), std::string(stackTrace), kind, core->clock()};
                {
                    std::lock_guard lock(core->mutex);
                    if (core->stopping)
                        return;
                    core->blockLogQueue.push_back(std::move(node));
                }
                core->wake.notify_one();
            }
        });
    c.isInitialized = true;
}

void BattleLogger::Log(std::string_view message, std::string_view stackTrace, Engine::LogKind type)
{
    Core& c = *_core;
    if (!c.canWriteFile || static_cast<int32_t>(type) > static_cast<int32_t>(logLevel))
        return;
    LogNode node{std::string(message), std::string(stackTrace), type, c.clock()};
    {
        std::lock_guard lock(c.mutex);
        if (c.stopping)
            return;
        c.blockLogQueue.push_back(std::move(node));
    }
    c.wake.notify_one();
}

std::string BattleLogger::CurrentLogName() const
{
    std::lock_guard lock(_core->mutex);
    return _core->curLogName;
}

bool BattleLogger::IsInitialized() const
{
    return _core->isInitialized;
}

bool BattleLogger::CanWriteFile() const
{
    return _core->canWriteFile;
}

void BattleLogger::Shutdown()
{
    Core& c = *_core;
    if (c.listener != 0)
    {
        Engine::Log::RemoveListener(c.listener);
        c.listener = 0;
    }
    {
        std::lock_guard lock(c.mutex);
        c.stopping = true;
    }
    c.wake.notify_all();
    if (c.writer.joinable())
        c.writer.join();
    c.canWriteFile = false;
}

void BattleLogger::FormatLine(const LogNode& node, std::string& out)
{
    const UtcCivil t = ToUtcCivil(node.dateTime);
    out += '[';
    out += Engine::LogKindName(node.type);
    out += ']';
    AppendDigits(out, t.year, 4);
    out += '-';
    AppendDigits(out, t.month, 2);
    out += '-';
    AppendDigits(out, t.day, 2);
    out += ' ';
    AppendDigits(out, t.hour, 2);
    out += ':';
    AppendDigits(out, t.minute, 2);
    out += ':';
    AppendDigits(out, t.second, 2);
    out += '.';
    AppendDigits(out, t.millisecond, 3);
    out += "   ";
    out += node.logString;
    out += " \n";
    if (node.type == Engine::LogKind::Exception && !node.stackTrace.empty())
        out += node.stackTrace;
    out += '\n';
}

std::string BattleLogger::FileName(uint32_t serverId, uint32_t profileId, int64_t unixMs)
{
    const UtcCivil t = ToUtcCivil(unixMs);
    std::string name = std::to_string(serverId);
    name += '-';
    name += std::to_string(profileId);
    name += '-';
    AppendDigits(name, t.year, 4);
    AppendDigits(name, t.month, 2);
    AppendDigits(name, t.day, 2);
    name += '-';
    AppendDigits(name, t.hour, 2);
    AppendDigits(name, t.minute, 2);
    AppendDigits(name, t.second, 2);
    name += '-';
    AppendDigits(name, t.millisecond, 3);
    return name;
}

void BattleLogger::Rotate(const std::string& folder, int32_t maxNum, int64_t maxSize, const std::string& keep)
{
    struct File
    {
        fs::path path;
        fs::file_time_type time;
        int64_t size;
        bool kept;
    };
    std::vector<File> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        std::error_code fileEc;
        if (it->path().extension() != ".log" || !it->is_regular_file(fileEc))
            continue;
        const auto size = it->file_size(fileEc);
        const auto time = it->last_write_time(fileEc);
        if (fileEc)
            continue;
        const bool kept = !keep.empty() && fs::equivalent(it->path(), keep, fileEc);
        files.push_back({it->path(), time, static_cast<int64_t>(size), kept});
    }
    // The open file goes last whatever its time: it is the newest by definition.
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b)
              {
                  if (a.kept != b.kept)
                      return b.kept;
                  if (a.time != b.time)
                      return a.time < b.time;
                  return a.path < b.path;
              });
    int64_t count = static_cast<int64_t>(files.size());
    int64_t total = 0;
    for (const File& f : files)
        total += f.size;
    for (const File& f : files)
    {
        if (total <= maxSize && count <= maxNum)
            break;
        if (f.kept)
            break;
        std::error_code removeEc;
        fs::remove(f.path, removeEc); // a failed delete still counts as removed
        total -= f.size;
        --count;
    }
}

} // namespace Wobbly
