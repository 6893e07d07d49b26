#include "tools/contentc/TableCompiler.h"

#include "framework/tables/CompetitionLevels.h"
#include "framework/tables/ConfigManager.h"
#include "framework/tables/Dan.h"
#include "framework/tables/Equipments.h"
#include "framework/tables/GameMessage.h"
#include "framework/tables/Level.h"
#include "framework/tables/MedalConfiguration.h"
#include "framework/tables/RelaxLevels.h"
#include "framework/tables/Role.h"
#include "framework/tables/Sound.h"

#include <gtest/gtest.h>

using namespace Corvid::Tools;
using namespace Wobbly::Template;
using nlohmann::json;

namespace
{
// Gives every field of a row a distinct value, so that a field read into the wrong place shows.
class DistinctFiller
{
public:
    explicit DistinctFiller(json& out) : _out(out) {}
    void Field(std::string_view name, bool&) { _out[std::string(name)] = (++_n % 2) == 0; }
    void Field(std::string_view name, uint16_t&) { _out[std::string(name)] = 100 + ++_n; }
    void Field(std::string_view name, int32_t&) { _out[std::string(name)] = -1000 - ++_n; }
    void Field(std::string_view name, uint32_t&) { _out[std::string(name)] = 3000000000u + ++_n; }
    void Field(std::string_view name, float&) { _out[std::string(name)] = 0.25 * ++_n; }
    void Field(std::string_view name, std::string&)
    {
        _out[std::string(name)] = "文字" + std::to_string(++_n);
    }
    void Field(std::string_view name, std::array<float, 4>&)
    {
        _out[std::string(name)] = {0.5, 0.25, 0.125, 1.0};
    }
    void Field(std::string_view name, std::vector<int32_t>&) { _out[std::string(name)] = {7, -8, 9}; }
    template <VisitableRecord R> void Field(std::string_view name, R& record)
    {
        json inner = json::object();
        DistinctFiller nested(inner);
        nested._n = _n + 100;
        R::Visit(record, nested);
        _out[std::string(name)] = inner;
    }

private:
    json& _out;
    int _n = 0;
};

// Turns a row read back from the bytes into JSON again.
class JsonWriter
{
public:
    explicit JsonWriter(json& out) : _out(out) {}
    template <typename T> void Field(std::string_view name, const T& value)
    {
        if constexpr (VisitableRecord<T>)
        {
            json inner = json::object();
            JsonWriter nested(inner);
            T::Visit(value, nested);
            _out[std::string(name)] = inner;
        }
        else
        {
            _out[std::string(name)] = value;
        }
    }

private:
    json& _out;
};

template <typename T> struct Kind;
template <> struct Kind<Role>
{
    static constexpr const char* name = "role";
};
template <> struct Kind<Equipments>
{
    static constexpr const char* name = "equipments";
};
template <> struct Kind<Dan>
{
    static constexpr const char* name = "dan";
};
template <> struct Kind<Level>
{
    static constexpr const char* name = "level";
};
template <> struct Kind<Sound>
{
    static constexpr const char* name = "sound";
};
template <> struct Kind<GameMessage>
{
    static constexpr const char* name = "gamemessage";
};
template <> struct Kind<Game::Template::RelaxLevels>
{
    static constexpr const char* name = "relaxlevels";
};
template <> struct Kind<Game::Template::CompetitionLevels>
{
    static constexpr const char* name = "competitionlevels";
};
template <> struct Kind<MedalConfiguration>
{
    static constexpr const char* name = "medalconfiguration";
};

template <typename T> class RecordRoundTrip : public ::testing::Test
{
};
using RecordKinds =
    ::testing::Types<Role, Equipments, Dan, Level, Sound, GameMessage, Game::Template::RelaxLevels,
                     Game::Template::CompetitionLevels, MedalConfiguration>;
TYPED_TEST_SUITE(RecordRoundTrip, RecordKinds);

TYPED_TEST(RecordRoundTrip, EveryFieldComesBackFromTheCompiledTable)
{
    json rows = json::array();
    for (int r = 0; r < 2; ++r)
    {
        json row = json::object();
        TypeParam blank;
        DistinctFiller filler(row);
        TypeParam::Visit(blank, filler);
        row["Id"] = 40u + static_cast<unsigned>(r);
        rows.push_back(row);
    }
    std::string error;
    const auto bytes = TableCompiler::Compile(Kind<TypeParam>::name, rows, error);
    ASSERT_TRUE(bytes) << error;

    const auto back = Wobbly::ConfigManager::TryGenerate<TypeParam>(*bytes, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), 2u);
    for (size_t r = 0; r < 2; ++r)
    {
        json again = json::object();
        JsonWriter writer(again);
        TypeParam::Visit((*back)[r], writer);
        EXPECT_EQ(again, rows[r]);
        EXPECT_EQ((*back)[r].Id(), 40u + r);
    }

    // Writing the rows read gives the same bytes.
    FrameWork::IO::ByteArray rewritten;
    rewritten.Write(static_cast<int32_t>(back->size()));
    for (const auto& row : *back)
        row.Serialize(rewritten);
    EXPECT_EQ(rewritten.Bytes(), *bytes);
}

