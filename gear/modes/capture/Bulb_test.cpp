// Light bulbs: captures and re-captures moving points between the teams, neutralising, the medals, the
// event log's record, the looks on the server and the occupy bots they take in.
#include "gear/core/EventLogTestSupport.h"
#include "gear/modes/capture/CaptureTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Each test starts with a running game and one unlit bulb that has had its first frame. Enter and
// Exit call the bulb's server handlers directly, so where a character stands does not matter.
class BulbTest : public CaptureTest
{
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        flow = Flow<BulbFlowDouble>();
        bulb = MakeBulb("Bulb");
        Steps(1);
        GameStart();
    }
    void Enter(Bulb& target, const GearCharacter& c) { target.OnPlayerEnterServer(Character(c)); }
    void Exit(Bulb& target, const GearCharacter& c) { target.OnPlayerExitServer(Character(c)); }
    // Waits for the owner and not for isOccupied(), which is already true while another team takes
    // over a lit bulb.
    bool CaptureBy(Bulb& target, int32_t team)
    {
        return FramesUntil([&] { return target.occupyOwner == team; }) > 0;
    }

    BulbFlowDouble* flow = nullptr;
    Bulb* bulb = nullptr;
    CallLog calls;
};

// The bulb's 3 points go to the team once, however many members stand in it, and to each member in
// full: two members give 3 for the team and 3 apiece, not 6.
TEST_F(BulbTest, ACaptureScoresForTheTeamAndItsMembersAndLightsTheBulbInItsColour)
{
    GearCharacter a = Member("A", 1, 11);
    GearCharacter b = Member("B", 1, 12);
    Enter(*bulb, a);
    Enter(*bulb, b);
    ASSERT_TRUE(CaptureBy(*bulb, 1));
    EXPECT_EQ(flow->teamScore[1], 3);
    EXPECT_EQ(flow->personal[11], 3);
    EXPECT_EQ(flow->personal[12], 3);
    EXPECT_TRUE(bulb->isOccupied());
    EXPECT_TRUE(bulb->IsLit());
    EXPECT_EQ(bulb->bulbRenderer->GetMaterial()->GetColor("_BaseColor"), flow->GetEmissionColor(1))
        << "the server keeps the owner's look";
    EXPECT_EQ(bulb->occupyRenderer->GetMaterial()->GetColor("_Color"), Engine::Color(0, 0, 1, 1))
        << "team 1's ring is blue on the bulb flow";
    // Two members entered, yet the ring's colour is sent once for the whole capture.
    EXPECT_EQ(calls.Count("RpcSetOccupyProgressBarColorClient"), 1);
    ASSERT_EQ(calls.Count("RpcLightUpClient"), 1);
}

// Red's 3 points go back to 0 as blue gains 3. Only the capture that takes the bulb from an owner
// counts toward the medal, so red, who took an unlit bulb, has no entry at all.
TEST_F(BulbTest, AReCaptureMovesTheScoreAndCountsTowardTheReCaptureMedal)
{
    bulb->canReOccupy = true;
    GearCharacter red = Member("Red", 0, 21);
    GearCharacter blue = Member("Blue", 1, 22);
    Enter(*bulb, red);
    ASSERT_TRUE(CaptureBy(*bulb, 0));
    // Red leaves first so that blue is alone in the bulb.
    Exit(*bulb, red);
    Enter(*bulb, blue);
    ASSERT_TRUE(CaptureBy(*bulb, 1));
    EXPECT_EQ(flow->teamScore[0], 0);
    EXPECT_EQ(flow->teamScore[1], 3);
    EXPECT_EQ(flow->releases[&Character(blue)], 1);
    EXPECT_EQ(flow->releases.count(&Character(red)), 0u);
}

