#include "match/logs/BattleLogger.h"

#include "match/MatchTestSupport.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace Wobbly
{
namespace
{
namespace fs = std::filesystem;
using Testing::ScratchFolder;

// 2024-03-09 13:05:07.042 UTC
constexpr int64_t kAfternoon = 1709989507042;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> LogFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (entry.path().extension() == ".log")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

BattleLogger::Settings InFolder(const ScratchFolder& folder)
{
    BattleLogger::Settings s;
    s.logPath = folder.Str();
    s.server_id = 7;
    s.profile_id = 3;
    return s;
}

TEST(BattleLogger, LinesUseTheTwentyFourHourClock)
{
    std::string line;
    BattleLogger::FormatLine({"hello", "ignored", Engine::LogKind::Log, kAfternoon}, line);
    EXPECT_EQ(line, "[Log]2024-03-09 13:05:07.042   hello \n\n");
}

TEST(BattleLogger, AnExceptionCarriesItsStackTrace)
{
    std::string line;
    BattleLogger::FormatLine({"boom", "at OnFrame", Engine::LogKind::Exception, kAfternoon}, line);
    EXPECT_EQ(line, "[Exception]2024-03-09 13:05:07.042   boom \nat OnFrame\n");
    line.clear();
    BattleLogger::FormatLine({"bad", "trace", Engine::LogKind::Error, 0}, line);
    EXPECT_EQ(line, "[Error]1970-01-01 00:00:00.000   bad \n\n");
}

TEST(BattleLogger, FileNameFromServerProfileAndOpeningTime)
{
    EXPECT_EQ(BattleLogger::FileName(7, 3, kAfternoon), "7-3-20240309-130507-042");
    EXPECT_EQ(BattleLogger::FileName(0, 0, 946684800000), "0-0-20000101-000000-000");
}

TEST(BattleLogger, WritesEngineLinesFromSeveralThreads)
{
    ScratchFolder folder("threads");
    std::string name;
    {
        Engine::Log::SetEchoToStderr(false);
        BattleLogger logger(InFolder(folder), [] { return kAfternoon; });
        logger.Initialize();
        logger.Initialize(); // once only
        ASSERT_TRUE(logger.CanWriteFile());
        name = logger.CurrentLogName();
        EXPECT_EQ(name, "7-3-20240309-130507-042");
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back(
                [t]
                {
                    for (int i = 0; i < 50; ++i)
                        Engine::Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
                });
        }
        for (std::thread& t : threads)
            t.join();
        logger.Shutdown();
        Engine::Log::Info("after the stop");
    }
    const std::string text = Read(folder.Path() / (name + ".log"));
    for (int t = 0; t < 4; ++t)
    {
        size_t last = 0;
        for (int i = 0; i < 50; ++i)
        {
            const std::string line = "[Log]2024-03-09 13:05:07.042   thread " + std::to_string(t) + " line " +
                                     std::to_string(i) + " \n\n";
            const size_t at = text.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            EXPECT_GE(at, last) << "lines of one thread keep their order";
            last = at;
        }
    }
    EXPECT_EQ(text.find("after the stop"), std::string::npos);
}

TEST(BattleLogger, ATinyLengthLimitStartsANewFileAfterEveryLine)
{
    ScratchFolder folder("cut");
    BattleLogger::Settings s = InFolder(folder);
    s.logMaxLength = 10;
    // A clock that stands still: the cuts must still give distinct names.
    BattleLogger logger(s, [] { return kAfternoon; });
    logger.Initialize();
    logger.Log("one", {}, Engine::LogKind::Log);
    logger.Log("two", {}, Engine::LogKind::Warning);
    logger.Log("three", {}, Engine::LogKind::Error);
    logger.Shutdown();

    const auto files = LogFiles(folder.Path());
    ASSERT_EQ(files.size(), 4u); // one per line and the empty one opened after the last cut
    EXPECT_EQ(files[0].filename(), "7-3-20240309-130507-042.log");
    EXPECT_EQ(files[1].filename(), "7-3-20240309-130507-043.log");
    EXPECT_EQ(Read(files[0]), "[Log]2024-03-09 13:05:07.042   one \n\n");
    EXPECT_EQ(Read(files[1]), "[Warning]2024-03-09 13:05:07.042   two \n\n");
    EXPECT_EQ(Read(files[2]), "[Error]2024-03-09 13:05:07.042   three \n\n");
    EXPECT_EQ(Read(files[3]), "");
    EXPECT_EQ(logger.CurrentLogName(), "7-3-20240309-130507-045");
}

void WriteOldFiles(const fs::path& folder, int count, size_t size)
{
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (int i = 0; i < count; ++i)
    {
        const fs::path path = folder / ("old-" + std::to_string(100000 + i) + ".log");
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        fs::last_write_time(path, base + std::chrono::seconds(i));
    }
}

TEST(BattleLogger, OpeningDeletesTheOldestFilesBeyondTheCount)
{
    ScratchFolder folder("count");
    WriteOldFiles(folder.Path(), 501, 1000);
    std::ofstream(folder.Path() / "notes.txt") << "not a log";
    BattleLogger logger(InFolder(folder));
    logger.Initialize();
    logger.Shutdown();

    const auto files = LogFiles(folder.Path());
    EXPECT_EQ(files.size(), 500u);
    EXPECT_FALSE(fs::exists(folder.Path() / "old-100000.log"));
    EXPECT_FALSE(fs::exists(folder.Path() / "old-100001.log"));
    EXPECT_TRUE(fs::exists(folder.Path() / "old-100002.log"));
    EXPECT_TRUE(fs::exists(folder.Path() / (logger.CurrentLogName() + ".log")));
    EXPECT_TRUE(fs::exists(folder.Path() / "notes.txt"));
}

TEST(BattleLogger, RotationKeepsTheTotalSizeAndNeverTheOpenFile)
{
    ScratchFolder folder("size");
    WriteOldFiles(folder.Path(), 10, 1000);
    const fs::path open = folder.Path() / "open.log";
    std::ofstream(open, std::ios::binary) << std::string(500, 'y');
    fs::last_write_time(open, fs::file_time_type::clock::now() - std::chrono::hours(48)); // oldest by time

    BattleLogger::Rotate(folder.Str(), 500, 4500, open.string());
    EXPECT_EQ(LogFiles(folder.Path()).size(), 5u); // four old files of 1000 and the open one of 500
    EXPECT_TRUE(fs::exists(open));
    EXPECT_TRUE(fs::exists(folder.Path() / "old-100006.log"));
    EXPECT_FALSE(fs::exists(folder.Path() / "old-100005.log"));

    BattleLogger::Rotate(folder.Str(), 0, 0, open.string());
    EXPECT_EQ(LogFiles(folder.Path()), std::vector<fs::path>{open});
}

TEST(BattleLogger, AFolderThatCannotBeMadeDropsEveryLine)
{
    ScratchFolder folder("blocked");
    std::ofstream(folder.Path() / "file") << "x";
    BattleLogger::Settings s = InFolder(folder);
    s.logPath = (folder.Path() / "file" / "log").string();
    BattleLogger logger(s);
    logger.Initialize();
    EXPECT_TRUE(logger.IsInitialized());
    EXPECT_FALSE(logger.CanWriteFile());
    logger.Log("dropped", {}, Engine::LogKind::Log);
    logger.Shutdown();
}

TEST(BattleLogger, APhoneWithAUserIdLogsIntoItsOwnFolder)
{
    ScratchFolder folder("phone");
    for (const uint64_t userId : {uint64_t{0}, uint64_t{4242}})
    {
        BattleLogger::Settings s = InFolder(folder);
        s.role = RuntimeType::client;
        s.userId = userId;
        BattleLogger logger(s, [] { return kAfternoon; });
        logger.Initialize();
        logger.Shutdown();
        const fs::path where = userId == 0 ? folder.Path() : folder.Path() / "4242";
        EXPECT_TRUE(fs::exists(where / "7-3-20240309-130507-042.log")) << userId;
    }
}

} // namespace
} // namespace Wobbly
