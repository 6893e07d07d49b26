/*
 * Clicks the panel's buttons and follows the messages either into the battle-message feed or into
 * a listener added by the test. The fixture points the loader at the content folder, resets the
 * shared managers around each test and seeds the random generator. Panel builds the controls and
 * the feed and runs one frame; from then on the tests act through clicks, slider moves and the
 * toggle. Together they cover locked and unlocked player choice, level switching and a click with
 * no listener.
 */
#include "match/tools/TestGameMessage.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "match/common/GameEventAdapter.h"
#include "ui/hud/GameMessageManager.h"
#include "ui/hud/GameUIBattleMessage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace Wobbly
{
namespace
{

// The panel and a battle-message feed, on the shipped level and message tables.
class TestGameMessageTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        Engine::EngineTest::SetUp();
        // Without the variable, the content folder is looked for under the working directory.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        _content =
            std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") + "/content");
        // The loader is handed a raw pointer while the fixture keeps ownership, so TearDown
        // withdraws it before `_content` is destroyed.
        FrameWork::ResourceLoader::SetAssetStore(_content.get());
        FrameWork::ResourceLoader::ResetCatalog();
        ConfigManager::Reset();
        GameMessageManager::Reset();
        // A fixed seed repeats the same draws on each run, so the later check that both one and
        // two targets occur cannot pass one time and fail the next.
        Engine::Random::SetSeed(11);
    }
    void TearDown() override
    {
        // The managers are shared between tests; resetting them on both sides keeps one test's
        // level and listener out of the next.
        GameMessageManager::Reset();
        ConfigManager::Reset();
        Engine::Runtime::Reset();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        Engine::EngineTest::TearDown();
    }

    // The panel with its buttons, level slider at `level`, label and lock toggle, then the feed.
    TestGameMessage* Panel(float level, bool locked)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("TestGameMessage");
        // Kept inactive while it is built: OnCreated wires whatever controls are set at that
        // moment, so they must be assigned before the object is activated.
        object->SetActive(false);
        auto* panel = object->AddComponent<TestGameMessage>();
        for (Engine::Ref<Engine::Button>* button :
             {&panel->_btnAttack, &panel->_btnPropEffect, &panel->_btnBreakOccupy, &panel->_btnDead, &panel->_btnDrop,
              &panel->_btnScore, &panel->_btnGoal, &panel->_btnResetLevel})
            *button = Engine::SceneObject::Create("button")->AddComponent<Engine::Button>();
        Engine::Slider* slider = Engine::SceneObject::Create("slider")->AddComponent<Engine::Slider>();
        slider->SetMaxValue(40.0f);
        slider->SetValueWithoutNotify(level);
        panel->_levelSlider = slider;
        panel->_levelLabel = Engine::SceneObject::Create("label")->AddComponent<Engine::Text>();
        Engine::Toggle* toggle = Engine::SceneObject::Create("lock")->AddComponent<Engine::Toggle>();
        // No change event is needed, because Wire reads the toggle's starting state itself.
        toggle->SetIsOnWithoutNotify(locked);
        panel->_lockPlayerToggle = toggle;
        object->SetActive(true);
        feed = Engine::SceneObject::Create("feed")->AddComponent<GameUIBattleMessage>();
        // This frame lets OnBegin run, which adds the manager's listener, activates the level and
        // fills the label.
        Frames(1);
        return panel;
    }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Get().Frame(0.1f);
    }

    // Filled by Panel, so a test has to call that before reading it.
    GameUIBattleMessage* feed = nullptr;

private:
    std::unique_ptr<Engine::AssetStore> _content;
};

// With the lock on, each kind the level shows reaches the feed with the first fake player as trigger
// (or none, for the kinds without one) and the second as the only target.
TEST_F(TestGameMessageTest, EachButtonsMessageReachesTheFeedWithTheLockedPlayers)
{
    // Level 16 is chosen because its messages include the four kinds clicked below; the lock makes
    // the expected players known.
    TestGameMessage* panel = Panel(16.0f, true);
    ASSERT_EQ(panel->Players().size(), 10u);
    EXPECT_EQ(panel->Players()[0].NickName, "Player_1");
    EXPECT_TRUE(panel->LockPlayer());
    EXPECT_TRUE(GameMessageManager::Instance().GetBattleMessageMap().contains(1)) << "Level_16_art's messages";

    struct Case
    {
        Engine::Ref<Engine::Button> TestGameMessage::*button;
        GameMessageType type;
        bool trigger;
    };
    const Case cases[] = {{&TestGameMessage::_btnAttack, GameMessageType::Attack, true},
                          {&TestGameMessage::_btnDead, GameMessageType::PlayerDead, false},
                          {&TestGameMessage::_btnDrop, GameMessageType::PlayerDrop, false},
                          {&TestGameMessage::_btnGoal, GameMessageType::ReachGoal, false}};
    size_t count = 0;
    for (const Case& c : cases)
    {
        (panel->*c.button)->onClick.Invoke();
        // The feed's list keeps growing, so the expected count rises by one per click and the
        // newest message is read from the back.
        ASSERT_EQ(feed->AllDataList().size(), ++count) << static_cast<int>(c.type);
        const GameMessageStruct& shown = feed->AllDataList().back();
        EXPECT_EQ(shown.MessageType, c.type);
        // UID 1 is the first fake player, and 0 means that the message named no trigger.
        EXPECT_EQ(shown.TriggerPlayerInfo.UID, c.trigger ? 1u : 0u);
        // The target list is optional, so its presence is asserted before it is opened.
        ASSERT_TRUE(shown.TargetPlayerInfoList.has_value());
        ASSERT_EQ(shown.TargetPlayerInfoList->size(), 1u);
        EXPECT_EQ(shown.TargetPlayerInfoList->front().NickName, "Player_2");
        EXPECT_FALSE(shown.IsCombineMessage);
    }
}