TEST_F(BulbTest, NeutralisingTakesTheScoreOnlyFromAnOwner)
{
    bulb->canReOccupy = true;
    // With this flag a change of owner takes two stages: the bulb first falls back to neutral and
    // only then can the newcomer capture it.
    bulb->needEmptyOccupy = true;
    GearCharacter red = Member("Red", 0, 31);
    GearCharacter blue = Member("Blue", 1, 32);
    Enter(*bulb, red);
    ASSERT_TRUE(CaptureBy(*bulb, 0));
    Exit(*bulb, red);
    Enter(*bulb, blue);
    ASSERT_TRUE(FramesUntil([&] { return !bulb->isOccupied(); }) > 0);
    EXPECT_EQ(flow->teamScore[0], 0);
    EXPECT_FALSE(bulb->IsLit());
    // The pair holds the points and the team: 3 taken from team 0 at the moment the bulb turns
    // neutral.
    EXPECT_EQ(flow->groupPoints.back(), std::make_pair(-3, 0));
    const size_t moves = flow->groupPoints.size();
    ASSERT_TRUE(CaptureBy(*bulb, 1)) << "the neutral point is then captured";
    // The one new entry is blue's gain. A second would mean that red paid twice, once at the
    // neutral stage and again here.
    EXPECT_EQ(flow->groupPoints.size(), moves + 1) << "a capture of a neutral point takes from nobody";
}

// The medal goes out once per manager, not once per team: Later captures the second big bulb for
// the other team and still gets nothing.
TEST_F(BulbTest, OnlyTheFirstBigBulbCapturedGivesMedal23ToItsCapturers)
{
    LoadMedalTable();
    Engine::SceneObject* managerObject = Engine::SceneObject::Create("BulbManager");
    Bulb* big = MakeBulb("BigBulbA", {}, managerObject->GetTransform());
    Bulb* second = MakeBulb("BigBulbB", {20, 0, 0}, managerObject->GetTransform());
    // Named "Big" without the removal flag, so that the manager's start keeps both.
    managerObject->AddComponent<BulbManager>();
    Steps(1);
    // SetUp() already started the game, but the manager did not exist then and must see a start of
    // its own.
    GameStart();
    GearCharacter first = Member("First", 0, 41);
    GearCharacter later = Member("Later", 1, 42);
    Enter(*big, first);
    ASSERT_TRUE(CaptureBy(*big, 0));
    Enter(*second, later);
    ASSERT_TRUE(CaptureBy(*second, 1));
    // Each won entry carries a list of IDs; they are joined into one list so that a test can
    // compare the whole result.
    auto medals = [](const GearCharacter& c)
    {
        std::vector<uint32_t> ids;
        for (const auto& won : Character(c).PlayerWrap()->BasicInfo()->Medals.Medals())
            ids.insert(ids.end(), won.ids.begin(), won.ids.end());
        return ids;
    };
    EXPECT_EQ(medals(first), std::vector<uint32_t>{Bulb::kFirstBigBulbMedal});
    EXPECT_TRUE(medals(later).empty());
}

// The log starts once the base fixture is ready and stops before that is torn down. The level name
// is set before any capture, and the records are read back under "Level11".
class BulbLogTest : public BulbTest
{
protected:
    void SetUp() override
    {
        BulbTest::SetUp();
        eventLog.Start();
        flow->levelName = "Level_Name_1011";
    }
    void TearDown() override
    {
        eventLog.Stop();
        BulbTest::TearDown();
    }
    std::vector<std::string> BulbRecords() { return eventLog.Records("Level11"); }

    EventLogCapture eventLog{"capture"};
};

// The bot enters first, so finding the human's UID shows that bots are passed over; Second, who is
// human too, causes no further record.
TEST_F(BulbLogTest, OneRecordNamesTheFirstHumanPresentAndNoneIsWrittenForBotsAlone)
{
    GearCharacter bot = Member("Bot", 0, 51, Who::Bot);
    GearCharacter human = Member("Human", 0, 52);
    GearCharacter second = Member("Second", 0, 53);
    Enter(*bulb, bot);
    Enter(*bulb, human);
    Enter(*bulb, second);
    ASSERT_TRUE(CaptureBy(*bulb, 0));
    std::vector<std::string> records = BulbRecords();
    ASSERT_EQ(records.size(), 1u);
    // The closing quote is part of the search text, so a longer UID that merely begins with the
    // same digits does not match.
    const std::string uid = "\"uid\":\"" + std::to_string(Character(human).PlayerWrap()->UID()) + "\"";
    EXPECT_NE(records[0].find(uid), std::string::npos) << records[0];

    Bulb* botsOnly = MakeBulb("BotsBulb", {30, 0, 0});
    Steps(1);
    // The new bulb was made after the first start, so the game is started again for it.
    GameStart();
    GearCharacter other = Member("OtherBot", 1, 54, Who::Bot);
    Enter(*botsOnly, other);
    ASSERT_TRUE(CaptureBy(*botsOnly, 1));
    // The count stays at the earlier 1: the capture by a bot alone succeeded but added no record.
    EXPECT_EQ(BulbRecords().size(), 1u);
}

