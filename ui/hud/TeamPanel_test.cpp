// The team-mate panel and its entries, name widths and cuts, and the player tip's checks.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/picture/PictureWriter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/voice/GameVoiceManager.h"
#include "player/walker/CharacterInput.h"
#include "player/walker/Mover.h"
#include "framework/tables/Role.h"
#include "ui/hud/HudTestSupport.h"
#include "ui/hud/HudText.h"
#include "ui/hud/PlayerTeamInfo.h"
#include "ui/hud/PlayerTipUI.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::UITesting::MakeRect;
using Engine::UITesting::MakeWidget;

namespace
{
constexpr uint64_t kUid = 5000; // the roster fixture's humans are 5000 + their number

class TeamPanelTest : public HudSceneTest
{
protected:
    // Builds a panel whose entry rows hang 70 units apart, the third at -40 - 140 = -180. The
    // widgets are wired to the entries by hand, and the entries reach the panel in row order,
    // which is the index that Entry and Shown take.
    PlayerTeamInfo* MakePanel(int entries)
    {
        Engine::SceneObject* object = MakeRect(canvas, "team", {0, 0.5f}, {160, 0}, {300, 240});
        auto* panel = object->AddComponent<PlayerTeamInfo>();
        for (int i = 0; i < entries; ++i)
        {
            Engine::SceneObject* row = MakeRect(object, "entry", {0.5f, 1}, {0, -40.0f - 70.0f * i}, {280, 60});
            row->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 0.9f});
            // The row is off from before its entry component is added until after the entry's
            // fields are wired, and nothing in this function turns it on.
            row->SetActive(false);
            auto* entry = row->AddComponent<ItemTeamList>();
            Engine::SceneObject* mine = MakeRect(row, "mine", {0.5f, 0.5f}, {0, 0}, {280, 60});
            mine->AddComponent<Engine::Image>()->SetColor({1, 0.85f, 0.6f, 1});
            entry->_bgMine = mine;
            entry->_flagImage = MakeWidget<Engine::Image>(row, "flag", {0, 0.5f}, {30, 0}, {40, 40});
            Engine::Text* name = MakeWidget<Engine::Text>(row, "name", {0, 0.5f}, {150, 0}, {180, 50});
            name->SetFontSize(26);
            entry->_playerName = name;
            Engine::SceneObject* icon = MakeRect(row, "offline", {1, 0.5f}, {-50, 0}, {30, 30});
            icon->AddComponent<Engine::Image>()->SetColor({0.3f, 0.3f, 0.3f, 1});
            entry->_icon = icon;
            Engine::SceneObject* mic = MakeRect(row, "mic", {1, 0.5f}, {-20, 0}, {20, 30});
            mic->AddComponent<Engine::Image>()->SetColor({0.1f, 0.7f, 0.2f, 1});
            entry->_iconMic = mic;
            panel->_items.emplace_back(entry);
        }
        return panel;
    }
    // There is no range check: k must stay below the number of entries given to MakePanel.
    static ItemTeamList& Entry(PlayerTeamInfo& panel, std::size_t k) { return *panel._items[k].Get(); }
    // 0 stands for an empty entry. It cannot be mistaken for a fixture player, whose ids start
    // from 5000.
    static uint64_t Shown(PlayerTeamInfo& panel, std::size_t k)
    {
        return Entry(panel, k).Player ? Entry(panel, k).Player->UID : 0;
    }
};
} // namespace

