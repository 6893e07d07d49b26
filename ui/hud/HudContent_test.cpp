// The content's battle-interface templates, icons and texts load and come wired.
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UITesting.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "framework/localization/BytesLocalizeParser.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/tables/CompetitionLevels.h"
#include "framework/tables/RelaxLevels.h"
#include "ui/hud/BattleHudComponents.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/LevelTarget.h"
#include "ui/hud/PlayerTeamInfo.h"
#include "ui/hud/PropsTips.h"
#include "ui/hud/ScoreBoard.h"
#include "ui/toolkit/ToolkitComponents.h"
#include "ui/toolkit/Tweener.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace Wobbly;

namespace
{
// Fixture over the checked-in content folder rather than tables made up for the test. The loader
// and the configuration manager hold static state, so SetUp points them at this test's store and
// TearDown clears them before the base class tears down. Objects from Make stay under the canvas
// for the whole test.
class HudContentTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        // With CORVID_SOURCE_DIR unset the path is ./content, so the tests then have to start in
        // the source root.
        store = std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") + "/content");
        FrameWork::ResourceLoader::SetAssetStore(store.get());
        FrameWork::ResourceLoader::ResetCatalog();
        ConfigManager::Reset();
        Engine::RegisterUIComponents();
        FrameWork::UI::RegisterToolkitComponents();
        canvas = Engine::UITesting::MakeCanvas();
    }
    void TearDown() override
    {
        // The loader was given a raw pointer while the fixture owns the store, which is destroyed
        // after TearDown. Clearing the pointer here keeps it from dangling into the next test.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        ConfigManager::Reset();
        EngineTest::TearDown();
    }
    Engine::SceneObject* Make(const char* address)
    {
        // A failed load comes back as null rather than failing here, so each caller can report it
        // with the address it asked for.
        Engine::SceneObject* made = FrameWork::ResourceLoader::Instantiate(address);
        if (made != nullptr)
            made->GetTransform()->SetParent(canvas->GetTransform(), false);
        return made;
    }
    std::unique_ptr<Engine::AssetStore> store;
    Engine::SceneObject* canvas = nullptr;
    Engine::LogCapture log;
};
} // namespace