TEST_F(BulbTest, AnOccupyBotIsTakenInByAnUnlitBulbOnlyAndLooksAgainOnceItIsLit)
{
    GearCharacter bot = Member("Bot", 0, 61, Who::Bot);
    auto* input = bot.object->AddComponent<OccupyBotDouble>();
    Enter(*bulb, bot);
    EXPECT_EQ(input->state, OccupyState::Occupy);
    EXPECT_EQ(input->bulb, bulb);
    ASSERT_TRUE(CaptureBy(*bulb, 0));
    EXPECT_EQ(input->state, OccupyState::Find) << "the capture sends its bots looking";
    Bulb* lit = MakeBulb("Lit", {10, 0, 0});
    GameStart();
    // Switching the light on by hand makes the bulb lit without a capture, so nothing else about
    // the bot changes.
    lit->bulbLight->SetActive(true);
    Steps(1);
    // Cleared so that the check after Enter shows whether the lit bulb set it.
    input->bulb = nullptr;
    Enter(*lit, bot);
    EXPECT_EQ(input->state, OccupyState::Find);
    EXPECT_EQ(input->bulb, nullptr);
    Exit(*lit, bot);
    EXPECT_EQ(input->state, OccupyState::Find);
}

// Both lists hold one entry, for team 0, so index 1 lies past their end. The body keeps its
// starting material and the score is still given.
TEST_F(BulbTest, AMaterialListWithoutTheTeamsEntryIsLoggedAndTheLookSkipped)
{
    bulb->bulbMaterialGroup = {Engine::MaterialLibrary::Get("capture_owner_0")};
    bulb->progressMaterialGroup = {Engine::MaterialLibrary::Get("capture_ring_0")};
    GearCharacter blue = Member("Blue", 1, 71);
    Enter(*bulb, blue);
    ASSERT_TRUE(CaptureBy(*bulb, 1));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning, "bulbMaterialGroup holds no entry for team 1"));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning, "progressMaterialGroup holds no entry for team 1"));
    EXPECT_EQ(bulb->bulbRenderer->GetSharedMaterial()->name, "capture_body");
    EXPECT_EQ(flow->teamScore[1], 3) << "the capture itself counts";
}

TEST_F(BulbTest, OnTheTeamFlowTheBulbScoresThroughItAndWearsTheTeamsGlow)
{
    // The bulb flow from SetUp() has to go first, since ITeamFlow::Current() returns null as long
    // as a bulb flow is the rule object.
    CorvidGameFlowManager::instance = nullptr;
    TeamFlowDouble* team = Flow<TeamFlowDouble>();
    Bulb* teamBulb = MakeBulb("TeamBulb", {40, 0, 0});
    Steps(1);
    GameStart();
    GearCharacter member = Member("Member", -1, 81);
    // The member is created with team -1, so the 2 that scores below can only come from the flow's
    // member table.
    team->members[&Character(member)] = 2;
    Enter(*teamBulb, member);
    ASSERT_TRUE(CaptureBy(*teamBulb, 2));
    EXPECT_EQ(team->teamScore[2], 3);
    EXPECT_EQ(team->personal[81], 3);
    EXPECT_EQ(teamBulb->bulbRenderer->GetSharedMaterial()->name, "team_glow_2");
}

} // namespace
} // namespace Wobbly::Testing