TEST_F(TeamPanelTest, MatesFillTheEntriesByUserIdAndASoloPlayerFillsNone)
{
    // The second argument is the party, 0 for a player who came alone. The mates enter as 30, 10,
    // 20, so the expected order 10, 20, 30 has to come from sorting; 40 is of party 6 and gets no
    // entry.
    Human(30, 5, -1);
    Human(10, 5, -1);
    Human(40, 6, -1);
    Human(20, 5, -1, true);
    PlayerTeamInfo* panel = MakePanel(3);
    Frames(3);
    EXPECT_EQ(Shown(*panel, 0), kUid + 10);
    EXPECT_EQ(Shown(*panel, 1), kUid + 20);
    EXPECT_EQ(Shown(*panel, 2), kUid + 30);
    EXPECT_TRUE(Entry(*panel, 1).IsMine());
    EXPECT_TRUE(Entry(*panel, 1)._bgMine->ActiveSelf());
    EXPECT_FALSE(Entry(*panel, 0)._bgMine->ActiveSelf());

    // A later mate with a lower id moves the others down; one beyond the entries is not shown.
    panel->OnPlayerEnter(Human(5, 5, -1));
    // The party in order is now 5, 10, 20, 30, and with three entries it is 30 that drops out.
    EXPECT_EQ(Shown(*panel, 0), kUid + 5);
    EXPECT_EQ(Shown(*panel, 2), kUid + 20);
    // The immediate destroy is needed because the next line reads Instance() with no frame in
    // between.
    Engine::Object::DestroyImmediate(panel->GetSceneObject());
    EXPECT_EQ(PlayerTeamInfo::Instance(), nullptr);

    // Both have party 0. Comparing the two numbers alone would make them mates, so 0 has to count
    // as no party.
    Human(60, 0, -1, true);
    Human(61, 0, -1);
    PlayerTeamInfo* solo = MakePanel(3);
    Frames(3);
    solo->OnPlayerEnter(Human(62, 0, -1));
    GameEventAdapter::OnClientGameStart.Invoke();
    // By now the panel has had its first frames, a later entry and the game start, three moments
    // at which it could have filled an entry.
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(Entry(*solo, k).Player, nullptr) << "two players who came alone are no party";
}

TEST_F(TeamPanelTest, StatesTheOutMarkByUserIdAndTheMicrophone)
{
    // The row's LevelId is the 1001 that is set as SceneId below; its own Id, 1, is a different
    // number.
    Table<Game::Template::RelaxLevels>("relaxlevels", {{{{"Id", 1}, {"LevelId", 1001}, {"Resurrection", 1}, {"ResurrectionBehavior", 4}}, {}}});
    controller->ModeController().GameMode = GameMode::Relax;
    controller->ModeController().SceneId = 1001;
    // Two mates share one name, so a mark placed by name would also hit the wrong entry. Sorted by
    // id, the Twins are entries 0 and 2 and the local player is entry 1.
    Human(10, 5, -1, false, "Twin");
    Human(30, 5, -1, false, "Twin");
    Human(20, 5, -1, true);
    PlayerTeamInfo* panel = MakePanel(3);
    Frames(3);
    ItemTeamList& first = Entry(*panel, 0);
    ItemTeamList& third = Entry(*panel, 2);
    EXPECT_EQ(third.FlagAddress(), ItemTeamList::kFlagIn);

    GameEventAdapter::OnPlayerStateChanged.Invoke(kUid + 30, PlayerState::Disconnect);
    EXPECT_EQ(third.FlagAddress(), ItemTeamList::kFlagOut);
    EXPECT_TRUE(third._icon->ActiveSelf());
    // Finished takes the offline icon away but leaves the out flag, so flag and icon cannot hang
    // on one condition.
    GameEventAdapter::OnPlayerStateChanged.Invoke(kUid + 30, PlayerState::Finished);
    EXPECT_FALSE(third._icon->ActiveSelf());
    EXPECT_EQ(third.FlagAddress(), ItemTeamList::kFlagOut);
    GameEventAdapter::OnPlayerStateChanged.Invoke(kUid + 30, PlayerState::Playing);
    EXPECT_EQ(third.FlagAddress(), ItemTeamList::kFlagIn);

    // A knock-out of the second "Twin" marks that entry alone, for 5 s.
    GameMessageStruct out;
    out.MessageType = GameMessageType::PlayerDead;
    out.TargetPlayerInfoList = std::vector<GamePlayerInfoStruct>{Record(kUid + 30, 5, -1, "Twin")};
    panel->OnBattleMessage(out);
    EXPECT_TRUE(third.ShowsOut());
    EXPECT_EQ(third.FlagAddress(), ItemTeamList::kFlagOut);
    EXPECT_FALSE(first.ShowsOut());
    // The state behind the mark is Playing before and after this event. It must not end the mark
    // early, yet it is the state the flag returns to when the mark runs out.
    GameEventAdapter::OnPlayerStateChanged.Invoke(kUid + 30, PlayerState::Playing);
    EXPECT_EQ(third.FlagAddress(), ItemTeamList::kFlagOut) << "the temporary mark holds";
    // 48 frames make 4.8 s and three more 5.1 s. The two checks enclose the 5 s with room for
    // rounding in the summed frame times.
    Frames(48, 0.1f);
    EXPECT_TRUE(third.ShowsOut());
    Frames(3, 0.1f);
    EXPECT_FALSE(third.ShowsOut());
    EXPECT_EQ(third.FlagAddress(), ItemTeamList::kFlagIn);
    // The message is the same but for its type, so the type alone decides that no mark appears.
    out.MessageType = GameMessageType::PlayerDrop;
    panel->OnBattleMessage(out);
    EXPECT_FALSE(third.ShowsOut()) << "another kind is not the level's knock-out";

    // The voice chat's speakers reach the panel through its speaking marks.
    Game::GameVoiceManager::ShowSpeakerUid({std::to_string(kUid + 10)});
    EXPECT_TRUE(first._iconMic->ActiveSelf());
    // The second call comes at 2.0 s. The microphone is still lit at 4.5 s and off at 5.1 s, so a
    // call lights it for between 2.5 and 3.1 s. The first call alone would have run out before 4.5
    // s, which shows that a repeated call starts the time anew.
    Frames(20, 0.1f);
    panel->OnSpeakerUid(std::to_string(kUid + 10));
    // An id that does not parse has to be passed over without disturbing the microphone that is
    // lit.
    panel->OnSpeakerUid("not a number");
    Frames(25, 0.1f);
    EXPECT_TRUE(first._iconMic->ActiveSelf()) << "4.5 s after the first, 2.5 s after the second";
    Frames(6, 0.1f);
    EXPECT_FALSE(first._iconMic->ActiveSelf());
    EXPECT_FALSE(third._iconMic->ActiveSelf());
    Engine::Object::DestroyImmediate(panel->GetSceneObject());
    Game::GameVoiceManager::ShowSpeakerUid({std::to_string(kUid + 10)}); // nobody marks now
}

