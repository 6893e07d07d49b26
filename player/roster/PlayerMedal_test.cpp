/*
 * Exercises PlayerMedal against a four-row table written to a temporary folder: lookup, recording,
 * announcement, summary, score and the final grade that includes medals. The fixture writes the
 * table and a catalog, points the resource loader at them, installs an announcer that collects its
 * calls and a game mode the tests can change, and undoes this afterwards because the table and
 * callbacks are static. Tests call LoadTable themselves, which lets some of them look at the state
 * before the load. The last test works without the fixture, on the table that the build writes.
 */
#include "player/roster/PlayerMedal.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/loop/EngineTest.h"
#include "framework/io/ByteArray.h"
#include "framework/loading/ResourceLoader.h"
#include "player/character/PlayerBase.h"
#include "player/roster/AppraisesSummery.h"
#include "player/roster/PlayerAppraisesConfig.h"
#include "player/roster/PlayerManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The columns the tests vary; TableBytes derives the others from the id or writes fixed values.
struct Row
{
    uint32_t id;
    uint32_t score;
    uint32_t repeated;
    int32_t priority;
};

// The table's byte layout: a row count, then each row's fields in table order.
std::vector<uint8_t> TableBytes(const std::vector<Row>& rows)
{
    FrameWork::IO::ByteArray data;
    data.Write(static_cast<int32_t>(rows.size()));
    for (const Row& r : rows)
    {
        data.Write(r.id);
        // The id is part of the text, so a test can tell which row was announced: medal 3 shows
        // icon_3, name_3 and anim_3.
        data.Write("icon_" + std::to_string(r.id));
        data.Write("name_" + std::to_string(r.id));
        data.Write("description");
        data.Write(r.score);
        data.Write("");
        data.Write(r.repeated);
        data.Write(r.priority);
        data.Write(int32_t{0});
        data.Write("anim_" + std::to_string(r.id));
        // Ten times the id, which the lookup test reads back through Value() as 30 for medal 3.
        data.Write(int32_t{10 * static_cast<int32_t>(r.id)});
    }
    return data.Bytes();
}

// One call of the announcer. The strings are held by value, so they stay readable after the table
// is reset.
struct Shown
{
    PlayerBase* winner;
    std::string fileName;
    std::string medalName;
    std::string animation;
};

class PlayerMedalTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The folder carries the name of the running test, so tests do not read each other's
        // table.
        _folder =
            std::filesystem::temp_directory_path() /
            ("corvid_medals_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(_folder);
        // Maps the address InitPlayerMedal asks for to the file WriteTable produces. The temporary
        // stream closes at the end of the statement, so the catalog is complete before the store
        // is made.
        std::ofstream(_folder / "catalog.json") << R"({"addresses": {"medalconfiguration": "medals.bytes"}})";
        // Medal 1 counts in every level that wins it; the others once.
        WriteTable({{1, 4, 2, 5}, {2, 3, 1, 1}, {3, 7, 1, 5}, {4, 2, 1, 9}});
        _store = std::make_unique<Engine::AssetStore>(_folder.string());
        FrameWork::ResourceLoader::SetAssetStore(_store.get());
        // With an earlier load still held, InitPlayerMedal would return that operation and never
        // read this folder.
        PlayerMedal::ResetMedalConfigurations();
        PlayerMedal::SetAnnouncer(
            [this](PlayerBase& winner, const Template::MedalConfiguration& row) {
                shown.push_back({&winner, row.FileName(), row.MedalName(), row.BaseMapAnimation()});
            });
        // Captures the fixture rather than a value, so a test can switch gameMode at any point and
        // the next AddMedal sees it.
        PlayerMedal::SetGameModeSource([this] { return gameMode; });
        // AddMedal looks for the winner among this manager's players.
        roster = Engine::SceneObject::Create("controller")->AddComponent<PlayerManager>();
    }
    void TearDown() override
    {
        // Both callbacks capture the fixture but live in static state, so they must go before the
        // fixture does.
        PlayerMedal::SetAnnouncer(nullptr);
        PlayerMedal::SetGameModeSource(nullptr);
        PlayerMedal::ResetMedalConfigurations();
        // The loader was given a raw pointer, so it is withdrawn while _store still owns the
        // object.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        EngineTest::TearDown();
        std::error_code ec;
        // The error_code overload does not throw when the folder cannot be removed, so cleanup
        // does not fail a test.
        std::filesystem::remove_all(_folder, ec);
    }

    void WriteTable(const std::vector<Row>& rows)
    {
        const std::vector<uint8_t> bytes = TableBytes(rows);
        // Binary mode keeps the platform from translating newline bytes inside the table.
        std::ofstream(_folder / "medals.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Waits for the operation, so the rows are in place when this returns.
    static void LoadTable() { PlayerMedal::InitPlayerMedal()->Wait(); }

    // A bot in the roster, playing.
    PlayerBase* AddBot(uint64_t uid)
    {
        PlayerBase* character = Engine::SceneObject::Create("bot")->AddComponent<PlayerBase>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->IsAI = true;
        profile->State = PlayerState::Playing;
        // The profile is attached before the roster hears of the character, so UID and state are
        // already set at that moment.
        character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        EXPECT_TRUE(roster->OnScenePlayerStart(*character));
        return character;
    }
    static PlayerMedal& MedalsOf(PlayerBase* character)
    {
        // Gives the member inside the profile itself. AddMedal finds the winner by this address,
        // so a copy would record without announcing.
        return character->PlayerWrap()->BasicInfo()->Medals;
    }

    GameMode gameMode = GameMode::Elimination;
    PlayerManager* roster = nullptr;
    std::vector<Shown> shown;

private:
    std::filesystem::path _folder;
    std::unique_ptr<Engine::AssetStore> _store;
};

TEST_F(PlayerMedalTest, TheTableIsReadByPositionAndNeverPastItsEnd)
{
    EXPECT_EQ(PlayerMedal::GetMedalConfiguration(1), nullptr) << "nothing before the load";
    LoadTable();
    // ASSERT stops the test here if the load failed, before the row is dereferenced below.
    ASSERT_EQ(PlayerMedal::MedalConfigurations().size(), 4u);
    ASSERT_NE(PlayerMedal::GetMedalConfiguration(3), nullptr);
    EXPECT_EQ(PlayerMedal::GetMedalConfiguration(3)->Value(), 30);
    EXPECT_EQ(PlayerMedal::GetMedalConfiguration(0), nullptr);
    EXPECT_EQ(PlayerMedal::GetMedalConfiguration(5), nullptr);
    // The largest id catches a bounds check that would wrap around.
    EXPECT_EQ(PlayerMedal::GetMedalConfiguration(UINT32_MAX), nullptr);
}

TEST_F(PlayerMedalTest, ANewMedalIsRecordedOncePerLevelAndAnnouncedByItsWinner)
{
    LoadTable();
    // Two bots are present, so the announcement has to pick the right one and not just the first.
    PlayerBase* first = AddBot(11);
    PlayerBase* second = AddBot(12);
    EXPECT_TRUE(MedalsOf(second).AddMedal(3, "level_1_art"));
    // The repeat returns false and must not announce again, which the size of 1 below confirms.
    EXPECT_FALSE(MedalsOf(second).AddMedal(3, "level_1_art"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].winner, second);
    EXPECT_EQ(shown[0].fileName, "icon_3");
    EXPECT_EQ(shown[0].medalName, "name_3");
    EXPECT_EQ(shown[0].animation, "anim_3");
    ASSERT_EQ(MedalsOf(second).Medals().size(), 1u);
    EXPECT_THAT(MedalsOf(second).Medals()[0].ids, ElementsAre(3u));
    EXPECT_THAT(MedalsOf(first).Medals(), IsEmpty());
}

TEST_F(PlayerMedalTest, ARelaxBattleRecordsNoMedal)
{
    LoadTable();
    PlayerBase* bot = AddBot(11);
    // Changed after the load and the bot's start, which works because the mode is asked for at
    // each AddMedal.
    gameMode = GameMode::Relax;
    EXPECT_FALSE(MedalsOf(bot).AddMedal(2, "level_1_art"));
    EXPECT_THAT(MedalsOf(bot).Medals(), IsEmpty());
    EXPECT_THAT(shown, IsEmpty());
    EXPECT_THAT(MedalsOf(bot).GetMedalData(), IsEmpty());
}

TEST_F(PlayerMedalTest, AnIdWithoutARowIsRefusedWithAnError)
{
    std::vector<std::string> errors;
    // The listener captures a local vector by reference, so it is removed before the test returns.
    const int listener = Engine::Log::AddMainThreadListener(
        [&](std::string_view message, std::string_view, Engine::LogKind kind)
        {
            if (kind == Engine::LogKind::Error)
                errors.emplace_back(message);
        });
    // Belongs to no profile, so medals are recorded here without an announcement.
    PlayerMedal medals;
    EXPECT_FALSE(medals.AddMedal(1, "level_1_art")) << "before the table has loaded";
    LoadTable();
    EXPECT_FALSE(medals.AddMedal(0, "level_1_art"));
    EXPECT_FALSE(medals.AddMedal(5, "level_1_art"));
    EXPECT_THAT(medals.Medals(), IsEmpty());
    // One error for each refusal: id 1 without a table, id 0, and id 5 beyond four rows.
    EXPECT_EQ(errors.size(), 3u);
    // Id 4 is the last row, the upper edge of what is accepted.
    EXPECT_TRUE(medals.AddMedal(4, "level_1_art"));
    Engine::Log::RemoveListener(listener);
}

TEST_F(PlayerMedalTest, CountsScoresAndOrder)
{
    LoadTable();
    PlayerMedal medals;
    EXPECT_EQ(medals.GetMedalScore(), 0) << "no summary before the first GetMedalData";
    // Priorities 5 (medal 1), 1 (medal 2), 5 (medal 3) in award order; medal 1 counts every level.
    for (const char* level : {"level_1_art", "level_2_art", "level_3_art"})
    {
        // Three wins of each medal, so the repeat rule makes a difference for medal 1 alone.
        medals.AddMedal(1, level);
        medals.AddMedal(2, level);
        medals.AddMedal(3, level);
    }
    EXPECT_EQ(medals.GetMedalScore(), 0) << "still no summary";
    EXPECT_THAT(medals.GetMedalData(), ElementsAre(2u, 1u, 3u));
    // Medal 1: 3 x 4; medal 2: once 3; medal 3: once 7.
    EXPECT_EQ(medals.GetMedalScore(), 12 + 3 + 7);
    EXPECT_THAT(medals.GetMedalData(), ElementsAre(2u, 1u, 3u)) << "the summary is rebuilt, not added to";
    EXPECT_EQ(medals.GetMedalScore(), 22);
}

TEST_F(PlayerMedalTest, AFinalGradeWithMedalsAddsTheMedalScore)
{
    LoadTable();
    auto config = std::make_shared<PlayerAppraisesConfig>();
    // The upper bounds of C, B, A and S in round one are 4, 6, 8 and 10 points.
    config->eliminationAppraiseRule.round1.cRange.max = 4;
    config->eliminationAppraiseRule.round1.bRange.max = 6;
    config->eliminationAppraiseRule.round1.aRange.max = 8;
    config->eliminationAppraiseRule.round1.sRange.max = 10;
    // The configuration is installed for the whole process, hence the DeInit at the end.
    PlayerAppraisesConfig::SetInstance(config);
    PlayerBasicInfo profile;
    profile.GameAppraises = {Appraise::A, Appraise::None, Appraise::None, Appraise::None};
    profile.Medals.AddMedal(4, "level_1_art");
    profile.Medals.AddMedal(2, "level_1_art");
    // The A grade gives 3 points, within C's bound of 4. The two medals are recorded but not yet
    // summarised, so they add nothing.
    EXPECT_EQ(FinalAppraiseWithMedal(profile, GameMode::Elimination, 1), Appraise::C) << "no summary yet";
    profile.Medals.GetMedalData();
    EXPECT_EQ(FinalAppraise(profile, GameMode::Elimination, 1), Appraise::C);
    // Medal 4 adds 2 points and medal 2 adds 3, which makes 8, the upper bound of A.
    EXPECT_EQ(FinalAppraiseWithMedal(profile, GameMode::Elimination, 1), Appraise::A) << "3 + 2 + 3 points";
    PlayerAppraisesConfig::DeInit();
}

TEST(ShippedMedalTable, EveryMedalUpTo49SitsAtItsPosition)
{
    Engine::Log::SetEchoToStderr(false);
    // Takes away any test store, so the rows come from the table the build writes.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
    PlayerMedal::ResetMedalConfigurations();
    PlayerMedal::InitPlayerMedal()->Wait();
    const std::vector<Template::MedalConfiguration>& rows = PlayerMedal::MedalConfigurations();
    ASSERT_EQ(rows.size(), 49u) << "the build writes content/generated/tables/medalconfiguration.bytes";
    for (uint32_t id = 1; id <= 49; ++id)
    {
        const Template::MedalConfiguration* row = PlayerMedal::GetMedalConfiguration(id);
        // ASSERT rather than EXPECT, because the checks below dereference the row.
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->Id(), id);
        EXPECT_FALSE(row->FileName().empty()) << id;
        EXPECT_GT(row->MedalScore(), 0u) << id;
    }
    // The race's quick-finish threshold is a time in seconds.
    EXPECT_GT(PlayerMedal::GetMedalConfiguration(5)->Value(), 0);
    // Leaves no table behind for whichever test runs next in this process.
    PlayerMedal::ResetMedalConfigurations();
}

} // namespace
} // namespace Wobbly