TEST_F(HudContentTest, TheFeedPanelBoardAndWidgetsComeWired)
{
    Engine::SceneObject* feedObject = Make("hud/BattleMessageFeed");
    // The failure message quotes the second-to-last and the first log line. The size is tested
    // first because size() - 2 is unsigned and would wrap to a huge index with fewer than two
    // lines.
    ASSERT_NE(feedObject, nullptr) << (log.Lines().size() < 2 ? std::string() : log.Lines()[log.Lines().size() - 2].text + " | " + log.Lines()[0].text);
    auto* feed = feedObject->GetComponent<GameUIBattleMessage>();
    ASSERT_NE(feed, nullptr);
    // This has to be an ASSERT: the next line indexes cell 0, and with an empty list that read
    // would be out of bounds.
    ASSERT_EQ(feed->IdleCells().size(), 4u);
    const GameUIBattleMessageCellView* cell = feed->IdleCells()[0].Get();
    // The order matters: m_Flag2 is tested before its m_NumText is reached, so an unwired flag
    // fails the check instead of crashing the test.
    EXPECT_TRUE(cell->m_Name1.Get() && cell->m_Name2.Get() && cell->m_ActionIcon.Get() && cell->m_ResultIcon.Get() &&
                cell->m_Flag1.Get() && cell->m_Flag2.Get() && cell->m_Flag2->m_NumText.Get());

    Engine::SceneObject* panelObject = Make("hud/TeamMatePanel");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<PlayerTeamInfo>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->_items.size(), 4u);
    // The entry itself is tested before its fields, so an empty slot is reported and the loop goes
    // on to the remaining ones.
    for (const auto& entry : panel->_items)
        EXPECT_TRUE(entry.Get() && entry->_playerName.Get() && entry->_flagImage.Get() && entry->_iconMic.Get() &&
                    entry->_icon.Get() && entry->_bgMine.Get());

    Engine::SceneObject* boardObject = Make("hud/ScoreBoard");
    ASSERT_NE(boardObject, nullptr);
    auto* board = boardObject->GetComponent<ScoreBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->redTens.size(), 2u);
    EXPECT_EQ(board->blueOnes.size(), 2u);
    for (const char* address : {"hud/CountDownToDeathUI", "hud/MedalUI", "hud/StageDistanceUI", "hud/OtherIndicator"})
        EXPECT_NE(Make(address), nullptr) << address;

    for (const char* icon : {"icon_attack10", "icon_attack40", "effect_drop", "effect_score2", "icon_flag1", "icon_flag2",
                             "Icon_Result_finishing_line"})
        EXPECT_NE(FrameWork::ResourceLoader::Load<Engine::Sprite>(icon), nullptr) << icon;
    // Every icon that the message table names for its kinds exists (attack icons carry the role number).
    for (int id : {1, 3, 4, 5, 7, 20, 1003})
    {
        // The lookup returns a reference, so no null can signal a missing row. Comparing the id
        // shows that the row found is the one asked for.
        const GameMessageConfig& config = ConfigManager::GetGameMessageData(id);
        EXPECT_EQ(config.MessageId, id);
        if (!config.TriggerIcon.empty())
        {
            // Kind 1 holds only the front part of an icon name, and the role number completes it:
            // a row with "icon_attack" would load "icon_attack10". The other kinds hold the full
            // name.
            EXPECT_NE(FrameWork::ResourceLoader::Load<Engine::Sprite>(config.TriggerIcon + (id == 1 ? "10" : "")), nullptr)
                << id;
        }
        // The trigger icon may be left empty, but there is no such exception here: each of these
        // rows must name an effect icon that loads.
        EXPECT_NE(FrameWork::ResourceLoader::Load<Engine::Sprite>(config.EffectIcon), nullptr) << id;
    }
    const std::vector<int32_t>& race = ConfigManager::GetLevelConfig("level_1_art").UseableGameMessage;
    // The list holds message ids. 1003 is also among the ids checked above, so the message this
    // level allows is known to have its row and effect icon.
    EXPECT_NE(std::find(race.begin(), race.end(), 1003), race.end());
}

