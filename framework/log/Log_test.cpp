#include "framework/log/DefaultLogger.h"
#include "framework/log/Log.h"
#include "framework/log/LogUtility.h"
#include "framework/log/LogUtils.h"
#include "framework/log/OutLog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

using FrameWork::LocalDateTime;
using FrameWork::LogUtils;
using FrameWork::OutLog;

namespace
{

struct Entry
{
    std::string message;
    Engine::LogKind kind;
};

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetEchoToStderr(false);
        _handle = Engine::Log::AddMainThreadListener(
            [this](std::string_view m, std::string_view, Engine::LogKind k) {
                _entries.push_back({std::string(m), k});
            });
        LogUtils::SetClock([] { return LocalDateTime{2024, 8, 14, 8, 14, 2, 7}; });
    }
    void TearDown() override
    {
        Engine::Log::RemoveListener(_handle);
        LogUtils::SetClock({});
        Framework::Log::SetEnabled(true);
        Engine::Log::SetEchoToStderr(true);
    }

    const Entry& Last() const { return _entries.back(); }

    std::vector<Entry> _entries;
    int _handle = 0;
};

TEST_F(LogTest, PrefixWritesMillisecondsWithoutLeadingZeros)
{
    EXPECT_EQ(LogUtils::Prefix({2024, 8, 14, 8, 14, 2, 7}), "[08/14/2024 08:14:02.7]->");
    EXPECT_EQ(LogUtils::Prefix({2024, 12, 3, 20, 5, 9, 120}), "[12/03/2024 20:05:09.120]->");
    EXPECT_EQ(LogUtils::Prefix({2024, 1, 1, 0, 0, 0, 0}), "[01/01/2024 00:00:00.0]->");
}

TEST_F(LogTest, PlacesArgumentsOnlyWhenThereAreSome)
{
    LogUtils::Log("a {0}");
    EXPECT_EQ(Last().message, "[08/14/2024 08:14:02.7]->a {0}");
    EXPECT_EQ(Last().kind, Engine::LogKind::Log);
    LogUtils::Log("a {0}", 5);
    EXPECT_EQ(Last().message, "[08/14/2024 08:14:02.7]->a 5");
    LogUtils::Warning("w {0}", "x");
    EXPECT_EQ(Last().message, "[08/14/2024 08:14:02.7]->w x");
    EXPECT_EQ(Last().kind, Engine::LogKind::Warning);
    LogUtils::Error("e");
    EXPECT_EQ(Last().kind, Engine::LogKind::Error);
    // A non-text first argument is written as its text; the rest is ignored.
    LogUtils::Log(42, "ignored");
    EXPECT_EQ(Last().message, "[08/14/2024 08:14:02.7]->42");
}

TEST_F(LogTest, ColouredLineCarriesTheRgbaHex)
{
    LogUtils::Log("hot {0}", Engine::Color::Red(), 1);
    EXPECT_EQ(Last().message, "<color=#FF0000FF>[08/14/2024 08:14:02.7]->hot 1</color>");
    EXPECT_EQ(LogUtils::ColorHex(Engine::Color(2.0f, -1.0f, 0.5f, 0.0f)), "FF008000");
}

TEST_F(LogTest, AssertAndExceptionLines)
{
    LogUtils::Assert(false);
    LogUtils::Assert(true, "fine");
    EXPECT_TRUE(_entries.empty());
    LogUtils::Assert(false, "x > 0", true);
    EXPECT_EQ(Last().message, "[08/14/2024 08:14:02.7]->assert failed! x > 0");
    EXPECT_EQ(Last().kind, Engine::LogKind::Error);

    LogUtils::LogException("bad {0}");
    EXPECT_EQ(Last().message, "[08/14/2024 08:14:02.7]->Exception: bad {0}");
    LogUtils::LogException("bad {0}", 3);
    EXPECT_EQ(Last().message, "[08/14/2024 08:14:02.7]->Exception: bad 3");
    EXPECT_EQ(Last().kind, Engine::LogKind::Exception);
    LogUtils::LogException(std::runtime_error("boom"));
    EXPECT_EQ(Last().message, "boom");
    EXPECT_EQ(Last().kind, Engine::LogKind::Exception);
}

namespace sample
{
struct Record
{
    int id = 3;
    std::string name = "n";
};
void to_json(nlohmann::json& j, const Record& r)
{
    j = nlohmann::json{{"id", r.id}, {"name", r.name}};
}
} // namespace sample

TEST_F(LogTest, ObjectDumpUsesTheShortTypeName)
{
    LogUtils::LogObject(sample::Record{});
    EXPECT_EQ(Last().message, "[08/14/2024 08:14:02.7]->Record : {\"id\":3,\"name\":\"n\"}");
}

TEST_F(LogTest, StopWatchWritesElapsedMillisecondsWithoutStamp)
{
    LogUtils::StartWatch();
    LogUtils::StopWatch("took {0}");
    EXPECT_EQ(Last().message.rfind("took ", 0), 0u);
    EXPECT_EQ(Last().message.find("]->"), std::string::npos);
}

