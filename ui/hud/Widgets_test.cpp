// The flip score board, the ball game's widget, the revive and plain count-downs, the medal popup and
// the distance strip.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizeManager.h"
#include "gear/modes/survive/Monster.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/HudTestSupport.h"
#include "ui/hud/LevelTarget.h"
#include "ui/hud/ScoreBoard.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::UITesting::MakeRect;
using Engine::UITesting::MakeWidget;
using FrameWork::Localization::LocalizeManager;
using FrameWork::Localization::SystemLanguage;

namespace
{
class WidgetTest : public HudSceneTest
{
protected:
    void TearDown() override
    {
        // The registered languages are held statically, so they would otherwise carry over into
        // the next test.
        LocalizeManager::Reset();
        HudSceneTest::TearDown();
    }
    // Two faces under one turning card.
    std::vector<Engine::Ref<Engine::Text>> Card(Engine::SceneObject* parent, const char* name, int faces = 2)
    {
        // The faces share this parent, and a flip turns the parent. The first face is the front
        // and the second the back, the order Showing relies on.
        Engine::SceneObject* card = MakeRect(parent, name, {0.5f, 0.5f}, {0, 0}, {40, 60});
        std::vector<Engine::Ref<Engine::Text>> out;
        for (int i = 0; i < faces; ++i)
            out.emplace_back(MakeWidget<Engine::Text>(card, "face", {0.5f, 0.5f}, {0, 0}, {40, 60}));
        return out;
    }
    // redOnesFaces lets a test build a red ones card with a single face, which has no hidden side
    // to write the next digit on.
    ScoreBoard* Board(int redOnesFaces = 2)
    {
        Engine::SceneObject* object = MakeRect(canvas, "board", {0.5f, 0.9f}, {0, 0}, {300, 80});
        // The board is off while its four lists are filled and goes on afterwards, so that OnBegin
        // finds the cards.
        object->SetActive(false);
        auto* board = object->AddComponent<ScoreBoard>();
        board->blueTens = Card(object, "bt");
        board->blueOnes = Card(object, "bo");
        board->redTens = Card(object, "rt");
        board->redOnes = Card(object, "ro", redOnesFaces);
        object->SetActive(true);
        Frames(1);
        return board;
    }
    // Reads the face that the board's own flag calls the visible one. Index 1 needs a second face,
    // so the one-face card is read directly in its test.
    static std::string Showing(ScoreBoard& board, ScoreBoard::ColorBit bit)
    {
        return (*board.GetTexts(bit))[board.GetIsFront(bit) ? 0 : 1]->GetText();
    }
};

// A parser that needs no source text: it offers the given languages and a table with a single
// entry.
class Strings : public FrameWork::Localization::ILocalizeParser
{
public:
    explicit Strings(std::vector<std::string> languages) : _languages(std::move(languages)) {}
    const std::vector<std::string>& RegisterLanguage() const override { return _languages; }
    std::optional<FrameWork::Localization::LocalizeTable> Deserialize(std::string*) const override
    {
        FrameWork::Localization::LocalizeTable table;
        FrameWork::Localization::LocalizeMeta meta("Medal_1");
        meta.Insert("English", "Fast");
        // The Chinese text goes into the last language given, so one class serves both the
        // "Chinese" and the "ChineseSimplified" column. The Chinese language must therefore come
        // last in the list.
        meta.Insert(_languages.back(), "飞快");
        table.emplace("Medal_1", std::move(meta));
        return table;
    }

private:
    std::vector<std::string> _languages;
};
} // namespace