TEST_F(HudContentTest, EveryLevelRowNamesAWiredObjectiveWidgetAndTheItemTipIsWired)
{
    // SetUp registers just the UI and toolkit components. The objective widgets also use the
    // battle interface's components and the two animation ones, so these are registered before the
    // first Make.
    RegisterBattleHudComponents();
    Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
    Engine::ComponentRegistry::Register<Engine::ClipAnimation>("ClipAnimation");
    // Each kind's template, wired to its labels.
    struct Kind
    {
        const char* address;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // must test its component for null before reading fields, so that a template without the
        // component yields false.
        bool (*wired)(Engine::SceneObject&);
    };
    // For the team score the three size checks come before the index 3 reads and stop the chain
    // when one of them is not 4. LevelTarget_Unltd has no label to check, so the presence of its
    // component is enough.
    const Kind kinds[] = {
        {"LevelTarget_Goal", [](Engine::SceneObject& o) { auto* w = o.GetComponent<LevelTargetGoal>(); return w && w->GoalNumText.Get() && w->GoalNum.Get() && w->GoalNumAnimation.Get(); }},
        {"LevelTarget_Survive", [](Engine::SceneObject& o) { auto* w = o.GetComponent<LevelTargetSurvive>(); return w && w->killNumText.Get() && w->killNum.Get(); }},
        {"LevelTarget_Hunt", [](Engine::SceneObject& o) { auto* w = o.GetComponent<LevelTargetHunt>(); return w && w->humanNum.Get() && w->humanNumtext.Get(); }},
        {"LevelTarget_Ball", [](Engine::SceneObject& o) { auto* w = o.GetComponent<LevelTargetBall>(); return w && w->group0Score.Get() && w->group1Score.Get() && w->gameTime.Get() && w->group1AddPointAnimator.Get(); }},
        {"LevelTarget_Snow", [](Engine::SceneObject& o) { auto* w = o.GetComponent<LevelTargetSnow>(); return w && w->playerScoreText.Get() && w->gameTime.Get(); }},
        {"LevelTarget_Fly", [](Engine::SceneObject& o) { auto* w = o.GetComponent<LevelTargetFly>(); return w && w->ItemNumText.Get(); }},
        {"LevelTarget_TeamScore", [](Engine::SceneObject& o) { auto* w = o.GetComponent<LevelTargetTeamScore>(); return w && w->_groupScore.size() == 4 && w->_scoreItems.size() == 4 && w->TeamColors.size() == 4 && w->_scoreBg1[3].Get() && w->_teamAnimator[3].Get(); }},
        {"LevelTarget_TrafficLight", [](Engine::SceneObject& o) { auto* w = o.GetComponent<LevelTargetTrafficLight>(); return w && w->GreenImageGO.Get() && w->YellowImageGO.Get() && w->RedImageGO.Get(); }},
        {"LevelTarget_Unltd", [](Engine::SceneObject& o) { return o.GetComponent<LevelTargetUnltd>() != nullptr; }},
    };
    for (const Kind& k : kinds)
    {
        Engine::SceneObject* made = Make(k.address);
        // Stops the test on a failed load, since the next line dereferences the object. The last
        // log line is added to the message when there is one.
        ASSERT_NE(made, nullptr) << k.address << (log.Lines().empty() ? std::string() : " " + log.Lines().back().text);
        EXPECT_TRUE(k.wired(*made)) << k.address;
        EXPECT_NE(made->GetComponent<FrameWork::Tween::Tweener>(), nullptr) << k.address << " shows itself";
    }
    // Every row of both level tables names one of them (or the race banner) that loads.
    std::vector<std::string> named;
    // A missing row is skipped here without a failure of its own; the count after both loops
    // catches it.
    for (uint32_t id = 1; id <= 32; ++id)
        if (const Template::ILevelMode* row = ConfigManager::GetRelaxLevel(id))
            named.push_back(row->LevelTargetUI());
    for (uint32_t id : {4u, 5u})
        if (const Template::ILevelMode* row = ConfigManager::GetCompetitionLevel(id))
            named.push_back(row->LevelTargetUI());
    // 32 relax rows plus competition rows 4 and 5 make 34. If relax row 7 were missing, the count
    // would be 33.
    EXPECT_EQ(named.size(), 34u);
    for (const std::string& address : named)
    {
        Engine::SceneObject* made = Make(address.c_str());
        ASSERT_NE(made, nullptr) << address;
        // Looking up the base class accepts whichever objective kind the row names. The loop
        // therefore proves that a widget loads, not that it is the right one for the level.
        EXPECT_NE(made->GetComponent<LevelTargetBase>(), nullptr) << address;
    }
    // Two rows are pinned to exact names, because a table with its names mixed up would still pass
    // the loop above.
    EXPECT_EQ(ConfigManager::GetRelaxLevel(32)->LevelTargetUI(), "LevelTarget_TrafficLight");
    EXPECT_EQ(ConfigManager::GetRelaxLevel(1)->LevelTargetUI(), "LevelTarget_Goal");

    // The item battle's tip: every kind has its sprite.
    Engine::SceneObject* tipObject = Make("PropsTips");
    ASSERT_NE(tipObject, nullptr);
    auto* tip = tipObject->GetComponent<PropsTips>();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->_propIconImg.Get(), nullptr);
    for (int kind = 0; kind < 4; ++kind)
    {
        // Each kind from 0 to 3 must leave the tip object active right after SetData. DoHide then
        // runs before the next kind is set.
        tip->SetData(kind, 1.0f);
        EXPECT_TRUE(tipObject->ActiveSelf()) << kind;
        tip->DoHide();
    }
}

