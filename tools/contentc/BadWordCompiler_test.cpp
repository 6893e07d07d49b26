#include "tools/contentc/BadWordCompiler.h"

#include "framework/badword/StringSearch.h"
#include "framework/badword/Utf16Text.h"
#include "framework/badword/WorldFilterManager.h"
#include "tools/contentc/TestContentFolder.h"

#include "engine/assets/AsyncOperation.h"

#include <gtest/gtest.h>

#include <random>

using namespace Corvid::Tools;
using FrameWork::StringSearch;
using FrameWork::Utf16Text;

namespace
{
StringSearch Compiled(const std::vector<std::string>& keywords)
{
    std::string error;
    const auto bytes = BadWordCompiler::Compile(keywords, error);
    EXPECT_TRUE(bytes) << error;
    StringSearch search;
    EXPECT_TRUE(bytes && search.Load(*bytes));
    return search;
}

std::string Masked(const StringSearch& s, std::string_view text)
{
    return Utf16Text::ToUtf8(s.Replace(Utf16Text::FromUtf8(text)));
}

TEST(BadWord, MasksAsTheWalkPrescribes)
{
    const StringSearch ab = Compiled({"ab"});
    const struct
    {
        const char* text;
        const char* masked;
    } cases[] = {
        {"aab", "a**"}, {"xaby", "x**y"}, {"ab ab", "** **"}, {"abab", "****"},
        {"xyz", "xyz"}, {"", ""},         {"a", "a"},         {"ba", "ba"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Masked(ab, c.text), c.masked) << c.text;
}

TEST(BadWord, FindsRepeatsAndOverlapsInEndOrder)
{
    const StringSearch s = Compiled({"ab", "bc", "abcd", "坏话"});
    const std::u16string text = Utf16Text::FromUtf8("ab-ab-abcd-坏话ab");
    EXPECT_EQ(s.FindAll(text), (std::vector<std::string>{"ab", "ab", "ab", "bc", "abcd", "坏话", "ab"}));
    ASSERT_NE(s.FindFirst(text), nullptr);
    EXPECT_EQ(*s.FindFirst(text), "ab");
    EXPECT_TRUE(s.ContainsAny(text));
    EXPECT_EQ(Masked(s, "ab-ab-abcd-坏话ab"), "**-**-****-****");

    const StringSearch one = Compiled({"ab"});
    EXPECT_EQ(one.FindAll(u"ab ab ab").size(), 3u);
    EXPECT_TRUE(one.FindAll(u"").empty());
    EXPECT_EQ(one.FindFirst(u"zzz"), nullptr);
    EXPECT_FALSE(one.ContainsAny(u"zzz"));
}

// Every keyword that ends at each position, longest first: what the merged tables must reproduce.
std::vector<std::string> BruteForce(const std::vector<std::string>& words, const std::u16string& text)
{
    std::vector<std::u16string> units;
    for (const auto& w : words)
        units.push_back(Utf16Text::FromUtf8(w));
    std::vector<std::string> found;
    for (size_t end = 1; end <= text.size(); ++end)
    {
        std::vector<size_t> here;
        for (size_t k = 0; k < units.size(); ++k)
            if (units[k].size() <= end && text.compare(end - units[k].size(), units[k].size(), units[k]) == 0)
                here.push_back(k);
        std::stable_sort(here.begin(), here.end(),
                         [&](size_t a, size_t b) { return units[a].size() > units[b].size(); });
        for (size_t k : here)
            found.push_back(words[k]);
    }
    return found;
}

TEST(BadWord, CompiledTablesFindEveryOccurrence)
{
    std::mt19937 rng(20240814);
    for (int round = 0; round < 200; ++round)
    {
        std::uniform_int_distribution<int> letter(0, 3), length(1, 5), count(1, 8);
        std::vector<std::string> words;
        const int n = count(rng);
        for (int i = 0; i < n; ++i)
        {
            std::string w;
            for (int k = length(rng); k > 0; --k)
                w += static_cast<char>('a' + letter(rng));
            if (std::find(words.begin(), words.end(), w) == words.end())
                words.push_back(w);
        }
        std::string text;
        for (int k = 0; k < 40; ++k)
            text += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 4)(rng));
        const StringSearch s = Compiled(words);
        const std::u16string units = Utf16Text::FromUtf8(text);
        ASSERT_EQ(s.FindAll(units), BruteForce(words, units)) << "round " << round << " text " << text;
    }
}

TEST(BadWord, MalformedTablesFailToLoad)
{
    std::string error;
    const auto bytes = BadWordCompiler::Compile({"ab", "cd"}, error);
    ASSERT_TRUE(bytes);
    StringSearch s;
    for (size_t cut : {size_t(0), size_t(3), size_t(9), bytes->size() / 2, bytes->size() - 1})
        EXPECT_FALSE(s.Load(std::span<const uint8_t>(bytes->data(), cut))) << cut;
    // An array length that is not a multiple of 4: the Key array's length sits right after the guides.
    std::vector<uint8_t> odd = *bytes;
    const size_t keywordsEnd = 4 + 3 + 3;
    const size_t guideLength = odd[keywordsEnd];
    odd[keywordsEnd + 4 + guideLength] += 1;
    EXPECT_FALSE(s.Load(odd));
    EXPECT_TRUE(s.Load(*bytes));
}

TEST(BadWord, ListSkipsCommentsAndBlankLines)
{
    EXPECT_EQ(BadWordCompiler::ParseList("# list\nab\r\n\ncd\n#x\n"), (std::vector<std::string>{"ab", "cd"}));
}

TEST(WorldFilterManager, LoadsTheAssetAndFiltersUtf8)
{
    TestContentFolder content;
    std::string error;
    content.Bytes("BadWord", *BadWordCompiler::Compile({"ab", "坏"}, error));
    FrameWork::WorldFilterManager::Reset();
    EXPECT_FALSE(FrameWork::WorldFilterManager::HadBadWord("xab"));
    FrameWork::WorldFilterManager::Register()->Wait();
    EXPECT_TRUE(FrameWork::WorldFilterManager::HadBadWord("xab"));
    EXPECT_EQ(FrameWork::WorldFilterManager::Filter("好坏ab好"), "好***好");
    EXPECT_EQ(FrameWork::WorldFilterManager::Filter("clean"), "clean");
    FrameWork::WorldFilterManager::Reset();
}

} // namespace