TEST_F(WidgetTest, TheBoardFlipsChangedDigitsOnlyAndTheBallWidgetFeedsItItsTwoTeams)
{
    ScoreBoard* board = Board(1);
    EXPECT_EQ(ScoreBoard::instance(), board);
    EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::RedTen), "0");

    // The parent of the face is the card itself, whose z angle tells how often it has turned.
    Engine::Transform* redTenCard = board->redTens[0]->GetTransform()->GetParent();
    // 37 gives 3 on the tens card and 7 for the ones card, which cannot show it for want of a
    // second face.
    board->UpdateGroupScore(0, 37);
    Frames(40);
    EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::RedTen), "3");
    EXPECT_EQ(board->redOnes[0]->GetText(), "0") << "a card with one face never changes";
    // The absolute value is taken because a half turn may be read back as 180 or as -180.
    EXPECT_NEAR(std::abs(redTenCard->LocalEulerAngles().z), 180.0f, 0.01f);
    // An update counts up once for each of its two cards, so one update makes 2. If the one-face
    // card left out its count, the next red update would wait for ever.
    EXPECT_EQ(board->redCurrentIndex, 2) << "the one-face card still counts itself finished";
    board->UpdateGroupScore(0, 37);
    Frames(40);
    // One more flip would bring the angle to 0 or 360, so 180 shows that the card stayed put.
    EXPECT_NEAR(std::abs(redTenCard->LocalEulerAngles().z), 180.0f, 0.01f) << "nothing flips again";

    // The tens card takes the whole of 123 / 10 = 12 and not just one digit; the ones card takes
    // the remainder 3.
    board->UpdateGroupScore(1, 123);
    // Group 2 is neither red nor blue. Had it been taken for blue, blueCurrentIndex would end
    // above 2.
    board->UpdateGroupScore(2, 50);
    Frames(40);
    EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::BlueTen), "12");
    EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::BlueOne), "3");
    EXPECT_EQ(board->blueCurrentIndex, 2);

    // The ball widget: points of team 1 reach the board; a sync point of a third team is not its level's.
    Engine::SceneObject* widgetObject = MakeRect(canvas, "ball", {0.5f, 0.5f}, {0, 0}, {200, 80});
    auto* ball = widgetObject->AddComponent<LevelTargetBall>();
    ball->group1Score = MakeWidget<Engine::Text>(widgetObject, "g1", {0.5f, 0.5f}, {0, 0}, {80, 40});
    // The widget needs its first frame before the events below, so that it is listening when they
    // come.
    Frames(1);
    // The points come first and the team second. Teams 2 and -1 fall outside the two scores, so
    // their 9 must not turn up anywhere.
    GameEventAdapter::OnClientSyncPoint.Invoke(4, 1);
    GameEventAdapter::OnClientSyncPoint.Invoke(9, 2);
    GameEventAdapter::OnClientSyncPoint.Invoke(9, -1);
    Frames(40);
    EXPECT_EQ(ball->Scores()[1], 4);
    EXPECT_EQ(ball->group1Score->GetText(), "4");
    // The 4 replaces the 123 shown before, and a score below ten shows 0 on the tens card.
    EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::BlueTen), "0");
    EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::BlueOne), "4");

    Engine::Object::DestroyImmediate(board->GetSceneObject());
    EXPECT_EQ(ScoreBoard::instance(), nullptr) << "a destroyed board is absent";
    // With the board gone, the widget must still keep its own score without touching the freed
    // board.
    GameEventAdapter::OnClientSyncPoint.Invoke(1, 0);
    EXPECT_EQ(ball->Scores()[0], 1);
}