TYPED_TEST(RecordRoundTrip, ARowCutShortFailsTheTable)
{
    json row = json::object();
    TypeParam blank;
    DistinctFiller filler(row);
    TypeParam::Visit(blank, filler);
    std::string error;
    const auto bytes = TableCompiler::Compile(Kind<TypeParam>::name, json::array({row}), error);
    ASSERT_TRUE(bytes) << error;
    for (size_t cut : {size_t(4), size_t(5), bytes->size() - 1})
    {
        const std::vector<uint8_t> shorter(bytes->begin(), bytes->begin() + static_cast<long>(cut));
        EXPECT_FALSE(Wobbly::ConfigManager::TryGenerate<TypeParam>(shorter)) << "cut at " << cut;
    }
}

std::vector<uint8_t> Count(int32_t count)
{
    FrameWork::IO::ByteArray data;
    data.Write(count);
    return data.Bytes();
}

TEST(TableFormat, ACountOfZeroOrLessIsAnEmptyTableAndTrailingBytesAreIgnored)
{
    for (int32_t count : {0, -1, INT32_MIN})
    {
        auto bytes = Count(count);
        bytes.push_back(0xAB);
        const auto rows = Wobbly::ConfigManager::TryGenerate<Sound>(bytes);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(rows->empty());
    }
    EXPECT_FALSE(Wobbly::ConfigManager::TryGenerate<Sound>(std::vector<uint8_t>{1, 0}));
}

TEST(TableFormat, AHugeCountOverFewBytesFailsWithoutReadingOn)
{
    auto bytes = Count(INT32_MAX);
    bytes.resize(bytes.size() + 40, 0);
    std::string error;
    EXPECT_FALSE(Wobbly::ConfigManager::TryGenerate<Sound>(bytes, &error));
    EXPECT_NE(error.find("runs past the end"), std::string::npos);
    EXPECT_THROW(Wobbly::ConfigManager::Generate<Sound>(bytes), Wobbly::TableError);
}

TEST(TableFormat, ALevelRowHasTheDocumentedSize)
{
    // 4 + 3 texts + 4 + (4 + 4 x ids) + text + 1 + 4 + 100 + 4 + 4 + 4 + text + 4, a text being 2 + bytes.
    struct Case
    {
        std::string scene, name, description, icon, bgm;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {"", "", "", "", "", {}},
        {"level_1_art", "Level_Name_1001", "说明", "icon", "Bgm_Play", {1, 3, 20}},
    };
    for (const Case& c : cases)
    {
        const json row = {{"Id", 1},
                          {"SceneName", c.scene},
                          {"Name", c.name},
                          {"Description", c.description},
                          {"UseableProps", c.ids},
                          {"IconPath", c.icon},
                          {"BGM", c.bgm}};
        std::string error;
        const auto bytes = TableCompiler::Compile("level", json::array({row}), error);
        ASSERT_TRUE(bytes) << error;
        const auto text = [](const std::string& s) { return 2 + s.size(); };
        const size_t expected = 4 + text(c.scene) + text(c.name) + text(c.description) + 4 +
                                (4 + 4 * c.ids.size()) + text(c.icon) + 1 + 4 + 100 + 4 + 4 + 4 +
                                text(c.bgm) + 4;
        EXPECT_EQ(bytes->size() - 4, expected);
        const auto rows = Wobbly::ConfigManager::Generate<Level>(*bytes);
        EXPECT_EQ(rows[0].UseableProps(), c.ids);
    }
}

TEST(TableFormat, MaskColorIsRedGreenBlueAlphaInThatOrder)
{
    const json row = {{"Id", 1}, {"MaskColor", {0.5, 0.25, 0.125, 1.0}}};
    std::string error;
    const auto bytes = TableCompiler::Compile("equipments", json::array({row}), error);
    ASSERT_TRUE(bytes) << error;
    FrameWork::IO::ByteArray data(*bytes);
    data.ReadInt();
    Equipments e;
    ASSERT_TRUE(e.Deserialize(data));
    EXPECT_EQ(e.MaskColor(), (std::array<float, 4>{0.5f, 0.25f, 0.125f, 1.0f}));
}

TEST(TableCompiler, NamesTheRowAndKeyOfEveryAuthoringFault)
{
    struct Case
    {
        const char* table;
        json rows;
        const char* expected;
    };
    const Case cases[] = {
        {"sound", json::array({{{"Id", 1}, {"Volum", 0.5}}}), "sound[0].Volum: no such column"},
        {"sound", json::array({{{"Id", -1}}}), "sound[0].Id: expected an integer in range"},
        {"relaxlevels", json::array({{{"LevelId", 70000}}}), "relaxlevels[0].LevelId"},
        {"level", json::array({json::object(), {{"Type", {{"Robots", 2}}}}}),
         "level[1].Type.Robots: no such column"},
        {"dan", json::array({{{"DanName", 5}}}), "dan[0].DanName: expected a string"},
        {"sound", json::object(), "expected an array of rows"},
        {"nosuch", json::array(), "unknown table nosuch"},
        {"sound", json::array({{{"Source", std::string(40000, 'x')}}}), "sound[0]: a text is too long"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(TableCompiler::Compile(c.table, c.rows, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

} // namespace
