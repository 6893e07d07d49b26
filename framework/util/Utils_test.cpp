#include "framework/storage/LocalStorage.h"
#include "framework/util/ColorUtils.h"
#include "framework/util/DateTimeUtils.h"
#include "framework/util/FileUtils.h"
#include "framework/util/IdGenerater.h"
#include "framework/util/MathExtends.h"
#include "framework/util/MathUtils.h"
#include "framework/util/NameGenerate.h"
#include "framework/util/PlatFormUtils.h"
#include "framework/util/Point.h"
#include "framework/util/StringUtils.h"

#include "engine/services/Log.h"
#include "engine/services/Preferences.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <unistd.h>

using namespace FrameWork;
using namespace FrameWork::Utils;

namespace
{

bool AllLowerLetters(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

TEST(NameGenerateTest, SurnamesAreCapitalisedWithOptionalMcPrefix)
{
    int mc = 0;
    std::set<std::string> distinct;
    for (uint64_t seed = 0; seed < 3000; ++seed)
    {
        const std::string name = NameGenerate::GenerateSurname(seed);
        ASSERT_GE(name.size(), 2u) << seed;
        distinct.insert(name);
        std::string_view body = name;
        if (name.rfind("Mc", 0) == 0 && name.size() > 2 && name[2] >= 'A' && name[2] <= 'Z')
        {
            ++mc;
            body.remove_prefix(2);
        }
        ASSERT_TRUE(body[0] >= 'A' && body[0] <= 'Z') << name;
        ASSERT_TRUE(AllLowerLetters(body.substr(1))) << name;
        // At most 4 syllables of at most 4+4 letters plus the longest ending.
        ASSERT_LE(body.size(), 35u) << name;
    }
    EXPECT_GT(mc, 0);
    EXPECT_GT(distinct.size(), 1500u);
    EXPECT_EQ(NameGenerate::GenerateSurname(99), NameGenerate::GenerateSurname(99));
    EXPECT_FALSE(NameGenerate::GenerateSurname().empty());
}

TEST(IdGeneraterTest, IdsCarryTheAppIdSecondsAndACounter)
{
    const int64_t a = IdGenerater::GenerateId(1700000000);
    const int64_t b = IdGenerater::GenerateId(1700000000);
    EXPECT_EQ(a >> 16, b >> 16);
    EXPECT_EQ(static_cast<uint16_t>(b), static_cast<uint16_t>(static_cast<uint16_t>(a) + 1));
    EXPECT_EQ(IdGenerater::GetAppIdFromId(a), 21229);
    EXPECT_EQ(static_cast<uint64_t>(a) >> 48, 0x52EDu);
    EXPECT_EQ((a >> 16) & 0xFFFFFFFF, 1700000000 & 0xFFFFFFFF);
    EXPECT_EQ(IdGenerater::GetAppIdFromId(IdGenerater::GenerateId()), 21229);
}

TEST(IdGeneraterTest, DeviceIdIsFixedByTheFirstCall)
{
    Engine::Log::SetEchoToStderr(false);
    const auto folder =
        std::filesystem::temp_directory_path() / ("idgenerater_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Engine::Preferences::UseFolder(folder.string());
    const std::string first = IdGenerater::DeviceUniqueIdentifier();
    EXPECT_EQ(IdGenerater::DeviceUniqueIdentifier(), first);
    EXPECT_EQ(LocalStorage::GetString("DeviceUniqueIdentifier"), first);
    EXPECT_EQ(IdGenerater::GetAppIdFromId(std::stoll(first)), 21229);
    LocalStorage::DeleteAll();
    std::filesystem::remove_all(folder);
    Engine::Log::SetEchoToStderr(true);
}

TEST(DateTimeUtilsTest, DurationTextAndEpochConversions)
{
    EXPECT_EQ(DateTimeUtils::ToString(3661), "01:01:01");
    EXPECT_EQ(DateTimeUtils::ToString(360000), "100:00:00");
    EXPECT_EQ(DateTimeUtils::ToString(59), "00:00:59");
    using namespace std::chrono;
    const auto t = DateTimeUtils::ConvertIntDateTime(1.5);
    EXPECT_EQ(duration_cast<milliseconds>(t.time_since_epoch()).count(), 1500);
    EXPECT_DOUBLE_EQ(DateTimeUtils::ConvertDateTimeInt(t), 1.5);
    // Halves go to even.
    EXPECT_EQ(DateTimeUtils::TimeStampAt(system_clock::time_point(milliseconds(2500)), true), 2);
    EXPECT_EQ(DateTimeUtils::TimeStampAt(system_clock::time_point(milliseconds(3500)), true), 4);
    EXPECT_EQ(DateTimeUtils::TimeStampAt(system_clock::time_point(milliseconds(3500)), false), 3500);
    EXPECT_GE(DateTimeUtils::TimeFromNow(DateTimeUtils::Seconds()), 0);
    EXPECT_LT(DateTimeUtils::TimeFromNow(DateTimeUtils::Seconds() + 100), 0);
}

TEST(ColorUtilsTest, ParsesRgbaBytes)
{
    const Engine::Color c = ColorUtils::Parse(0xFF8000FF);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(PlatFormUtilsTest, PathsBecomeFileUrisUnlessTheyAreWebAddresses)
{
    EXPECT_EQ(PlatFormUtils::GetPath("http://host/x"), "http://host/x");
    EXPECT_EQ(PlatFormUtils::GetPath("/tmp/a b"), "file:///tmp/a%20b");
    EXPECT_STREQ(PlatFormUtils::PlatForm, "iOS");
}

TEST(StringUtilsTest, CaseHelpers)
{
    EXPECT_EQ(StringUtils::ToPrivate("_a"), "_a");
    EXPECT_EQ(StringUtils::ToPrivate("a"), "_a");
    EXPECT_EQ(StringUtils::ToCamel("Name"), "name");
    EXPECT_EQ(StringUtils::ToPascal("name"), "Name");
    EXPECT_EQ(StringUtils::ToCamel("X"), "x");
    EXPECT_EQ(StringUtils::IsLetter("12ab"), 2u);
    EXPECT_EQ(StringUtils::IsLetter("123"), 3u);
    std::string b;
    StringUtils::AppendLine(b, 2, "x");
    StringUtils::Append(b, 1, "y");
    EXPECT_EQ(b, "        x\n    y");
}

TEST(StringUtilsTest, PlaceholdersAreSortedByDigitAndReplacedWithoutBraces)
{
    EXPECT_EQ(StringUtils::Parse("a{s0}b", {"X"}), "a{X}b");
    const auto matches = StringUtils::Parse("{n1} and {s0}");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].Key, "s0");
    EXPECT_EQ(matches[0].Type, "s");
    EXPECT_EQ(matches[1].Index, 1);
    EXPECT_EQ(StringUtils::Parse("{n1} and {s0}", {"A", "B"}), "{B} and {A}");
    EXPECT_EQ(StringUtils::Parse("{s0}", {}), "{s0}");
    try
    {
        StringUtils::Parse("{s0}", {"a", "b"});
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "替换参数数量不匹配，需要1个参数");
    }
}

TEST(StringUtilsTest, VersionComparison)
{
    struct Case
    {
        const char* oldVersion;
        const char* newVersion;
        bool lower;
    };
    const Case cases[] = {{"1.2", "1.10", true},   {"1.0.0", "1.0", false},      {"1.0", "1.0.0", true},
                          {"2.0", "1.9.9", false}, {"1.0.0.1", "1.0.0.2", true}, {"3.1", "3.1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::CompareVersion(c.oldVersion, c.newVersion), c.lower)
            << c.oldVersion << " " << c.newVersion;
    for (const char* bad : {"1", "a.b", "1.2.3.4.5", "1..2", "-1.0", ""})
        EXPECT_THROW(StringUtils::CompareVersion(bad, "1.0"), std::invalid_argument) << bad;
}

TEST(StringUtilsTest, DictionaryKeepsFirstOccurrenceInOrder)
{
    const auto dic = StringUtils::StringToDic("b,a;b,c", ",;");
    EXPECT_EQ(StringUtils::DicToString(dic, '|'), "b|a|c|");
}

TEST(MathUtilsTest, RandomSequencesAreDistinctAndRefuseImpossibleRequests)
{
    Engine::RandomGenerator random(5);
    std::vector<int> perm = MathUtils::GetRandomSequence(5, 0, 4, random);
    std::sort(perm.begin(), perm.end());
    EXPECT_EQ(perm, (std::vector<int>{0, 1, 2, 3, 4}));

    const std::vector<int> sparse = MathUtils::GetRandomSequence(50, -1000000, 1000000, random);
    EXPECT_EQ(std::set<int>(sparse.begin(), sparse.end()).size(), 50u);
    EXPECT_TRUE(
        std::all_of(sparse.begin(), sparse.end(), [](int v) { return v >= -1000000 && v <= 1000000; }));
    EXPECT_EQ(MathUtils::GetRandomSequence(0, 3, 3, random).size(), 0u);

    EXPECT_THROW(MathUtils::GetRandomSequence(6, 0, 4, random), std::invalid_argument);
    EXPECT_THROW(MathUtils::GetRandomSequence(1, 5, 4, random), std::invalid_argument);
    EXPECT_EQ(MathUtils::GetRandomSequence(3, 2147483645, 2147483647).size(), 3u);
}

TEST(MathUtilsTest, EveryOrderOfASmallRangeAppears)
{
    Engine::RandomGenerator random(11);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 600; ++i)
        seen.insert(MathUtils::GetRandomSequence(3, 1, 3, random));
    EXPECT_EQ(seen.size(), 6u);
}

TEST(PointTest, ArithmeticAndText)
{
    const Point a{1, 2};
    const Point b{3, -4};
    EXPECT_EQ((a + b).ToString(), "(4,-2)");
    EXPECT_EQ((a - b).ToString(), "(-2,6)");
    EXPECT_FLOAT_EQ(a * b, -5.0f);
    EXPECT_EQ((a * 3).ToString(), "(3,6)");
    EXPECT_EQ(MathExtends::AddRange(std::vector<int>{1}, std::vector<int>{2, 3}),
              (std::vector<int>{1, 2, 3}));
}

class FileUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _root = std::filesystem::temp_directory_path() /
                ("fileutils_test_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "src/sub");
        Write("src/a.txt", "a\n\nb\r\n");
        Write("src/a.meta", "m");
        Write("src/sub/c.txt", "c");
    }
    void TearDown() override { std::filesystem::remove_all(_root); }
    void Write(const std::string& rel, const std::string& text)
    {
        std::ofstream(_root / rel, std::ios::binary) << text;
    }
    std::string P(const std::string& rel) const { return (_root / rel).generic_string(); }
    std::filesystem::path _root;
};

TEST_F(FileUtilsTest, CopyListAndHash)
{
    const FileUtils::Ignores ignores = {".meta"};
    FileUtils::CopyFolder(P("src"), P("dst"), &ignores, true);
    EXPECT_TRUE(std::filesystem::exists(_root / "dst/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(_root / "dst/a.meta"));
    EXPECT_TRUE(std::filesystem::exists(_root / "dst/sub/c.txt"));

    std::vector<std::string> paths;
    FileUtils::GetAllPaths(P("src"), ".txt", paths);
    EXPECT_EQ(paths, (std::vector<std::string>{P("src") + "/a.txt", P("src") + "/sub/c.txt"}));
    std::vector<std::string> infos;
    FileUtils::GetFileInfos(P("src"), infos, "*.txt");
    EXPECT_EQ(infos, (std::vector<std::string>{P("src") + "/sub/c.txt", P("src") + "/a.txt"}));

    EXPECT_EQ(FileUtils::ToList(P("src/a.txt"), true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FileUtils::ToStringBuilder(P("src/a.txt"), false), "a\n\nb\n");
    EXPECT_EQ(FileUtils::GetFileMD5(P("src/sub/c.txt")), "4a8a08f09d37b73795649038408b5f33");
    EXPECT_THROW(FileUtils::GetFileMD5(P("missing")), std::runtime_error);
}

TEST_F(FileUtilsTest, SaveFileWritesInTheBackgroundThenCalls)
{
    std::promise<void> done;
    FileUtils::SaveFile({'h', 'i'}, "x.bin", P("out/deep"), [&] { done.set_value(); });
    done.get_future().wait();
    std::ifstream in(_root / "out/deep/x.bin");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "hi");
}

} // namespace