// The ids come from the configuration files instead of a fixed range, so a level added to one of
// them is checked without a change here.
TEST_F(HudContentTest, EveryLevelTheConfigurationsListHasItsRowAndItsWidgetLoads)
{
    RegisterBattleHudComponents();
    Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
    Engine::ComponentRegistry::Register<Engine::ClipAnimation>("ClipAnimation");
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    const std::string folder = std::string(source != nullptr ? source : ".") + "/content/config/";
    // Relax and elimination battles read the relax table, group competitions the competition table.
    std::vector<uint32_t> relax;
    std::vector<uint32_t> competition;
    for (const char* name : {"server.json", "elimination.json", "competition.json"})
    {
        // A file that cannot be opened gives the parser empty input, which makes it throw. The
        // test then fails instead of going on with no levels.
        const nlohmann::json config = nlohmann::json::parse(std::ifstream(folder + name));
        // The parsed value is const, and the const operator[] of nlohmann::json needs the key to
        // exist. All three files must therefore have relaxConfig, while the other two sections are
        // optional and looked up with contains first.
        for (const nlohmann::json& level : config["relaxConfig"]["relaxLevels"])
            relax.push_back(level["levelId"]);
        if (config.contains("eliminationConfig"))
            for (const char* bucket : {"bucketALevels", "bucketBLevels", "bucketCLevels", "bucketDLevels"})
                for (const nlohmann::json& level : config["eliminationConfig"][bucket])
                    relax.push_back(level["levelId"]);
        if (config.contains("competitionConfig"))
            for (const nlohmann::json& level : config["competitionConfig"]["competitionLevels"])
                competition.push_back(level["levelId"]);
    }
    // Lower bounds keep the loops below from passing on nearly empty lists. Repeats count, as an
    // id listed in two files is added twice.
    ASSERT_GE(relax.size(), 20u);
    ASSERT_GE(competition.size(), 3u);
    // An ASSERT inside this lambda returns from the lambda alone. A bad relax level ends the relax
    // pass, and the competition pass still runs.
    const auto rowsLoad = [this](const std::vector<uint32_t>& ids,
                                 const Template::ILevelMode* (*row)(uint32_t), const char* table)
    {
        for (const uint32_t id : ids)
        {
            const Template::ILevelMode* mode = row(id);
            ASSERT_NE(mode, nullptr) << table << " level " << id << " has no row";
            Engine::SceneObject* made = Make(mode->LevelTargetUI().c_str());
            ASSERT_NE(made, nullptr) << table << " level " << id << ": " << mode->LevelTargetUI();
            EXPECT_NE(made->GetComponent<LevelTargetBase>(), nullptr) << table << " level " << id;
        }
    };
    rowsLoad(relax, &ConfigManager::GetRelaxLevel, "relax");
    rowsLoad(competition, &ConfigManager::GetCompetitionLevel, "competition");
}

TEST_F(HudContentTest, TheMedalTextsUnderTheProjectsTableAreChinese)
{
    namespace L = FrameWork::Localization;
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") + "/content/generated/localize.bytes", std::ios::binary);
    ASSERT_TRUE(in.good());
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(L::LocalizeManager::Register(L::BytesLocalizeParser(bytes, {"English", "Chinese"})));
    const L::SystemLanguage medal = L::LocalizeManager::ForcedLanguage(L::SystemLanguage::ChineseSimplified);
    for (int id = 1; id <= 49; ++id)
    {
        const std::string key = "Medal_Desc_" + std::to_string(id);
        const std::string text = L::LocalizeManager::GetLang(key, medal);
        // A result equal to the key is treated as a missing text.
        EXPECT_NE(text, key);
        // In UTF-8, U+4E00 starts with byte E4, and continuation bytes end at BF, so a byte of E4
        // or more can only be a lead byte. "é" (C3 A9) does not count, while U+4E2D (E4 B8 AD)
        // does. The cast is needed because a signed char would hold E4 as -28.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE4; }))
            << key << ": " << text;
    }
    // The registered table is static state that TearDown does not touch, so the test drops it
    // itself.
    L::LocalizeManager::Reset();
}