TEST_F(LogTest, LevelledLoggerMapsLevelsToKinds)
{
    struct Case
    {
        Framework::LogLevel level;
        Engine::LogKind kind;
        const char* name;
    };
    const Case cases[] = {
        {Framework::LogLevel::Debug, Engine::LogKind::Log, "DEBUG"},
        {Framework::LogLevel::Info, Engine::LogKind::Log, "INFO"},
        {Framework::LogLevel::Warn, Engine::LogKind::Warning, "WARN"},
        {Framework::LogLevel::Error, Engine::LogKind::Error, "ERROR"},
        {Framework::LogLevel::Fatal, Engine::LogKind::Error, "FATAL"},
        {static_cast<Framework::LogLevel>(9), Engine::LogKind::Error, "Unknon LogLevel 9"},
    };
    for (const Case& c : cases)
    {
        Framework::Log::Logger().Log(c.level, "m");
        EXPECT_EQ(Last().kind, c.kind) << c.name;
        EXPECT_EQ(Framework::LogUtility::GetLogLevelName(c.level), c.name);
    }
    Framework::Log::Warn("{0}/{1}", 1, 2);
    EXPECT_EQ(Last().message, "1/2");
    EXPECT_EQ(Last().kind, Engine::LogKind::Warning);
}

TEST_F(LogTest, SwitchOffDropsFrameworkEntries)
{
    Framework::Log::SetEnabled(false);
    Framework::Log::Error("x");
    LogUtils::Error("y");
    EXPECT_TRUE(_entries.empty());
    Framework::Log::SetEnabled(true);
    Framework::Log::Error("x");
    EXPECT_EQ(_entries.size(), 1u);
}

class OutLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetEchoToStderr(false);
        _folder = std::filesystem::temp_directory_path() /
                  ("outlog_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(_folder);
        Engine::Log::SetEchoToStderr(true);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path _folder;
};

TEST_F(OutLogTest, ThresholdDecidesWhichKindsAreWritten)
{
    struct Case
    {
        OutLog::LogLevel level;
        const char* expected;
    };
    const Case cases[] = {
        {OutLog::LogLevel::Warning, "W\n\n"},
        {OutLog::LogLevel::Assert, "A\n\nW\n\n"},
        {OutLog::LogLevel::Log, "A\n\nW\n\nM\n\n"},
        {OutLog::LogLevel::Error, "E\n\nA\n\nW\n\nM\n\n"},
        {OutLog::LogLevel::Exception, "E\n\nA\n\nW\n\nM\n\nX\nstack\n"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string folder = (_folder / std::to_string(n++)).string();
        OutLog out;
        out.OpenLog(c.level, folder);
        Engine::Log::Write(Engine::LogKind::Error, "E");
        Engine::Log::Write(Engine::LogKind::Assert, "A");
        Engine::Log::Write(Engine::LogKind::Warning, "W");
        Engine::Log::Write(Engine::LogKind::Log, "M");
        Engine::Log::Write(Engine::LogKind::Exception, "X", "stack");
        out.Flush();
        EXPECT_EQ(Read(out.OutputPath()), c.expected) << static_cast<int>(c.level);
    }
}

TEST_F(OutLogTest, SecondOpenKeepsTheFirstThresholdAndPath)
{
    OutLog out;
    out.OpenLog(OutLog::LogLevel::Warning, _folder.string());
    const std::string path = out.OutputPath();
    out.OpenLog(OutLog::LogLevel::Exception, (_folder / "other").string());
    EXPECT_EQ(out.OutputPath(), path);
    EXPECT_EQ(out.Threshold(), OutLog::LogLevel::Warning);
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_EQ(name.rfind("log_", 0), 0u);
    EXPECT_EQ(name.find(':'), std::string::npos);
    EXPECT_EQ(name.find('/'), std::string::npos);
}

TEST_F(OutLogTest, FileNameHasNoSeparators)
{
    EXPECT_EQ(OutLog::FileNameFor(2024, 8, 14, 8, 14, 2), "log_2024-08-14_08-14-02.log");
}

TEST_F(OutLogTest, OpeningReplacesAnOldFileOfTheSameName)
{
    LogUtils::SetClock([] { return LocalDateTime{2024, 8, 14, 8, 14, 2, 7}; });
    std::filesystem::create_directories(_folder);
    const std::string path = (_folder / "log_2024-08-14_08-14-02.log").string();
    std::ofstream(path) << "old\n";
    OutLog out;
    out.OpenLog(OutLog::LogLevel::Log, _folder.string());
    LogUtils::SetClock({});
    EXPECT_EQ(out.OutputPath(), path);
    Engine::Log::Write(Engine::LogKind::Log, "new");
    out.Flush();
    EXPECT_EQ(Read(path), "new\n\n");
}

} // namespace