// An engine reset frees the panel without its destruction hook; the panel it named is gone with it.
TEST_F(TeamPanelTest, AnEngineResetLeavesNoPanelBehind)
{
    Human(20, 5, -1, true, "Me");
    PlayerTeamInfo* panel = MakePanel(2);
    EXPECT_EQ(PlayerTeamInfo::Instance(), panel);
    // The pointer in panel dangles from here on, so the check below looks at Instance() and leaves
    // panel alone.
    Engine::Runtime::Reset();
    EXPECT_EQ(PlayerTeamInfo::Instance(), nullptr);
}

TEST_F(TeamPanelTest, PictureOfThePanelWithASpeakingAFinishedAndADisconnectedMate)
{
    // The two flag sprites get different colours, so that a mate who is in can be told from one
    // who is out in the picture.
    Png("icon_flag1", Engine::Color(0.2f, 0.75f, 0.3f, 1), 16);
    Png("icon_flag2", Engine::Color(0.6f, 0.6f, 0.6f, 1), 16);
    Human(10, 5, -1, false, "Speaker");
    Human(30, 5, -1, false, "Finisher");
    // The Chinese name is there for the glyph count below: a character the fonts cannot draw would
    // raise it above 0.
    Human(40, 5, -1, false, "断线的朋友");
    Human(20, 5, -1, true, "Me");
    PlayerTeamInfo* panel = MakePanel(4);
    Frames(3);
    // The entries were filled in the frames before. In id order they are Speaker, Me, Finisher and
    // the disconnected friend, and the marks are given by user id.
    panel->OnSpeakerUid(std::to_string(kUid + 10));
    panel->OnPlayerStateChanged(kUid + 30, PlayerState::Finished);
    panel->OnPlayerStateChanged(kUid + 40, PlayerState::Disconnect);
    Frames(3);
    Engine::PictureWriter writer;
    ASSERT_TRUE(writer.WritePng(Engine::PictureWriter::PicturesFolder() + "/team_panel.png",
                                Engine::Color(0.85f, 0.9f, 0.95f, 1)));
    EXPECT_EQ(writer.UnknownGlyphs(), 0);
    // The drawing libraries' font caches, so the leak checker does not count them.
    Engine::PictureWriter::ReleaseSharedCaches();
}

