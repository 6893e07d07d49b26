// The battle-message model and the message feed.
#include "engine/picture/PictureWriter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "ui/hud/GameMessageManager.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/HudTestSupport.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::UITesting::MakeRect;
using Engine::UITesting::MakeWidget;

namespace
{
constexpr uint64_t kLocal = 5000 + 1; // the roster fixture's first human

// Supplies a message table, a hand-built feed with its cells, and short helpers for messages.
// Tests either send a message through the event adapter, which exercises the model, or call
// MessageTrigger on a feed, which skips the model and its time stamp.
class BattleMessageTest : public HudSceneTest
{
protected:
    void SetUp() override
    {
        // In the rows below, the first number is the message id, the second its team area and the
        // last the window in seconds within which it can merge. Item effects are looked up by
        // their effect value, hence the row 1005.
        HudSceneTest::SetUp();
        // Attack (window 3 s), drop (window 3 s), score, item effect, and one message of each team area.
        Messages({Message(1, 1, "icon_attack", "effect_attack", 3.0f), Message(4, 1, "", "effect_dead", 0.0f),
                  Message(5, 1, "", "effect_drop", 3.0f), Message(6, 1, "", "effect_score", 0.0f),
                  Message(7, 2, "", "effect_goal", 0.0f), Message(3, 4, "icon_break", "effect_break", 0.0f),
                  Message(1005, 1, "icon_prop", "effect_prop", 0.0f)});
    }

    // Builds one complete cell with every widget the view refers to. The feed is never handed the
    // cells: it has to find them among its children.
    GameUIBattleMessageCellView* MakeCell(Engine::SceneObject* feed, int index)
    {
        Engine::SceneObject* cell = MakeRect(feed, "cell" + std::to_string(index), {0.5f, 1}, {0, 0}, {680, 64});
        auto* view = cell->AddComponent<GameUIBattleMessageCellView>();
        view->m_BgIcon = cell->AddComponent<Engine::Image>();
        auto text = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size)
        {
            Engine::Text* t = MakeWidget<Engine::Text>(cell, name, {0, 0.5f}, at, size);
            t->SetFontSize(28);
            return t;
        };
        view->m_Name1 = text("name1", {130, 0}, {220, 56});
        view->m_Name2 = text("name2", {480, 0}, {260, 56});
        view->m_ScoreText = text("score", {640, 0}, {60, 56});
        view->m_ActionIcon = MakeWidget<Engine::Image>(cell, "action", {0, 0.5f}, {270, 0}, {48, 48});
        view->m_ResultIcon = MakeWidget<Engine::Image>(cell, "result", {0, 0.5f}, {620, 0}, {48, 48});
        for (int i = 0; i < 2; ++i)
        {
            Engine::SceneObject* badge = MakeRect(cell, "flag", {0, 0.5f}, {i == 0 ? 14.0f : 340.0f, 0}, {28, 28});
            badge->AddComponent<Engine::Image>()->SetColor({1, 0.8f, 0.2f, 1});
            auto* flag = badge->AddComponent<CommonFlagCom>();
            flag->m_NumText = MakeWidget<Engine::Text>(badge, "num", {0.5f, 0.5f}, {0, 0}, {28, 28});
            (i == 0 ? view->m_Flag1 : view->m_Flag2) = flag;
        }
        // A cell starts hidden, since it has no message to show yet.
        cell->SetActive(false);
        return view;
    }
    GameUIBattleMessage* MakeFeed(int cells, GameUIBattleMessage::MessageDir dir = GameUIBattleMessage::MessageDir::Top_Down)
    {
        Engine::SceneObject* feed = MakeRect(canvas, "feed", {0, 1}, {360, -160}, {700, 300});
        // The feed stays inactive until its cells exist and its direction is set, so that its
        // activation sees both.
        feed->SetActive(false);
        for (int i = 0; i < cells; ++i)
            MakeCell(feed, i);
        auto* component = feed->AddComponent<GameUIBattleMessage>();
        component->_dir = dir;
        feed->SetActive(true);
        return component;
    }
    static GameMessageStruct Msg(GameMessageType type, GamePlayerInfoStruct trigger,
                                 std::vector<GamePlayerInfoStruct> targets, int32_t effect, float time)
    {
        GameMessageStruct m(type, trigger, std::move(targets), effect);
        // Tests that feed a message directly choose its time here, which lets them place two
        // messages an exact distance apart without running frames.
        m.TriggerTime = time;
        return m;
    }
    // The latest message is at the back of the shown cells. At least one cell must be showing.
    static const GameUIBattleMessageCellView& Newest(const GameUIBattleMessage& feed)
    {
        return *feed.ShownCells().back().Get();
    }
    // Strips the markup, so a comparison sees what a player would read rather than the colour tags
    // around it.
    static std::string Shown(const Engine::Ref<Engine::Text>& text) { return Engine::TextMarkup::PlainText(text->GetText()); }
};
} // namespace

