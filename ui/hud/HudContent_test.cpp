// The content's battle-interface templates, icons and texts load and come wired.
#include "engine/assets/AssetStore.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UITesting.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/PlayerTeamInfo.h"
#include "ui/hud/ScoreBoard.h"
#include "ui/toolkit/ToolkitComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Wobbly;

namespace
{
class HudContentTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const char* source = std::getenv("CORVID_SOURCE_DIR");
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
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        ConfigManager::Reset();
        EngineTest::TearDown();
    }
    Engine::SceneObject* Make(const char* address)
    {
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
    ASSERT_NE(feedObject, nullptr) << (log.Lines().size() < 2 ? std::string() : log.Lines()[log.Lines().size() - 2].text + " | " + log.Lines()[0].text);
    auto* feed = feedObject->GetComponent<GameUIBattleMessage>();
    ASSERT_NE(feed, nullptr);
    ASSERT_EQ(feed->IdleCells().size(), 4u);
    const GameUIBattleMessageCellView* cell = feed->IdleCells()[0].Get();
    EXPECT_TRUE(cell->m_Name1.Get() && cell->m_Name2.Get() && cell->m_ActionIcon.Get() && cell->m_ResultIcon.Get() &&
                cell->m_Flag1.Get() && cell->m_Flag2.Get() && cell->m_Flag2->m_NumText.Get());

    Engine::SceneObject* panelObject = Make("hud/TeamMatePanel");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<PlayerTeamInfo>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->_items.size(), 4u);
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
        const GameMessageConfig& config = ConfigManager::GetGameMessageData(id);
        EXPECT_EQ(config.MessageId, id);
        if (!config.TriggerIcon.empty())
        {
            EXPECT_NE(FrameWork::ResourceLoader::Load<Engine::Sprite>(config.TriggerIcon + (id == 1 ? "10" : "")), nullptr)
                << id;
        }
        EXPECT_NE(FrameWork::ResourceLoader::Load<Engine::Sprite>(config.EffectIcon), nullptr) << id;
    }
    const std::vector<int32_t>& race = ConfigManager::GetLevelConfig("level_1_art").UseableGameMessage;
    EXPECT_NE(std::find(race.begin(), race.end(), 1003), race.end());
}