// Unlocked: a random trigger and one or two distinct targets among the fake players; the score and item
// messages carry a value of their lists.
TEST_F(TestGameMessageTest, UnlockedMessagesTakeOneOrTwoDistinctFakeTargets)
{
    TestGameMessage* panel = Panel(1.0f, false);
    std::vector<GameMessageStruct> raised;
    // Catches messages at the event itself, so the result does not depend on which kinds level 1
    // shows. The callback holds `raised` by reference and is removed as soon as the clicks are
    // done.
    const auto listening = GameEventAdapter::GameMessage.Add([&](const GameMessageStruct& m) { raised.push_back(m); });
    std::set<size_t> sizes;
    for (int i = 0; i < 40; ++i)
    {
        panel->_btnBreakOccupy->onClick.Invoke();
        panel->_btnScore->onClick.Invoke();
        panel->_btnPropEffect->onClick.Invoke();
    }
    GameEventAdapter::GameMessage.Remove(listening);
    // Forty rounds of three buttons make 120.
    ASSERT_EQ(raised.size(), 120u) << "one raise per click";
    for (const GameMessageStruct& m : raised)
    {
        ASSERT_TRUE(m.HasTargets());
        sizes.insert(m.TargetPlayerInfoList->size());
        std::set<uint64_t> uids;
        for (const GamePlayerInfoStruct& target : *m.TargetPlayerInfoList)
        {
            EXPECT_TRUE(target.UID >= 1 && target.UID <= 10);
            uids.insert(target.UID);
        }
        // The set drops repeats, so equal sizes mean that no player is targeted twice in one
        // message.
        EXPECT_EQ(uids.size(), m.TargetPlayerInfoList->size()) << "distinct";
        if (m.MessageType == GameMessageType::PlayerAddScore)
        {
            EXPECT_TRUE(m.EffectValue == 2 || m.EffectValue == 5 || m.EffectValue == 30) << m.EffectValue;
            EXPECT_EQ(m.TriggerPlayerInfo.UID, 0u) << "a score names no trigger";
        }
        else
        {
            // The remaining kinds, BreakOccupy and PropEffect, both name a trigger, so the UID
            // must not be the empty player's 0.
            EXPECT_GE(m.TriggerPlayerInfo.UID, 1u);
            if (m.MessageType == GameMessageType::PropEffect)
            {
                EXPECT_NE(std::find(TestGameMessage::_PropList.begin(), TestGameMessage::_PropList.end(),
                                    m.EffectValue),
                          TestGameMessage::_PropList.end());
            }
        }
    }
    // Over all the clicks both sizes have to turn up and no other: never an empty list, never a
    // third target.
    EXPECT_EQ(sizes, (std::set<size_t>{1, 2}));
}

TEST_F(TestGameMessageTest, TheSliderRefreshesTheLabelAndTheResetButtonSwitchesTheLevel)
{
    TestGameMessage* panel = Panel(9.0f, false);
    // This text comes from OnBegin, as the slider has not sent a change yet.
    EXPECT_EQ(panel->_levelLabel->GetText(), "当前关卡 <color=greed>9</color>");
    // Moving the slider refreshes the label alone; the manager keeps its level until the reset
    // button is clicked.
    panel->_levelSlider->SetValue(1.0f);
    EXPECT_EQ(panel->_levelLabel->GetText(), "当前关卡 <color=greed>1</color>");
    EXPECT_FALSE(GameMessageManager::Instance().GetBattleMessageMap().contains(1002)) << "still level 9";
    panel->_btnResetLevel->onClick.Invoke();
    EXPECT_FALSE(GameMessageManager::Instance().GetBattleMessageMap().contains(1002))
        << "\"Level_1_art\" is not the race's scene name";
    panel->_levelSlider->SetValue(16.0f);
    panel->_btnResetLevel->onClick.Invoke();
    // Key 1 is among the messages of level 16, so finding it shows that the click switched the
    // level.
    EXPECT_TRUE(GameMessageManager::Instance().GetBattleMessageMap().contains(1));

    // Nobody listening: nothing is raised.
    GameMessageManager::Instance().RemoveListener();
    // SetIsOn sends the change event, unlike the silent setter in Panel, so this exercises the
    // toggle's listener.
    panel->_lockPlayerToggle->SetIsOn(true);
    EXPECT_TRUE(panel->LockPlayer());
    // With the manager's listener gone the event is empty, so Raise returns before it builds a
    // message.
    panel->_btnAttack->onClick.Invoke();
    EXPECT_TRUE(feed->AllDataList().empty());
}

} // namespace
} // namespace Wobbly