TEST_F(BattleMessageTest, ReceiptDropsEmptyItemEffectsPutsTheLocalPlayerFirstAndStampsTheTime)
{
    Human(1, 0, -1, true);
    GameMessageManager& model = GameMessageManager::Instance();
    // The model hears the event only between AddListener and RemoveListener; the end of this test
    // checks the second half.
    model.AddListener();
    std::vector<GameMessageStruct> passed;
    model.RegisterGameBattleMessage([&](const GameMessageStruct& m) { passed.push_back(m); });
    // The set of active ids decides what is passed on to the callback: 1 lets the attacks through,
    // while 20 is there to show that it does not stand in for an item effect's own id.
    model.GetBattleMessageMap() = {1, 20};
    // Moves the clock off zero, so that a stamped time can be told from the 0 the messages are
    // sent with.
    Frames(3, 0.1f);

    // Nobody reached comes in two forms, and both are dropped: first no target list at all, then a
    // list that is present but empty.
    GameMessageStruct empty;
    empty.MessageType = GameMessageType::PropEffect;
    GameEventAdapter::GameMessage.Invoke(empty);
    empty.TargetPlayerInfoList.emplace();
    GameEventAdapter::GameMessage.Invoke(empty);
    EXPECT_TRUE(model.GetAllMessage().empty()) << "an item effect that reached nobody is never stored";

    const GamePlayerInfoStruct a = Record(7), b = Record(8), local = Record(kLocal);
    struct Case
    {
        std::vector<GamePlayerInfoStruct> in, out;
    };
    // Every entry of the local player moves to the front, duplicates included. The others do not
    // keep their order: a, local, b, local becomes local, local, b, a. Lists without the local
    // player stay as they are.
    const Case cases[] = {{{a, local, b, local}, {local, local, b, a}}, {{a}, {a}}, {{local}, {local}}, {{a, b}, {a, b}}};
    for (const Case& c : cases)
    {
        GameEventAdapter::GameMessage.Invoke(Msg(GameMessageType::Attack, a, c.in, -1, 0.0f));
        EXPECT_EQ(*model.GetAllMessage().back().TargetPlayerInfoList, c.out);
        EXPECT_FLOAT_EQ(model.GetAllMessage().back().TriggerTime, Engine::Time::TimeSinceStart());
        EXPECT_GT(model.GetAllMessage().back().TriggerTime, 0.0f);
    }
    // One call for each of the four cases; the two empty item effects never got this far.
    EXPECT_EQ(passed.size(), 4u);

    GameEventAdapter::GameMessage.Invoke(Msg(GameMessageType::PropEffect, a, {b}, 1005, 0.0f));
    EXPECT_EQ(passed.size(), 4u) << "20 active is not 1005 active";
    model.GetBattleMessageMap().insert(1005);
    GameEventAdapter::GameMessage.Invoke(Msg(GameMessageType::PropEffect, a, {b}, 1005, 0.0f));
    EXPECT_EQ(passed.size(), 5u);
    // Four attacks and two item effects. The active set limits only what is passed on, not what is
    // stored.
    EXPECT_EQ(model.GetAllMessage().size(), 6u) << "filtered messages are still kept";

    model.RemoveListener();
    GameEventAdapter::GameMessage.Invoke(Msg(GameMessageType::Attack, a, {b}, -1, 0.0f));
    EXPECT_EQ(model.GetAllMessage().size(), 6u);
}