// The script prints one line for each name with its UTF-16 length and its display width, where a
// unit from 0x4E00 to 0x9FBB counts 2 and any other 1. The test builds the same lines from
// HudText, so one string comparison covers both functions for all names. The cuts are checked
// apart, against the table.
TEST(HudText, WidthsAndCutsAgreeWithPythonsUtf16)
{
    struct Case
    {
        std::string name, cut;
    };
    // The cuts fit a budget of 12 in which a UTF-16 unit outside ASCII takes 2. Ten letters leave
    // 2, room for just half of the emoji, so it is dropped whole; five letters, an emoji at 4 and
    // three letters make exactly 12 and stay. This differs from the display width, where each half
    // of an emoji counts 1.
    const Case cases[] = {
        {"abcdefghijklmn", "abcdefghijkl..."},
        {"abcdefghijkl", "abcdefghijkl"},
        {"éééééééé", "éééééé..."},
        {"abcdefghij😀xyz", "abcdefghij..."}, // the cut would fall inside the emoji
        {"abcde😀fgh", "abcde😀fgh"},
        {"小明小明小明小明", "小明小明小明..."},
        {"", ""},
    };
    // The script goes to the shell inside double quotes, so it must hold no double quote, dollar
    // sign, backtick or backslash of its own; its strings use single quotes.
    std::string script = "import sys\nfor n in sys.argv[1:]:\n    u = n.encode('utf-16-le')\n"
                         "    units = [int.from_bytes(u[i:i+2], 'little') for i in range(0, len(u), 2)]\n"
                         "    print(len(units), sum(2 if 0x4E00 <= x <= 0x9FBB else 1 for x in units))\n";
    std::string command = "/usr/bin/python3 -c \"" + script + "\"";
    // Names are put in single quotes, so a case must not contain one. The quotes also keep the
    // empty name as an argument, which gives the line "0 0".
    for (const Case& c : cases)
        command += " '" + c.name + "'";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // A missing interpreter shows up here and not at popen, which succeeds once the shell has
    // started; the shell then exits with a non-zero status.
    ASSERT_EQ(::pclose(pipe), 0) << out;
    std::string expected;
    for (const Case& c : cases)
    {
        // For example, the name of eight Chinese characters gives "8 16", and the five letters,
        // emoji and three letters give "10 10".
        expected += std::to_string(HudText::Utf16Length(c.name)) + " " + std::to_string(HudText::DisplayWidth(c.name)) + "\n";
        EXPECT_EQ(ItemTeamList::Truncation(c.name, ItemTeamList::kNameWidth), c.cut) << c.name;
    }
    EXPECT_EQ(out, expected);
}