TEST_F(WidgetTest, TheReviveCountShowsOneSpritePerSecondAndCountsOnWithoutOne)
{
    for (int k = 1; k <= 3; ++k)
        Png("revive" + std::to_string(k), Engine::Color(0.2f * static_cast<float>(k), 0.5f, 0.5f, 1));
    Engine::SceneObject* object = MakeRect(canvas, "revive", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* count = object->AddComponent<CountDownToDeathUI>();
    count->deathCountImage = object->AddComponent<Engine::Image>();
    // The list runs from one second upwards, so the sprite for k seconds is at k - 1.
    count->DeathCountSprites = {"revive1", "revive2", "revive3"};
    const auto sprite = [](int k) { return FrameWork::ResourceLoader::Load<Engine::Sprite>("revive" + std::to_string(k)); };

    count->StartCount(3);
    // The half-step of 0.05 s also puts the later checks at 1.05, 2.05 and 3.05 s, just past each
    // count and clear of rounding at the full second.
    Frames(1, 0.05f); // the first count runs at the next frame
    EXPECT_EQ(count->deathCountImage->GetSprite(), sprite(3));
    Frames(10, 0.1f);
    EXPECT_EQ(count->deathCountImage->GetSprite(), sprite(2));
    Frames(10, 0.1f);
    EXPECT_EQ(count->deathCountImage->GetSprite(), sprite(1));
    EXPECT_TRUE(object->ActiveSelf());
    // The count of 1 has had its second too, so the object goes off.
    Frames(10, 0.1f);
    EXPECT_FALSE(object->ActiveSelf());

    count->StartCount(5);
    Frames(1, 0.05f);
    // The sprite of 1 from the first run must not stay on; the image is emptied and disabled until
    // a count has a sprite again.
    EXPECT_EQ(count->deathCountImage->GetSprite(), nullptr) << "no sprite for 5";
    EXPECT_FALSE(count->deathCountImage->Enabled());
    Frames(20, 0.1f);
    // At 2.05 s the sprite for 3 is showing while the number left is already 2: the count goes
    // down as soon as its sprite is set.
    EXPECT_EQ(count->SecondsLeft(), 2); // 5 and 4 had no sprite; 3 shows the sprite of entry 2
    EXPECT_EQ(count->deathCountImage->GetSprite(), sprite(3));
    EXPECT_TRUE(count->deathCountImage->Enabled());
}

TEST_F(WidgetTest, MedalsShowInTurnInForcedSimplifiedChineseAndTheQueueGoesAtGameOver)
{
    ASSERT_TRUE(LocalizeManager::Register(Strings({"English", "Chinese"})));
    // The simplified Chinese request goes to the column that the table does have. The end of the
    // test checks the opposite case, with a table that has just the simplified column.
    EXPECT_EQ(LocalizeManager::ForcedLanguage(SystemLanguage::ChineseSimplified), SystemLanguage::Chinese);
    EXPECT_EQ(LocalizeManager::ForcedLanguage(SystemLanguage::English), SystemLanguage::English);
    Png("medal_gold", Engine::Color(1, 0.8f, 0.1f, 1));

    Engine::SceneObject* object = MakeRect(canvas, "medal", {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* popup = object->AddComponent<MedalUI>();
    popup->MedalImage = object->AddComponent<Engine::Image>();
    popup->tmp = MakeWidget<Engine::Text>(object, "text", {0.5f, 0.5f}, {0, -80}, {200, 40});
    auto* anim = object->AddComponent<Engine::ClipAnimation>();
    anim->playAutomatically = false;
    for (const char* name : {"enter_a", "enter_b"})
    {
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->name = name;
        clip->length = 1.0f;
        anim->AddClip(clip);
    }
    popup->Anim = anim;
    popup->LevelAnimations = {"enter_a", "enter_b"};
    // Off at the start, so that the first OpenMedalUI has to turn the object on.
    object->SetActive(false);

    // The number counts from 1, so "2" picks the second clip, enter_b.
    popup->OpenMedalUI("medal_gold", "Medal_1", "2");
    popup->OpenMedalUI("medal_gold", "Medal_1", "x");
    EXPECT_TRUE(object->ActiveSelf());
    // The medal on show stays in the queue until it is finished, so both are counted.
    EXPECT_EQ(popup->Queue().size(), 2u);
    EXPECT_EQ(anim->clip->name, "enter_b");
    Frames(3);
    EXPECT_EQ(popup->tmp->GetText(), "飞快") << "language 40 through the table's Chinese column";
    // 1.2 s passes the end of the first clip, which lasts 1 s, but not of the second, so exactly
    // one medal is left.
    Frames(12, 0.1f);
    EXPECT_EQ(popup->Queue().size(), 1u) << "the second medal follows the first";
    EXPECT_EQ(anim->clip->name, "enter_b") << "a number that is not a number keeps the clip";
    EXPECT_TRUE(popup->HasOpen());

    GameEventAdapter::OnClientGameOver.Invoke();
    // This third medal is queued behind the second, which is still showing when the game ends.
    popup->OpenMedalUI("medal_gold", "Medal_1", "1");
    // The second medal ends about 2 s after the start, and the check comes at about 2.7 s. A third
    // one with its 1 s clip would still be open then, so finding the popup closed shows that it
    // was dropped.
    Frames(15, 0.1f);
    EXPECT_FALSE(popup->HasOpen());
    EXPECT_TRUE(popup->Queue().empty()) << "after game over the rest of the queue is dropped";
    EXPECT_FALSE(object->ActiveSelf());

    // The first set of languages has to go before another one is registered with a different
    // Chinese column.
    LocalizeManager::Reset();
    ASSERT_TRUE(LocalizeManager::Register(Strings({"English", "ChineseSimplified"})));
    EXPECT_EQ(LocalizeManager::ForcedLanguage(SystemLanguage::Chinese), SystemLanguage::ChineseSimplified);
}

TEST_F(WidgetTest, TheStripStaysHiddenWithoutAMonsterAndTheCountDownShowsZeroForASecond)
{
    // There is a local player, so the missing monster is the one reason for the strip to stay
    // hidden.
    Human(1, 0, -1, true);
    Engine::SceneObject* object = MakeRect(canvas, "strip", {0.5f, 0.1f}, {0, 0}, {600, 40});
    auto* strip = object->AddComponent<StageDistanceUI>();
    Frames(1);
    EXPECT_FALSE(object->ActiveSelf());
    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_FALSE(object->ActiveSelf()) << "no monster, no strip";
    (void)strip;

    Engine::SceneObject* countObject = MakeRect(canvas, "count", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* count = countObject->AddComponent<CountDownUI>();
    count->CountDownNum = MakeWidget<Engine::Text>(countObject, "num", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Frames(1);
    // The widget hides itself at its first frame and waits for CountDown.
    EXPECT_FALSE(countObject->ActiveSelf());
    count->CountDown();
    EXPECT_EQ(count->CountDownNum->GetText(), "0");
    EXPECT_TRUE(countObject->ActiveSelf());
    // 1.1 s, a little over the second for which the 0 stays.
    Frames(11, 0.1f);
    EXPECT_FALSE(countObject->ActiveSelf());
}

TEST_F(WidgetTest, TheStripPlacesTheMonsterTheLocalPlayerAndTheOthersAndWarnsAsItCloses)
{
    PlayerBase& local = Human(1, 0, -1, true);
    PlayerBase& ahead = Human(2, 0, -1);
    local.GetTransform()->SetPosition({0, 0, 100});
    ahead.GetTransform()->SetPosition({0, 0, 110});
    Engine::SceneObject* monsterObject = Engine::SceneObject::Create("monster");
    auto* monster = monsterObject->AddComponent<Monster>();
    // The distance runs along z: the monster is 7.5 behind the local player, and the other player
    // is 10 ahead.
    monsterObject->GetTransform()->SetPosition({0, 0, 92.5f});
    Png("marker", Engine::Color::Black());
    std::ofstream(folder / "marker_template.json")
        << R"({"root": {"id": 1, "name": "marker", "components": [{"type": "RectTransform", "id": 2, "fields": {"sizeDelta": [10, 10]}}]}})";

    Engine::SceneObject* object = MakeRect(canvas, "strip", {0.5f, 0.1f}, {0, 0}, {600, 40});
    auto* strip = object->AddComponent<StageDistanceUI>();
    strip->monster = monster;
    strip->monsterIndicator = MakeRect(object, "m", {0, 0.5f}, {0, 0}, {10, 10})->GetComponent<Engine::RectTransform>();
    strip->meIndicator = MakeRect(object, "me", {0, 0.5f}, {0, 0}, {10, 10})->GetComponent<Engine::RectTransform>();
    strip->otherIndicatorParent = object;
    strip->otherIndicatorTemplate = "marker_template.json";
    strip->warnings = {MakeWidget<Engine::Image>(object, "warn", {0.5f, 0.5f}, {0, 0}, {600, 40})};
    Frames(1);
    // The strip comes up at this event, so the players and the monster have to be in place before
    // it.
    GameEventAdapter::OnClientCount.Invoke();
    ASSERT_TRUE(object->ActiveSelf());
    Frames(2);
    // 33 units of distance take a third of the strip, so 7.5 units take about 0.0757 of its
    // length. The local player stands at 0.333, or x = 199.8, and the monster at about 154.4.
    const float b = 7.5f / 33.0f * 0.333f;
    EXPECT_NEAR(strip->monsterIndicator->AnchoredPosition().x, 600.0f * (0.333f - b), 0.01f);
    EXPECT_NEAR(strip->meIndicator->AnchoredPosition().x, 600.0f * 0.333f, 0.01f);
    EXPECT_NEAR(strip->warnings[0]->GetColor().a, 0.5f, 0.001f) << "half opaque 7.5 units behind";
    // There is one marker for two players, because the local player has an indicator of his own.
    ASSERT_EQ(strip->OtherIndicators().size(), 1u);
    // Ten units ahead adds about 0.101 of the length, which puts the marker at about x = 260.3.
    EXPECT_NEAR(strip->OtherIndicators()[0]->AnchoredPosition().x, 600.0f * (0.333f + 10.0f / 33.0f * 0.333f), 0.01f);

    // The monster is now 1 unit ahead. The gap is negative, and the alpha has to stop at 1.
    monsterObject->GetTransform()->SetPosition({0, 0, 101});
    Frames(1);
    EXPECT_FLOAT_EQ(strip->warnings[0]->GetColor().a, 1.0f) << "fully opaque once the monster is level or ahead";
}

TEST_F(WidgetTest, ATeamScoreTurnsTheChangedCardsAndAQuickSecondUpdateWaitsItsTurn)
{
    ScoreBoard* board = Board();
    // Starts from 09, so that going to 10 changes both digits, going to 11 the ones digit alone,
    // and 11 again neither.
    board->UpdateGroupScore(1, 9);
    Frames(40);
    struct Step
    {
        int score;
        bool tensTurn;
        bool onesTurn;
    };
    for (const Step& s : {Step{10, true, true}, Step{11, false, true}, Step{11, false, false}})
    {
        SCOPED_TRACE(s.score);
        // The faces are compared with those before the update, because which side is up depends on
        // how often the card has turned so far.
        const bool tens = board->GetIsFront(ScoreBoard::ColorBit::BlueTen);
        const bool ones = board->GetIsFront(ScoreBoard::ColorBit::BlueOne);
        board->UpdateGroupScore(1, s.score);
        Frames(40);
        EXPECT_EQ(board->GetIsFront(ScoreBoard::ColorBit::BlueTen) != tens, s.tensTurn);
        EXPECT_EQ(board->GetIsFront(ScoreBoard::ColorBit::BlueOne) != ones, s.onesTurn);
        EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::BlueTen) + Showing(*board, ScoreBoard::ColorBit::BlueOne),
                  std::to_string(s.score));
    }

    // 3 then 4 while the 3 turns: the 4 waits until both cards of the 3 are done.
    board->UpdateGroupScore(0, 3);
    Frames(2);
    // The second update comes while the ones card is still turning to 3. Writing the 4 at once
    // would change a face in the middle of its turn.
    board->UpdateGroupScore(0, 4);
    Frames(10);
    // The front flag already names the new face while the card turns, so Showing gives the 3
    // before the turn is over.
    EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::RedOne), "3") << "the first update still turns";
    // The tens card stays at 0 and counts as done straight away; the ones card, still turning, has
    // yet to count.
    EXPECT_EQ(board->redCurrentIndex, 1);
    Frames(40);
    EXPECT_EQ(Showing(*board, ScoreBoard::ColorBit::RedOne), "4");
    Frames(40);
    // Two updates of two cards each give 4. Equal indices mean that no update is left waiting.
    EXPECT_EQ(board->redCurrentIndex, 4) << "tickets served in order";
    EXPECT_EQ(board->redTicketIndex, 4);
}

TEST_F(WidgetTest, TheStripsWarningAndMarkersFollowTheGapAndLateJoinersAreNotDrawn)
{
    PlayerBase& local = Human(1, 0, -1, true);
    local.GetTransform()->SetPosition({0, 0, 100});
    Engine::SceneObject* monsterObject = Engine::SceneObject::Create("monster");
    auto* monster = monsterObject->AddComponent<Monster>();
    monsterObject->GetTransform()->SetPosition({0, 0, 50});
    std::ofstream(folder / "marker_template.json")
        << R"({"root": {"id": 1, "name": "marker", "components": [{"type": "RectTransform", "id": 2, "fields": {"sizeDelta": [10, 10]}}]}})";
    Engine::SceneObject* object = MakeRect(canvas, "strip", {0.5f, 0.1f}, {0, 0}, {600, 40});
    auto* strip = object->AddComponent<StageDistanceUI>();
    strip->monster = monster;
    strip->monsterIndicator = MakeRect(object, "m", {0, 0.5f}, {0, 0}, {10, 10})->GetComponent<Engine::RectTransform>();
    strip->meIndicator = MakeRect(object, "me", {0, 0.5f}, {0, 0}, {10, 10})->GetComponent<Engine::RectTransform>();
    strip->otherIndicatorParent = object;
    strip->otherIndicatorTemplate = "marker_template.json";
    strip->warnings = {MakeWidget<Engine::Image>(object, "warn", {0.5f, 0.5f}, {0, 0}, {600, 40})};
    Frames(1);
    GameEventAdapter::OnClientCount.Invoke();
    ASSERT_TRUE(object->ActiveSelf());
    // This player enters after the count-down event, just 1 unit ahead, where a marker would be
    // well within the strip.
    PlayerBase& late = Human(2, 0, -1);
    late.GetTransform()->SetPosition({0, 0, 101});

    // Moves the monster and lets the strip update once. A positive gap puts it behind the local
    // player, who stays at z = 100, and a negative one ahead.
    auto gapTo = [&](float gap)
    {
        monsterObject->GetTransform()->SetPosition({0, 0, 100.0f - gap});
        Frames(1);
    };
    // Alpha: at 15 or more behind it keeps whatever it had.
    gapTo(20);
    // 0.3 is none of the values the gaps below would lead to, so finding it again shows that the
    // strip left the colour alone.
    strip->warnings[0]->SetColor({1, 1, 1, 0.3f});
    // Below 15 the alpha is 1 - gap / 15, held at 1: 7.5 gives 0.5, and 0 and -3 give 1. At
    // exactly 15 the formula would give 0, but the old 0.3 stays.
    for (auto [gap, alpha] : {std::pair{20.0f, 0.3f}, {15.0f, 0.3f}, {7.5f, 0.5f}, {0.0f, 1.0f}, {-3.0f, 1.0f}})
    {
        gapTo(gap);
        EXPECT_NEAR(strip->warnings[0]->GetColor().a, alpha, 1e-3f) << gap;
    }

    const float ux = 0.333f, uy = 0.666f, length = 600.0f;
    // The share of the strip that a gap takes, 33 units making 0.333 of it.
    auto scaled = [&](float gap) { return gap / 33.0f * ux; };
    struct Band
    {
        float gap;
        bool monsterShown;
        float monsterX; // when shown
        float meX;
    };
    // Close by, the local marker rests at x = 199.8 and the monster moves. At 40 the monster rests
    // at the left end and the local marker moves, to about 242.2. The two rules meet at a gap of
    // 33, where scaled gives 0.333. At 80 the monster is off the strip and the local marker stands
    // at 0.666, or 399.6. The last row relies on the one before it, so the order has to stay.
    const Band bands[] = {
        {7.5f, true, length * (ux - scaled(7.5f)), length * ux},
        {40.0f, true, 0.0f, length * scaled(40.0f)},
        {80.0f, false, 0.0f, length * uy},
        {-80.0f, false, 0.0f, length * uy}, // far ahead: the local marker stays where it was
    };
    for (const Band& b : bands)
    {
        SCOPED_TRACE(b.gap);
        gapTo(b.gap);
        EXPECT_EQ(strip->monsterIndicator->GetSceneObject()->ActiveSelf(), b.monsterShown);
        // A hidden indicator's position says nothing, so it is compared just while it is shown.
        if (b.monsterShown)
        {
            EXPECT_NEAR(strip->monsterIndicator->AnchoredPosition().x, b.monsterX, 0.01f);
        }
        EXPECT_NEAR(strip->meIndicator->AnchoredPosition().x, b.meX, 0.01f);
    }
    // This holds both when the strip has no marker at all and when it keeps one switched off.
    for (const auto& marker : strip->OtherIndicators())
        EXPECT_FALSE(marker->GetSceneObject()->ActiveSelf()) << "a player who came after the count-down";
}