TEST_F(BattleMessageTest, TheListKeepsTheNewestThousandAndOneLoadServesEveryRequestOfAnAddress)
{
    GameMessageManager& model = GameMessageManager::Instance();
    model.AddListener();
    // The effect value serves as a serial number from 0 to 1001. With 1002 messages and room for
    // 1000, numbers 0 and 1 fall out and 2 is at the front.
    for (int i = 0; i < 1002; ++i)
        GameEventAdapter::GameMessage.Invoke(Msg(GameMessageType::Attack, Record(1), {Record(2)}, i, 0.0f));
    ASSERT_EQ(model.GetAllMessage().size(), GameMessageManager::kMaxMessages);
    EXPECT_EQ(model.GetAllMessage().front().EffectValue, 2);

    Png("icon_a", Engine::Color::Red());
    Png("icon_b", Engine::Color::Blue());
    std::vector<std::shared_ptr<const Engine::Sprite>> got;
    // Both requests are made before a frame runs, so the second arrives while the first is still
    // loading. Both callbacks must then get the same sprite, with one cache entry between them.
    model.LoadIconSp("icon_a", [&](auto sprite) { got.push_back(sprite); });
    model.LoadIconSp("icon_a", [&](auto sprite) { got.push_back(sprite); });
    EXPECT_TRUE(got.empty()) << "the second request waits for the first";
    Frames(2);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(model.CachedIcons(), 1u);
    // An empty address answers at once with null: no frame runs between the call and the check.
    model.LoadIconSp("", [&](auto sprite) { got.push_back(sprite); });
    EXPECT_EQ(got.back(), nullptr);

    // A slow load must not overwrite what a later request for the same image showed.
    Engine::Image* image = MakeWidget<Engine::Image>(canvas, "icon", {0.5f, 0.5f}, {0, 0}, {20, 20});
    // The load of icon_b is still pending when icon_a, already cached, is shown. When icon_b
    // arrives two frames later it must be ignored, because the image has since been given another
    // address.
    model.SetIconSp(image, "icon_b", true);
    model.SetIconSp(image, "icon_a", true);
    EXPECT_EQ(image->GetSprite(), got[0]) << "a cached icon shows at once";
    Frames(2);
    EXPECT_EQ(image->GetSprite(), got[0]);
    // A failed load hides the image's object and logs the address, instead of leaving the previous
    // icon on screen.
    model.SetIconSp(image, "missing_icon", true);
    Frames(2);
    EXPECT_FALSE(image->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(log.Contains("Load Texture fail,Check!!!missing_icon"));
    // An empty address must leave the image hidden as well.
    model.SetIconSp(image, "", true);
    EXPECT_FALSE(image->GetSceneObject()->ActiveSelf());

    // Disposing empties both the message list and the icon cache.
    model.Dispose();
    EXPECT_TRUE(model.GetAllMessage().empty());
    EXPECT_EQ(model.CachedIcons(), 0u);
}

TEST_F(BattleMessageTest, AFourthMessageRecyclesTheOldestCellAndCellsStackEitherWay)
{
    Human(1, 0, -1, true);
    for (const auto dir : {GameUIBattleMessage::MessageDir::Top_Down, GameUIBattleMessage::MessageDir::Down_Top})
    {
        GameUIBattleMessage* feed = MakeFeed(3, dir);
        // Remembers which cell took each message, so that reuse can be checked by pointer.
        std::vector<GameUIBattleMessageCellView*> order;
        for (int i = 0; i < 4; ++i)
        {
            feed->MessageTrigger(Msg(GameMessageType::PlayerDead, EmptyPlayerInfo(), {Record(10 + i)}, 0, 0.0f));
            order.push_back(feed->ShownCells().back().Get());
        }
        ASSERT_EQ(feed->ShownCells().size(), 3u);
        EXPECT_EQ(order[3], order[0]) << "the oldest cell was refilled and placed last";
        EXPECT_EQ(Shown(order[3]->m_Name2), "n13");
        // Cells are 73 apart and index 0 is the oldest. Top_Down gives -73, -146, -219; Down_Top
        // starts from the bottom of the feed's 300 height and gives -300, -227, -154.
        for (std::size_t i = 0; i < 3; ++i)
        {
            const float y = feed->ShownCells()[i]->GetComponent<Engine::RectTransform>()->AnchoredPosition().y;
            const float want = dir == GameUIBattleMessage::MessageDir::Top_Down ? -73.0f * static_cast<float>(i + 1)
                                                                                 : 73.0f * static_cast<float>(i) - 300.0f;
            EXPECT_FLOAT_EQ(y, want) << i;
        }
        // The data list keeps all four messages although only three have a cell.
        EXPECT_EQ(feed->DataList().size(), 4u);
        // 25 frames of 0.1 s make 2.5 s, safely past the two seconds a cell stays up. The cells
        // then have to be back among the idle ones, ready for reuse.
        Frames(25, 0.1f);
        EXPECT_TRUE(feed->ShownCells().empty()) << "cells hide themselves after two seconds";
        EXPECT_EQ(feed->IdleCells().size(), 3u);
        // Removed at once, so the feed of the next direction does not share the canvas with this
        // one.
        Engine::Object::DestroyImmediate(feed->GetSceneObject());
    }
}

// A fall names only its victim. When a hit on the same player came shortly before, the feed merges
// the two and credits the attacker; the times given to the messages decide which case applies.
TEST_F(BattleMessageTest, AFallSoonAfterAHitShowsAsTheAttackersDeedAndLaterNotAtAll)
{
    Human(1, 0, -1, true);
    const GamePlayerInfoStruct a = Record(7, 0, -1, "A", 20), b = Record(8, 0, -1, "B", 30);
    GameUIBattleMessage* feed = MakeFeed(3);

    // The list is still empty here, so the fall shows without a cause and the first name stays
    // blank.
    feed->MessageTrigger(Msg(GameMessageType::PlayerDrop, EmptyPlayerInfo(), {b}, 0, 1.0f));
    ASSERT_EQ(feed->ShownCells().size(), 1u) << "a first fall shows";
    EXPECT_EQ(Shown(Newest(*feed).m_Name1), "");

    feed->MessageTrigger(Msg(GameMessageType::Attack, a, {b}, -1, 10.0f));
    // The icon address is the table's name followed by a number from the trigger's record, here 20
    // for A. B carries 30, so a mix-up of the two would show.
    EXPECT_EQ(Newest(*feed).ActionIconAddress(), "icon_attack20");
    // 1.5 s after the hit, inside the 3 s window.
    feed->MessageTrigger(Msg(GameMessageType::PlayerDrop, EmptyPlayerInfo(), {b}, 0, 11.5f));
    ASSERT_EQ(feed->ShownCells().size(), 3u);
    // The merged message keeps the fall's type but takes the hit's effect value and trigger. Its
    // cell therefore shows A's attack icon beside the fall's result icon.
    const GameMessageStruct& merged = feed->AllDataList().back();
    EXPECT_TRUE(merged.IsCombineMessage);
    EXPECT_EQ(merged.EffectValue, -1);
    EXPECT_EQ(merged.MessageType, GameMessageType::PlayerDrop);
    EXPECT_EQ(Shown(Newest(*feed).m_Name1), "A");
    EXPECT_EQ(Shown(Newest(*feed).m_Name2), "B");
    EXPECT_EQ(Newest(*feed).ActionIconAddress(), "icon_attack20");
    EXPECT_EQ(Newest(*feed).ResultIconAddress(), "effect_drop");

    // A second hit on B soon after merges with the first, and names the attacker's icon once.
    feed->MessageTrigger(Msg(GameMessageType::Attack, a, {b}, -1, 12.0f));
    ASSERT_TRUE(feed->AllDataList().back().IsCombineMessage);
    EXPECT_EQ(feed->AllDataList().back().MessageType, GameMessageType::Attack);
    // Guards against the number being appended twice on a merge, which would give icon_attack2020.
    EXPECT_EQ(Newest(*feed).ActionIconAddress(), "icon_attack20");

    // Without the clearing, the hits from the first half would still be in the list.
    feed->ClearMessage();
    feed->MessageTrigger(Msg(GameMessageType::Attack, a, {b}, -1, 20.0f));
    // 23 - 20 is exactly the window of 3 s, so the limit itself no longer counts as soon after.
    // Unlike the very first fall, this one finds an earlier message in the list and is left out.
    feed->MessageTrigger(Msg(GameMessageType::PlayerDrop, EmptyPlayerInfo(), {b}, 0, 23.0f));
    EXPECT_EQ(feed->AllDataList().size(), 1u) << "at the window's end the fall has no cause and is not shown";
}

TEST_F(BattleMessageTest, TeamAreasShowTheLocalTriggerAndNeverPairTwoSoloPlayers)
{
    Human(1, 0, -1, true);
    GameUIBattleMessage* feed = MakeFeed(3);
    // SelfAndTargetTeam (4): the local player's own deed shows though the target is no mate.
    feed->MessageTrigger(Msg(GameMessageType::BreakOccupy, Record(kLocal), {Record(9)}, 0, 0.0f));
    EXPECT_EQ(feed->AllDataList().size(), 1u);
    // Neither player is the local one or a mate, so the count stays at 1.
    feed->MessageTrigger(Msg(GameMessageType::BreakOccupy, Record(9), {Record(10)}, 0, 0.0f));
    EXPECT_EQ(feed->AllDataList().size(), 1u);
    // SelfTeamAndTargetTeam (2): lobby team 0 and battle team -1 are nobody's team.
    feed->MessageTrigger(Msg(GameMessageType::ReachGoal, EmptyPlayerInfo(), {Record(9, 0, -1)}, -1, 0.0f));
    EXPECT_EQ(feed->AllDataList().size(), 1u);
    // Both sides hold 0 and -1, so a plain comparison would call them mates. Those values mean no
    // team and must not match.
    EXPECT_FALSE(GameUIBattleMessage::IsSaveTeam(controller->LocalPlayer(), Record(9, 0, -1)));

    // Gives the local player lobby team 44 and battle team 3. A match in either one is enough, as
    // the next two checks show separately.
    Human(2, 44, 3, true);
    EXPECT_TRUE(GameUIBattleMessage::IsSaveTeam(controller->LocalPlayer(), Record(9, 44, -1)));
    EXPECT_TRUE(GameUIBattleMessage::IsSaveTeam(controller->LocalPlayer(), Record(9, 0, 3)));
    EXPECT_FALSE(GameUIBattleMessage::IsSaveTeam(controller->LocalPlayer(), Record(9, 0, 3, "", 0)))
        << "an invalid record is nobody's mate";
    // The same kind of message as the rejected one above, now accepted because lobby team 44
    // matches.
    feed->MessageTrigger(Msg(GameMessageType::ReachGoal, EmptyPlayerInfo(), {Record(9, 44, -1)}, -1, 0.0f));
    EXPECT_EQ(feed->AllDataList().size(), 2u);
}

TEST_F(BattleMessageTest, CellsShowScoresShortTargetListsTintsAndNamesAsTyped)
{
    Human(1, 0, -1, true);
    GameUIBattleMessage* feed = MakeFeed(3);
    // The effect value is the score: 2 appears as +2 and also picks the result icon,
    // effect_score2. With an empty trigger the background takes its tint from the target, whose
    // colour number 3 is blue.
    feed->MessageTrigger(Msg(GameMessageType::PlayerAddScore, EmptyPlayerInfo(), {Record(9, 0, -1, "S", 10, 3)}, 2, 0.0f));
    EXPECT_EQ(Newest(*feed).m_ScoreText->GetText(), "+2");
    EXPECT_EQ(Newest(*feed).ResultIconAddress(), "effect_score2");
    EXPECT_EQ(Newest(*feed).m_BgIcon->GetColor(), Newest(*feed)._teamColor_blue) << "the target's colour without a trigger";

    feed->MessageTrigger(Msg(GameMessageType::PropEffect, Record(kLocal, 0, -1, "Me", 10, 1),
                             {Record(9, 0, -1, "x"), Record(10, 0, -1, "y"), Record(11, 0, -1, "z")}, 1005, 0.0f));
    // With several targets only the first is named, followed by dots, so the line keeps its
    // length.
    EXPECT_EQ(Shown(Newest(*feed).m_Name2), "x...");
    // Compares the raw text, because the colour exists only in the markup that Shown would strip.
    EXPECT_EQ(Newest(*feed).m_Name1->GetText(), "<color=#ff6000>Me</color>") << "the local player's colour";
    EXPECT_EQ(Newest(*feed).m_BgIcon->GetColor(), Newest(*feed)._teamColor_Default) << "White tints as Black";
    EXPECT_EQ(Newest(*feed).m_ScoreText->GetText(), "");
    EXPECT_EQ(Newest(*feed).m_Flag1->GetSceneObject()->ActiveSelf(), false) << "no party, no badge";

    // The name carries markup of its own. It must come back letter for letter after the tags are
    // stripped, which holds only if the cell escapes names before adding its own tags.
    const std::string forged = "<color=#f00>x</color><size=0>";
    feed->MessageTrigger(Msg(GameMessageType::PlayerDead, EmptyPlayerInfo(), {Record(12, 77, -1, forged, 10, 9)}, 0, 0.0f));
    EXPECT_EQ(Shown(Newest(*feed).m_Name2), forged) << "a name cannot restyle, hide or fake feed text";
    EXPECT_EQ(Newest(*feed).m_BgIcon->GetColor(), Newest(*feed)._teamColor_Default) << "an unknown colour tints as Black";
    EXPECT_TRUE(Newest(*feed).m_Flag2->GetSceneObject()->ActiveSelf());
    // The badge shows the lobby team number of the target, and is hidden when that number is 0.
    EXPECT_EQ(Newest(*feed).m_Flag2->m_NumText->GetText(), "77");
}

TEST_F(BattleMessageTest, PictureOfTheFeedWithThreeCells)
{
    // Solid colours stand in for the icons, under the addresses the feed builds: attack icon and
    // number, score effect and value.
    Png("icon_attack20", Engine::Color(0.9f, 0.3f, 0.2f, 1));
    Png("effect_drop", Engine::Color(0.2f, 0.4f, 0.9f, 1));
    Png("effect_goal", Engine::Color(0.2f, 0.8f, 0.3f, 1));
    Png("effect_score3", Engine::Color(1.0f, 0.8f, 0.1f, 1));
    Human(1, 0, -1, true);
    GameUIBattleMessage* feed = MakeFeed(3);
    // The fall comes 1 s after the hit and merges with it, so the picture holds a plain hit, a
    // credited fall and a score. The first name is Chinese, which makes the glyph check below
    // cover more than Latin letters.
    feed->MessageTrigger(Msg(GameMessageType::Attack, Record(7, 12, -1, "小明", 20, 5), {Record(8, 0, -1, "Bob", 30, 3)}, -1, 1.0f));
    feed->MessageTrigger(Msg(GameMessageType::PlayerDrop, EmptyPlayerInfo(), {Record(8, 0, -1, "Bob", 30, 3)}, 0, 2.0f));
    feed->MessageTrigger(Msg(GameMessageType::PlayerAddScore, EmptyPlayerInfo(), {Record(kLocal, 0, -1, "Me", 10, 6)}, 3, 3.0f));
    // Gives the icon loads time to finish before the picture is drawn.
    Frames(2);
    Engine::PictureWriter writer;
    const std::string path = Engine::PictureWriter::PicturesFolder() + "/battle_message_feed.png";
    ASSERT_TRUE(writer.WritePng(path, Engine::Color(0.85f, 0.9f, 0.95f, 1)));
    // Zero means that every character, the Chinese name included, was found in a font.
    EXPECT_EQ(writer.UnknownGlyphs(), 0);
    // The drawing libraries' font caches, so the leak checker does not count them.
    Engine::PictureWriter::ReleaseSharedCaches();
}