namespace
{
// An input whose one working key is jump. JumpStart and JumpEnd set the same flag that the tests
// write directly.
class HeldInput : public CharacterInput
{
public:
    float GetHorizontalMovementInput() override { return 0; }
    float GetVerticalMovementInput() override { return 0; }
    // This stays false even while the key is held, so a tip in these tests can react to the
    // holding and not to the press.
    bool IsJumpKeyPressed() override { return false; }
    bool IsAttackKeyPressed() override { return false; }
    bool IsJumpKeyPressing() override { return holding; }
    void AttackStart() override {}
    void AttackEnd() override {}
    void JumpStart() override { holding = true; }
    void JumpEnd() override { holding = false; }
    bool holding = false;
};
// Replaces the ground check with a flag, so that a test says when the walker is in the air.
class AirWalker : public AdvancedWalkerController
{
public:
    bool IsGrounded() override { return grounded; }
    bool grounded = true;
};

class TipTest : public HudSceneTest
{
protected:
    void SetUp() override
    {
        HudSceneTest::SetUp();
        Table<Template::Role>("role", {{{{"Id", 10}}, {{"TipInfo", "tip10"}}},
                                       {{{"Id", 20}}, {{"TipInfo", "tip20"}}},
                                       {{{"Id", 30}}, {{"TipInfo", "tip30"}}},
                                       {{{"Id", 40}}, {{"TipInfo", "tip40"}}},
                                       {{{"Id", 50}}, {{"TipInfo", "tip50"}}}});
        Engine::SceneObject* body = Engine::SceneObject::Create("local");
        auto* rigid = body->AddComponent<Engine::Rigidbody>();
        // Without gravity and with a kinematic body, the physics steps run by Frames do not let
        // the walker fall.
        rigid->SetUseGravity(false);
        rigid->SetIsKinematic(true);
        body->AddComponent<Engine::CapsuleCollider>();
        body->AddComponent<Mover>();
        input = body->AddComponent<HeldInput>();
        walker = body->AddComponent<AirWalker>();
        Engine::SceneObject* tipObject = MakeRect(canvas, "tip", {0.5f, 0.8f}, {0, 0}, {400, 60});
        tip = tipObject->AddComponent<PlayerTipUI>();
        tip->TipText = MakeWidget<Engine::Text>(tipObject, "time", {0.5f, 0.5f}, {0, 0}, {400, 60});
        tip->TipPopupText = MakeWidget<Engine::Text>(tipObject, "hint", {0.5f, 0.5f}, {0, -60}, {400, 60});
    }
    void TearDown() override
    {
        // The source is static and outlives the fixture. Left set, it would give a role to the
        // test that begins without one.
        PlayerTipUI::RoleInfoSource = nullptr;
        HudSceneTest::TearDown();
    }
    // Shows the hint for a role. The lambda copies role and level because the tip may call it
    // after this function has returned.
    void Open(uint32_t role, int32_t level = 1)
    {
        PlayerTipUI::RoleInfoSource = [role, level] { return PlayerTipUI::RoleInfo{role, level}; };
        tip->ShowRoleTip(input);
    }
    // Unlike the overload above, this one changes nothing and asks whether the tip's object is on.
    bool Open() const { return tip->GetSceneObject()->ActiveSelf(); }

    HeldInput* input = nullptr;
    AirWalker* walker = nullptr;
    PlayerTipUI* tip = nullptr;
};
} // namespace

TEST_F(TipTest, WithoutTheRoleBridgeOrAboveLevelOneThereIsNoHint)
{
    // The object is active when made, so it is turned off first; otherwise Open() would be true
    // without any hint.
    tip->GetSceneObject()->SetActive(false);
    tip->ShowRoleTip(input);
    EXPECT_FALSE(Open());
    // Role 10 does have a hint at level 1, as the next test shows, so here the level alone holds
    // it back.
    Open(10, 2);
    EXPECT_FALSE(Open());
    // Role 50 has a table row and the right level but no hint of its own, and it leaves a log line
    // that starts with the role's number.
    Open(50);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(log.Contains("50No exit Tip!!!"));
}

TEST_F(TipTest, TheFishHintNeedsOneLongHoldInTheAirTheOthersTheirMove)
{
    Open(30);
    ASSERT_TRUE(Open());
    input->holding = true;
    walker->grounded = false;
    // Two jumps of 0.6 s make 1.2 s together. A count that ran on across the landing would pass 1
    // s and close the hint.
    Frames(6, 0.1f);
    walker->grounded = true;
    input->holding = false;
    Frames(2, 0.1f);
    input->holding = true;
    walker->grounded = false;
    Frames(6, 0.1f);
    EXPECT_TRUE(Open()) << "0.6 s and 0.6 s in two jumps";
    // The key stays held through this landing, so one frame on the ground must be enough to start
    // the count anew. After it 0.9 s keeps the hint and 1.2 s closes it.
    walker->grounded = true;
    Frames(1, 0.1f);
    walker->grounded = false;
    Frames(9, 0.1f);
    EXPECT_TRUE(Open());
    Frames(3, 0.1f);
    EXPECT_FALSE(Open()) << "more than 1 s in one jump";

    Open(10);
    ASSERT_TRUE(Open());
    // The walker is still off the ground from the fish's jump, so the hold is the one condition
    // missing.
    input->holding = false;
    Frames(2);
    EXPECT_TRUE(Open());
    input->holding = true;
    Frames(2);
    EXPECT_FALSE(Open()) << "the dinosaur holds jump off the ground";

    input->holding = false;
    // Back on the ground with the key released, so nothing left over from the previous role can
    // close the next hint.
    walker->grounded = true;
    Open(20);
    Frames(2);
    EXPECT_TRUE(Open());
    // A frame shorter than a physics step, so that the walker's own step cannot move the state on.
    walker->doubleJumpState = AdvancedWalkerController::DoubleJumpState::doubleJumping;
    Frames(1, 0.005f);
    EXPECT_FALSE(Open()) << "the cloud jumps twice";

    Open(40);
    Frames(2);
    EXPECT_TRUE(Open());
    walker->dashing = true;
    // Short for the same reason as the frame above: a walker step could clear the dash before the
    // tip reads it.
    Frames(1, 0.005f);
    EXPECT_FALSE(Open()) << "the duckling dashes";
}

TEST_F(TeamPanelTest, ASoloPlayerSeesTheBattleTeamAtATeamCompetitionsStartAndAProfileIsCachedOnce)
{
    struct Case
    {
        GameMode mode;
        std::vector<uint64_t> shown; // after the game start
    };
    // nr is 30 in the third round, so the entries hold 31, the local player 32, and 34. Player 33
    // is in battle team 31 while the others are in team 30. The first two modes leave a solo
    // player's panel empty even after the start.
    const Case cases[] = {
        {GameMode::Relax, {0, 0, 0}},
        {GameMode::Elimination, {0, 0, 0}},
        {GameMode::GroupCompetition, {kUid + 31, kUid + 32, kUid + 34}},
    };
    int nr = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        controller->ModeController().GameMode = c.mode;
        // Alone in the lobby; in a battle team with two others who come later, a fourth in the next team.
        PlayerBase& me = Human(nr + 2, 0, nr, true);
        PlayerTeamInfo* panel = MakePanel(3);
        Frames(3);
        // They arrive as 4, 1, 3, again out of order, so that the order after the start has to
        // come from the ids.
        panel->OnPlayerEnter(Human(nr + 4, 0, nr));
        panel->OnPlayerEnter(Human(nr + 1, 0, nr));
        panel->OnPlayerEnter(Human(nr + 3, 0, nr + 1));
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(Shown(*panel, k), 0u) << "nobody before the start";
        // The local player is expected to be in the cache already from the first frames, so
        // neither of the next two calls may add to it.
        const std::size_t cached = panel->Cache().size();
        panel->OnPlayerEnter(me);
        panel->OnPlayerEnter(me);
        EXPECT_EQ(panel->Cache().size(), cached) << "a profile that enters again is cached once";
        GameEventAdapter::OnClientGameStart.Invoke();
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(Shown(*panel, k), c.shown[k]) << k;
        Engine::Object::DestroyImmediate(panel->GetSceneObject());
        // Keeps the rounds apart: the battle teams are 10 and 11, then 20 and 21, then 30 and 31,
        // and no user id comes twice.
        nr += 10;
    }
}

TEST_F(TeamPanelTest, TwoSpeakersInOneCallLightTwoMicrophonesAndAStrangerNone)
{
    // By id the entries are 10, 20, 30. Player 40 is of party 9 and has no entry, so his speaking
    // lights nothing.
    Human(10, 5, -1);
    Human(30, 5, -1);
    Human(40, 9, -1);
    Human(20, 5, -1, true);
    PlayerTeamInfo* panel = MakePanel(3);
    Frames(3);
    auto lit = [&]
    {
        std::vector<bool> out;
        for (std::size_t k = 0; k < 3; ++k)
            out.push_back(Entry(*panel, k)._iconMic->ActiveSelf());
        return out;
    };
    struct Case
    {
        std::vector<std::string> speakers;
        std::vector<bool> lit;
    };
    // The last row holds a negative number, a number with a letter after it and an empty id; none
    // of them may light a microphone or stop the call.
    const Case cases[] = {
        {{std::to_string(kUid + 10), std::to_string(kUid + 30)}, {true, false, true}},
        {{std::to_string(kUid + 40)}, {false, false, false}},
        {{"-5", "12x", ""}, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        Game::GameVoiceManager::ShowSpeakerUid(c.speakers);
        // front() needs at least one speaker, so a case must not have an empty list.
        EXPECT_EQ(lit(), c.lit) << c.speakers.front();
        Frames(40, 0.1f); // every microphone goes off again
    }
}
