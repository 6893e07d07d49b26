/*
 * Checks a match controller through its public methods and fields: choosing levels from
 * configuration, carrying the match through room properties, moving through elimination rounds,
 * and keeping matchmaker tickets. The fixture installs a known configuration, random seed and wall
 * clock before each test, and the tests then change that live configuration before calling Init.
 * Room tests build a property table on one controller and read it into another, either directly or
 * from inside a remote call. Elimination tests add a roster, whose finish notices also reach the
 * controller. Process-wide state is put back in TearDown, so tests do not depend on each other's
 * order.
 */
#include "match/GameModeController.h"

#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "match/IdGenerator.h"
#include "match/common/IGameModeHost.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/RpcClassMethods.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/NetworkViewBehaviour.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/model/EnterRoomParams.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::Value;
using Corvid::Network::ValueKind;
using Corvid::Network::Utilities::Hashtable;

// Stands in for the battle controller that owns the mode. A test sets the two fields directly, and
// the mode sees the new values at its next question.
class FakeHost : public IGameModeHost
{
public:
    Corvid::Network::CorvidNetworkView* ControllerView() override { return view; }
    int32_t CompletedLevelCount() const override { return completedLevels; }

    // Null until a test attaches a view; the joining test sets it back to null to reach the branch
    // that sends no call.
    Corvid::Network::CorvidNetworkView* view = nullptr;
    int32_t completedLevels = 0;
};

// The battle controller's receiver of the level-load call: a client's copy of the match reads the room.
class LevelLoadProbe : public Corvid::Network::NetworkViewBehaviour
{
public:
    void RpcReadyToLoadGameScene()
    {
        // Counted before the copy is touched, so a test can tell that the call arrived even when
        // no copy is attached.
        ++calls;
        if (copy != nullptr)
            copy->UpdateRoomProperties(&CorvidNetwork::CurrentRoom()->CustomProperties());
    }

    int calls = 0;
    GameModeController* copy = nullptr;

    CORVID_RPC_CLASS(LevelLoadProbe, Corvid::Network::NetworkViewBehaviour,
                     CORVID_RPC(RpcReadyToLoadGameScene))
};

// A character with a fixed player number, enough for the roster.
class RosterCharacter : public PlayerBase
{
public:
    // Returns the field, so a test decides the number before the character is handed to the
    // roster.
    int32_t GetPlayerNr() const override { return nr; }
    int32_t nr = 0;
};

// Each call builds a new object, so two profiles with the same uid are equal by uid but not by
// pointer. A lobby team of 0 stands for having none.
std::shared_ptr<PlayerBasicInfo> Profile(uint64_t uid, uint64_t lobbyTeam = 0)
{
    auto profile = std::make_shared<PlayerBasicInfo>();
    profile->UID = uid;
    profile->LobbyTeamId = lobbyTeam;
    profile->NickName = std::to_string(uid);
    return profile;
}

// The scene name is the id written as text, so id 11 gets the scene "11" and a mismatch between
// the two is easy to spot.
std::vector<EliminationLevel> Levels(std::initializer_list<uint16_t> ids)
{
    std::vector<EliminationLevel> levels;
    for (const uint16_t id : ids)
        levels.emplace_back(id, std::to_string(id));
    return levels;
}

// gtest builds a new fixture for each test, so host, mode and roster never carry over. The members
// are constructed before SetUp runs, which means mode exists before this test's configuration
// does; reading configuration is left to Init and later calls.
class GameModeControllerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        // Must come before the first use of config(), which dereferences the instance without a
        // check.
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        IdGenerator::Reset();
        // The seed and the clock are fixed so that random level draws and ticket ages come out the
        // same on each run.
        Engine::Random::SetSeed(1234);
        Engine::Time::SetWallClock(1700000000000);
        config().server_id = 7;
        // The arguments are id, scene, player count, winner count and auto grouping: level 2 is
        // played by 6, has 2 winners and groups automatically. Each level differs from the others
        // in its counts, so a mix-up shows.
        config().relaxConfig.relaxLevels = {RelaxLevel(1, "level_1_art", 4, 1, false),
                                            RelaxLevel(2, "level_2_art", 6, 2, true),
                                            RelaxLevel(3, "level_3_art", 8, 3, false)};
        config().competitionConfig.competitionLevels = {GroupCompetitionLevel(4, "level_4_art"),
                                                        GroupCompetitionLevel(5, "level_5_art")};
        config().competitionConfig.playerNum = 12;
        EliminationConfig elimination;
        // A range is given as upper bound, then lower bound. Neighbours B and C share 9 and 10,
        // and C and D share 5 and 6, which is what the next-level test uses to check precedence.
        elimination.bucketARange = BucketPlayerRange{40, 21};
        elimination.bucketBRange = BucketPlayerRange{20, 9};
        elimination.bucketCRange = BucketPlayerRange{10, 5};
        elimination.bucketDRange = BucketPlayerRange{6, 2};
        // Level 11 is in all four buckets, so unguarded draws would often repeat it. B still has a
        // level other than A's, and D has 15, which neither A nor B can draw.
        elimination.bucketALevels = Levels({11, 12});
        elimination.bucketBLevels = Levels({11, 12, 13});
        elimination.bucketCLevels = Levels({11, 14});
        elimination.bucketDLevels = Levels({11, 12, 13, 15});
        config().eliminationConfig = elimination;
    }
    void TearDown() override
    {
        // The scene is torn down while the network state and the configuration still exist. The
        // base class goes last, mirroring SetUp, where it goes first.
        Engine::Runtime::Reset();
        Engine::MainThreadQueue::Main().Clear();
        CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        // The fixture's members are destroyed after TearDown, so mode's destructor runs when there
        // is no configuration left to read.
        AppConfig::SetInstance(nullptr);
        Engine::Time::Reset();
        EngineTest::TearDown();
    }

    // Gives the live configuration, not a copy, so a change is seen by the next call that reads
    // it. Valid only between SetUp and the end of TearDown's reset.
    static AppConfigModel& config() { return AppConfig::Instance()->Config(); }
    PlayerManager* Roster()
    {
        // Created on first use, so tests without participants run with no roster at all. The tests
        // that need one call this before Init.
        if (roster == nullptr)
            roster = Engine::SceneObject::Create("Roster")->AddComponent<PlayerManager>();
        return roster;
    }
    // A participant in the roster.
    void Join(const std::shared_ptr<PlayerBasicInfo>& profile, int32_t nr)
    {
        Roster();
        auto* character = Engine::SceneObject::Create("Player")->AddComponent<RosterCharacter>();
        // Set before the character is announced to the roster, since the default number is 0 for
        // everyone.
        character->nr = nr;
        character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        // A failed ASSERT leaves this helper only; the calling test carries on, with the failure
        // recorded.
        ASSERT_TRUE(roster->OnScenePlayerStart(*character));
    }

    // Declared before mode, which keeps its address: members are built in order and destroyed in
    // reverse, so the host outlives the controller.
    FakeHost host;
    GameModeController mode{&host};
    PlayerManager* roster = nullptr;
    // One capture serves the whole test, so a check that some text is absent also covers all the
    // steps before it.
    Engine::LogCapture log;
};

// --- set-up ---

TEST_F(GameModeControllerTest, RelaxChoosesItsLevelByTheFirstRuleThatApplies)
{
    // The rows are in order of precedence. A fixed level beats the guide and the matchmaker, and
    // if it is not configured Init fails instead of trying the next rule. The guide counts for
    // local configuration only: the fifth row has it on, yet the matchmaker's level 3 is taken. A
    // random draw comes last, when the matchmaker names level 0.
    const struct
    {
        const char* name;
        bool useFixLevel;
        uint16_t fixLevel;
        bool guide;
        bool fromLocal;
        uint16_t matchLevel;
        bool ok;
        uint16_t level; // 0: any configured level
    } cases[] = {
        {"fixed", true, 2, true, true, 3, true, 2},
        {"fixed level absent", true, 9, false, true, 0, false, 0},
        {"new-user guide", false, 0, true, true, 0, true, 20},
        {"random from the file", false, 0, false, true, 0, true, 0},
        {"the matchmaker's level", false, 0, true, false, 3, true, 3},
        {"the matchmaker's level absent", false, 0, false, false, 9, false, 0},
        {"random for the matchmaker", false, 0, false, false, 0, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        config().relaxConfig.useFixLevel = c.useFixLevel;
        config().relaxConfig.fixLevel = c.fixLevel;
        AppConfig::Instance()->IsNewUserGuide = c.guide;
        // Passed in the local rows too, with values unlike the defaults, to show that they are
        // ignored there: a basis point of 2600 must come out as 2000, and version 5 as 1.
        BackFillMatchProp props;
        props.Level = c.matchLevel;
        props.BasisPoint = 2600;
        props.SequentWins = 3;
        props.Version = 5;
        // A new controller for each row, so a refused row cannot pass on levels left by an earlier
        // one.
        GameModeController relax(&host);
        ASSERT_EQ(relax.Init(c.fromLocal, props), c.ok);
        if (!c.ok)
        {
            // A refused set-up must not leave a half-chosen level behind.
            EXPECT_TRUE(relax.RelaxLevels.empty());
            continue;
        }
        ASSERT_EQ(relax.RelaxLevels.size(), 1u);
        const RelaxLevel& level = relax.RelaxLevels[0];
        if (c.level != 0)
            EXPECT_EQ(level.levelId, c.level);
        else
            EXPECT_TRUE(level.levelId >= 1 && level.levelId <= 3) << level.levelId;
        EXPECT_EQ(relax.SceneId, level.levelId);
        EXPECT_EQ(relax.CurrentSceneName, level.sceneName);
        EXPECT_EQ(relax.PlayerNum, level.playerNum);
        EXPECT_EQ(relax.PlayerAliveCount, level.playerNum);
        EXPECT_EQ(relax.WinnerNum, level.winnerNum);
        EXPECT_EQ(relax.AutoGroup, level.autoGroup);
        EXPECT_EQ(relax.ServerId, 7u);
        // The low 32 bits of the battle id carry the server id, here 7.
        EXPECT_EQ(relax.BattleId & 0xFFFFFFFFu, 7u);
        EXPECT_EQ(relax.CfgFromLocal, c.fromLocal);
        EXPECT_EQ(relax.BasisPoint, c.fromLocal ? 2000 : 2600);
        EXPECT_EQ(relax.SequentWins, c.fromLocal ? 0 : 3);
        EXPECT_EQ(relax.Version, c.fromLocal ? 1 : 5);
    }
    // The guide level without configuration.
    config().relaxConfig = RelaxConfig();
    // Switched off explicitly because a default configuration has the fixed level on, and that
    // rule would win over the guide.
    config().relaxConfig.useFixLevel = false;
    AppConfig::Instance()->IsNewUserGuide = true;
    ASSERT_TRUE(mode.Init(true));
    // The guide level does not come from the configured list, which is empty here, so it works
    // where a random draw has nothing to choose from.
    EXPECT_EQ(mode.SceneId, 20);
    EXPECT_EQ(mode.CurrentSceneName, "Level_20_art");
}

TEST_F(GameModeControllerTest, GroupCompetitionPlaysTheIdsThatHaveLevels)
{
    config().gameMode = GameMode::GroupCompetition;
    config().competitionConfig.useFixList = true;
    // Neither 0 nor 9 has a configured level, so both are passed over and the rest keep their
    // order: 5, then 4.
    config().competitionConfig.fixList = {5, 0, 9, 4};
    // A marker value that no configuration here contains, so the check further down can tell
    // whether Init writes the field.
    mode.WinnerNum = 77;
    ASSERT_TRUE(mode.Init(true));
    ASSERT_EQ(mode.CompetitionLevels.size(), 2u);
    EXPECT_EQ(mode.CompetitionLevels[0].levelId, 5);
    EXPECT_EQ(mode.CompetitionLevels[1].levelId, 4);
    EXPECT_EQ(mode.SceneId, 5);
    EXPECT_EQ(mode.CurrentSceneName, "level_5_art");
    EXPECT_EQ(mode.PlayerNum, 12);
    EXPECT_EQ(mode.PlayerAliveCount, 12);
    EXPECT_TRUE(mode.AutoGroup);
    EXPECT_EQ(mode.WinnerNum, 77) << "not changed";
    EXPECT_EQ(mode.GetLevelIds(), (std::vector<uint32_t>{5, 4}));

    // Steps are list positions counted from zero, so step 1 selects the second level, id 4.
    mode.UpdateCompetitionStep(1);
    EXPECT_EQ(mode.SceneId, 4);
    // With two levels, 2 is the first position past the end; it and -1 test both edges.
    mode.UpdateCompetitionStep(2);
    mode.UpdateCompetitionStep(-1);
    EXPECT_EQ(mode.SceneId, 4) << "out-of-range steps change nothing";

    // The random draw: empty pools draw 0, which is skipped.
    CompetitionRandomList& draw = config().competitionConfig.randomList;
    config().competitionConfig.useFixList = false;
    // Pools of a single id make the draw certain whatever the seed, so the exact list can be
    // checked.
    draw.Cmpt1 = {4};
    draw.Cmpt2 = {5};
    draw.Cmpt3 = {};
    draw.Cmpt4 = {};
    GameModeController drawn(&host);
    ASSERT_TRUE(drawn.Init(true));
    EXPECT_EQ(drawn.GetLevelIds(), (std::vector<uint32_t>{4, 5}));

    // Now all four pools are empty, so every draw gives 0, no level is left and Init must fail.
    draw.Cmpt1 = {};
    draw.Cmpt2 = {};
    GameModeController none(&host);
    EXPECT_FALSE(none.Init(true)) << "an empty draw";
    config().competitionConfig.useFixList = true;
    config().competitionConfig.fixList = {};
    EXPECT_FALSE(none.Init(true)) << "an empty fixed list";
}

TEST_F(GameModeControllerTest, EliminationDrawsFourLevelsWithoutRepeatingTheEarlierOnes)
{
    config().gameMode = GameMode::Elimination;
    std::set<uint16_t> seenC;
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        // Sixty seeds try many combinations, because one lucky draw would not show that repeats
        // are prevented.
        Engine::Random::SetSeed(seed);
        GameModeController elimination(&host);
        ASSERT_TRUE(elimination.Init(true));
        const std::vector<uint32_t> ids = elimination.GetLevelIds();
        ASSERT_EQ(ids.size(), 4u);
        // The second level must differ from the first, and the fourth from both of these. The
        // third is not compared, because it is drawn freely.
        EXPECT_NE(ids[1], ids[0]) << seed;
        EXPECT_NE(ids[3], ids[0]) << seed;
        EXPECT_NE(ids[3], ids[1]) << seed;
        seenC.insert(static_cast<uint16_t>(ids[2]));
    }
    EXPECT_TRUE(seenC.contains(11)) << "level C may repeat any other";
    EXPECT_FALSE(log.Contains("repeats")) << "every bucket had another level";

    ASSERT_TRUE(mode.Init(true));
    EXPECT_EQ(mode.SceneId, mode.EliminationLevels[0].levelId);
    // The player count is the upper bound of bucket A, 40, and the first round's winner count is
    // the upper bound of bucket B, 20: those who win fill the next bucket.
    EXPECT_EQ(mode.PlayerNum, 40);
    EXPECT_EQ(mode.PlayerAliveCount, 40);
    EXPECT_EQ(mode.WinnerNum, 20);
    EXPECT_FALSE(mode.AutoGroup);
}

TEST_F(GameModeControllerTest, EliminationRedrawsAreBoundedAndFallBackDeterministically)
{
    config().gameMode = GameMode::Elimination;
    // Refers into the optional configuration, so it must not be used once that is reset at the end
    // of this test.
    EliminationConfig& buckets = *config().eliminationConfig;
    // One candidate per bucket, the same level everywhere: B and D can only repeat.
    for (auto* bucket :
         {&buckets.bucketALevels, &buckets.bucketBLevels, &buckets.bucketCLevels, &buckets.bucketDLevels})
        *bucket = Levels({8});
    ASSERT_TRUE(mode.Init(true));
    // A draws 8; B has nothing else and repeats it with a log line; C is free to repeat; D is in
    // the same position as B. The match still gets four levels.
    EXPECT_EQ(mode.GetLevelIds(), (std::vector<uint32_t>{8, 8, 8, 8}));
    EXPECT_TRUE(
        log.Contains("elimination bucket B has no level other than the earlier ones; level 8 repeats"));
    EXPECT_TRUE(
        log.Contains("elimination bucket D has no level other than the earlier ones; level 8 repeats"));

    // A bucket that is nearly all repeats: the redraws give up and take its first other level.
    buckets.bucketBLevels = Levels({8});
    // The bucket ends up with 401 entries of level 8 and one of level 9, so a random redraw hits
    // the 9 with a chance of 1 in 402. As 9 is the sole alternative, the expected result is the
    // same whether a redraw or the fallback finds it.
    for (int i = 0; i < 400; ++i)
        buckets.bucketBLevels.emplace_back(8, "8");
    buckets.bucketBLevels.emplace_back(9, "9");
    // With A at 8 and B at 9, level 10 is the only one left for D, so the last id is certain as
    // well.
    buckets.bucketDLevels = Levels({8, 9, 10});
    GameModeController redrawn(&host);
    ASSERT_TRUE(redrawn.Init(true));
    EXPECT_EQ(redrawn.GetLevelIds(), (std::vector<uint32_t>{8, 9, 8, 10}));

    // A bucket without levels or without its player range fails instead of drawing from nothing.
    buckets.bucketCLevels.clear();
    // Each check uses a temporary controller, so it starts without levels from the successful
    // set-up above.
    EXPECT_FALSE(GameModeController(&host).Init(true));
    buckets.bucketCLevels = Levels({8});
    buckets.bucketDRange.reset();
    EXPECT_FALSE(GameModeController(&host).Init(true));
    config().eliminationConfig.reset();
    EXPECT_FALSE(GameModeController(&host).Init(true));
}

TEST_F(GameModeControllerTest, ModesThatAreNoBattleKindAreRefused)
{
    for (const int32_t value : {0, 2, 5})
    {
        SCOPED_TRACE(value);
        // Local set-up takes the mode from the configuration and matchmaker set-up takes it from
        // the properties, so the bad value is tried by both routes.
        config().gameMode = static_cast<GameMode>(value);
        EXPECT_FALSE(mode.Init(true));
        BackFillMatchProp props;
        props.GameMode = static_cast<GameMode>(value);
        EXPECT_FALSE(mode.Init(false, props));
        EXPECT_EQ(mode.GetMatchLevelConfig(), "");
        EXPECT_TRUE(mode.GetLevelIds().empty()) << "the level-id view of other modes is never filled";
        EXPECT_FALSE(mode.AutoAddAI());
        EXPECT_EQ(mode.AiNum(), 0);
    }
}

TEST_F(GameModeControllerTest, TheModesSettingsAnswerTheWaitingLogic)
{
    config().relaxConfig.autoAddAI = true;
    config().relaxConfig.aiNum = 3;
    config().eliminationConfig->aiNum = 9;
    // The AI count is answered even when adding AI automatically is off: group competition must
    // report false and still give 4.
    config().competitionConfig.autoAddAI = false;
    config().competitionConfig.aiNum = 4;
    config().competitionConfig.teammatesPreviewTime = 6.5f;
    const struct
    {
        GameMode mode;
        bool autoAddAI;
        int32_t aiNum;
    } cases[] = {{GameMode::Relax, true, 3},
                 {GameMode::Elimination, false, 9},
                 {GameMode::GroupCompetition, false, 4}};
    for (const auto& c : cases)
    {
        // Set directly, without Init: the answers depend on the current mode and the live
        // configuration, not on a level having been chosen.
        mode.GameMode = c.mode;
        EXPECT_EQ(mode.AutoAddAI(), c.autoAddAI);
        EXPECT_EQ(mode.AiNum(), c.aiNum);
    }
    EXPECT_EQ(mode.TeammatesPreviewTime(), 6.5f);
    // Not set by this test, so it checks the configured default.
    EXPECT_EQ(mode.TeammatesPreviewLoadingTime(), 2.0f);
}

// --- room properties ---

TEST_F(GameModeControllerTest, ThePropertyTableHasItsKeysTypesAndOrder)
{
    config().relaxConfig.useFixLevel = true;
    config().relaxConfig.fixLevel = 2;
    config().isIndependent = true;
    ASSERT_TRUE(mode.Init(true));
    // Wider than 32 bits, so a narrower type would lose part of it.
    mode.ConferenceId = 0xABCDEF0123ull;
    // A list of pairs rather than a map, because the order of the entries is checked along with
    // their names and kinds.
    const std::vector<std::pair<std::string, ValueKind>> expected = {
        {"SceneId", ValueKind::UInt16},       {"GameMode", ValueKind::Int32},
        {"PlayerNum", ValueKind::Int32},      {"CurrentSceneName", ValueKind::String},
        {"WinnerNum", ValueKind::Int32},      {"BattleId", ValueKind::UInt64},
        {"ConferenceId", ValueKind::UInt64},  {"ServerId", ValueKind::UInt32},
        {"ServerPlayerNr", ValueKind::Int32}, {"IsIndependent", ValueKind::Bool},
        {"AutoGroup", ValueKind::Bool},       {"MatchLevelConfig", ValueKind::String},
    };
    const auto keysAndKinds = [](const Hashtable& table)
    {
        std::vector<std::pair<std::string, ValueKind>> out;
        for (const auto& entry : table)
            out.emplace_back(*entry.key.Get<std::string>(), entry.value.Kind());
        return out;
    };
    // Before the server's join it has no actor number: the room then takes its master client.
    std::vector<std::pair<std::string, ValueKind>> beforeJoin = expected;
    // Position 8 is "ServerPlayerNr". A row added or moved before it in the expected list must
    // change this offset too.
    beforeJoin.erase(beforeJoin.begin() + 8);
    EXPECT_EQ(keysAndKinds(mode.GetCustomRoomProperties()), beforeJoin);
    // Offline mode lets the room be created without a server, and it must be on before CreateRoom.
    // Being in the room gives the local actor number that completes the table.
    CorvidNetwork::SetOfflineMode(true);
    ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams()));
    const Hashtable table = mode.GetCustomRoomProperties();
    EXPECT_EQ(keysAndKinds(table), expected);
    EXPECT_EQ(*table[Value("ServerPlayerNr")].Get<int32_t>(), CorvidNetwork::LocalActorNumber());
    EXPECT_EQ(*table[Value("SceneId")].Get<uint16_t>(), 2);
    EXPECT_EQ(*table[Value("GameMode")].Get<int32_t>(), 1);
    EXPECT_EQ(*table[Value("PlayerNum")].Get<int32_t>(), 6);
    EXPECT_EQ(*table[Value("WinnerNum")].Get<int32_t>(), 2);
    EXPECT_TRUE(*table[Value("AutoGroup")].Get<bool>());
    EXPECT_EQ(*table[Value("MatchLevelConfig")].Get<std::string>(),
              R"([{"levelId":2,"sceneName":"level_2_art","playerNum":6,"winnerNum":2,"autoGroup":true}])");

    // "IsIndependent" follows the configuration, not the field.
    mode.IsIndependent = false;
    EXPECT_TRUE(*mode.GetCustomRoomProperties()[Value("IsIndependent")].Get<bool>());
    config().isIndependent = false;
    EXPECT_FALSE(*mode.GetCustomRoomProperties()[Value("IsIndependent")].Get<bool>());
}

TEST_F(GameModeControllerTest, ThePropertiesRoundTripThroughTheRoomsPropertyRequest)
{
    // Relax and group competition are pinned to fixed levels, so their text can be written out.
    // Elimination draws at random; its null entry skips the literal check, and the client is
    // compared with the server instead.
    const struct
    {
        GameMode mode;
        const char* levels;
    } cases[] = {
        {GameMode::Relax,
         R"([{"levelId":2,"sceneName":"level_2_art","playerNum":6,"winnerNum":2,"autoGroup":true}])"},
        {GameMode::GroupCompetition,
         R"([{"levelId":4,"sceneName":"level_4_art"},{"levelId":5,"sceneName":"level_5_art"}])"},
        {GameMode::Elimination, nullptr},
    };
    config().relaxConfig.fixLevel = 2;
    config().competitionConfig.fixList = {4, 5};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        config().gameMode = c.mode;
        GameModeController server(&host);
        ASSERT_TRUE(server.Init(true));
        // The top bit is set, so the value does not fit a signed 64-bit integer and a signed
        // conversion on the way would change it.
        server.ConferenceId = 0xFEDCBA9876543210ull;
        if (c.levels != nullptr)
        {
            EXPECT_EQ(server.GetMatchLevelConfig(), c.levels);
        }

        // The room's property request, written and read as the room link carries it.
        Corvid::Network::SetPropertiesRequest sent;
        sent.properties = server.GetCustomRoomProperties().AsTable();
        Corvid::Network::MessageWriter writer;
        std::string error;
        ASSERT_TRUE(sent.Write(writer, &error)) << error;
        Corvid::Network::MessageReader reader(writer.Bytes());
        Corvid::Network::SetPropertiesRequest read;
        ASSERT_TRUE(read.Read(reader, &error)) << error;
        const Hashtable received(read.properties);
        // Compared before any controller reads it, so a failure here points at the wire format and
        // not at the reading of properties.
        EXPECT_EQ(received, server.GetCustomRoomProperties()) << "every value keeps its type";

        GameModeController client;
        // Starts as the opposite of what is sent, so the later match can come only from reading
        // the property.
        client.IsIndependent = !config().isIndependent;
        client.UpdateRoomProperties(&received);
        EXPECT_EQ(client.RefusedRoomProperties(), 0);
        EXPECT_EQ(client.SceneId, server.SceneId);
        EXPECT_EQ(client.GameMode, server.GameMode);
        EXPECT_EQ(client.PlayerNum, server.PlayerNum);
        EXPECT_EQ(client.CurrentSceneName, server.CurrentSceneName);
        EXPECT_EQ(client.WinnerNum, server.WinnerNum);
        EXPECT_EQ(client.BattleId, server.BattleId);
        EXPECT_EQ(client.ConferenceId, 0xFEDCBA9876543210ull);
        EXPECT_EQ(client.ServerId, 7u);
        EXPECT_EQ(client.IsIndependent, config().isIndependent);
        // The server does publish "AutoGroup", and for relax level 2 it is true, yet the client's
        // field keeps its initial false.
        EXPECT_FALSE(client.AutoGroup) << "not read from the room";
        EXPECT_EQ(client.GetLevelIds(), server.GetLevelIds());
        EXPECT_EQ(client.GetMatchLevelConfig(), server.GetMatchLevelConfig());
    }
}

TEST_F(GameModeControllerTest, LevelRecordsAreReadByNameInAnyOrder)
{
    Hashtable table;
    table.Set(Value("GameMode"), Value(int32_t{1}));
    // The keys run in a different order from the one the controller writes, and "extra" with its
    // array is unknown; it has to be skipped whole without disturbing the fields after it.
    table.Set(
        Value("MatchLevelConfig"),
        Value(R"([{"autoGroup":true,"extra":[1],"winnerNum":2,"sceneName":"x","playerNum":8,"levelId":6}])"));
    mode.UpdateRoomProperties(&table);
    ASSERT_EQ(mode.RelaxLevels.size(), 1u);
    EXPECT_EQ(mode.RelaxLevels[0].levelId, 6);
    EXPECT_EQ(mode.RelaxLevels[0].sceneName, "x");
    EXPECT_EQ(mode.RelaxLevels[0].playerNum, 8);
    EXPECT_EQ(mode.RelaxLevels[0].winnerNum, 2);
    EXPECT_TRUE(mode.RelaxLevels[0].autoGroup);

    // The list is read by the mode the same table gives.
    table.Set(Value("GameMode"), Value(int32_t{3}));
    // The second record has no scene name and is still accepted, since nothing is counted as
    // refused below.
    table.Set(Value("MatchLevelConfig"), Value(R"([{"sceneName":"e","levelId":9},{"levelId":10}])"));
    mode.UpdateRoomProperties(&table);
    EXPECT_EQ(mode.GameMode, GameMode::Elimination);
    EXPECT_EQ(mode.GetLevelIds(), (std::vector<uint32_t>{9, 10}));
    EXPECT_EQ(mode.RefusedRoomProperties(), 0);
    // A null table is allowed and has to return quietly.
    mode.UpdateRoomProperties(nullptr);
}

TEST_F(GameModeControllerTest, ReceivedValuesOfTheWrongKindAreRefusedAndCounted)
{
    // Known values to start from, so the end of the test can show that refused properties left
    // them untouched.
    mode.SceneId = 3;
    mode.GameMode = GameMode::Relax;
    mode.RelaxLevels = {RelaxLevel(3, "kept", 4, 1, false)};
    // Kinds must match exactly: an int32 is refused for the 16-bit scene id even though 9 would
    // fit, and an int64 for the unsigned battle id. Mode 2 has the right kind but names no battle
    // mode. The level lists fail in turn for being cut short, being an object instead of an array,
    // holding an id above 65535, being one byte over the size limit, and not being text.
    const struct
    {
        const char* key;
        Value value;
    } cases[] = {
        {"SceneId", Value(int32_t{9})},
        {"GameMode", Value(int32_t{2})},
        {"GameMode", Value("Relax")},
        {"PlayerNum", Value(int64_t{4})},
        {"BattleId", Value(int64_t{1})},
        {"IsIndependent", Value(int32_t{1})},
        {"MatchLevelConfig", Value("[{\"levelId\":")},
        {"MatchLevelConfig", Value(R"({"levelId":1})")},
        {"MatchLevelConfig", Value(R"([{"levelId":70000}])")},
        {"MatchLevelConfig", Value(std::string(GameModeController::kMaxMatchLevelConfigBytes + 1, ' '))},
        {"MatchLevelConfig", Value(int32_t{0})},
    };
    int refused = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        Hashtable table;
        // One key per table, so the rise in the count belongs to that key alone.
        table.Set(Value(c.key), c.value);
        mode.UpdateRoomProperties(&table);
        // The same controller is used throughout, so the count adds up, by exactly one per row, to
        // 11 at the end.
        EXPECT_EQ(mode.RefusedRoomProperties(), ++refused);
    }
    EXPECT_EQ(mode.SceneId, 3);
    EXPECT_EQ(mode.GameMode, GameMode::Relax);
    ASSERT_EQ(mode.RelaxLevels.size(), 1u);
    EXPECT_EQ(mode.RelaxLevels[0].sceneName, "kept");
    EXPECT_TRUE(
        log.Contains("ModeController.UpdateRoomProperties: \"GameMode\" refused: 2 is not a battle kind"));

    // An emptied property is no value to take.
    Hashtable emptied;
    // The key is present but its value is empty. This is skipped and not counted, unlike a value
    // of the wrong kind.
    emptied.Set(Value("SceneId"), Value());
    mode.UpdateRoomProperties(&emptied);
    EXPECT_EQ(mode.RefusedRoomProperties(), refused);
}

TEST_F(GameModeControllerTest, JoiningTheRoomPublishesTheMatchAndTellsEveryPeerToLoadTheLevel)
{
    config().relaxConfig.fixLevel = 3;
    ASSERT_TRUE(mode.Init(true));
    CorvidNetwork::SetOfflineMode(true);
    ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams()));
    Engine::SceneObject* controller = Engine::SceneObject::Create("GameFlowController");
    host.view = controller->AddComponent<Corvid::Network::CorvidNetworkView>();
    // Sits on the same scene object as the view, so that the call sent through the view finds its
    // receiver.
    auto* probe = controller->AddComponent<LevelLoadProbe>();
    host.view->SetViewID(1);
    GameModeController copy;
    probe->copy = &copy;

    // The flag says whether this peer is the server. The client case runs first, while the probe's
    // count is still 0.
    mode.OnJoinedRoom(false);
    EXPECT_EQ(probe->calls, 0) << "a client publishes nothing";
    mode.OnJoinedRoom(true);
    EXPECT_EQ(probe->calls, 1);
    // The probe reads the room during the call itself, so these values prove that the properties
    // are published before the load call goes out. In the other order a peer would load the level
    // from an empty table.
    EXPECT_EQ(copy.SceneId, 3);
    EXPECT_EQ(copy.CurrentSceneName, "level_3_art");
    EXPECT_EQ(copy.BattleId, mode.BattleId);
    const Hashtable& room = CorvidNetwork::CurrentRoom()->CustomProperties();
    EXPECT_EQ(*room[Value("ServerPlayerNr")].Get<int32_t>(), CorvidNetwork::LocalActorNumber());
    EXPECT_FALSE(log.Contains("refused"));

    // Joining again without a view must log the missing call and not dereference null.
    host.view = nullptr;
    mode.OnJoinedRoom(true);
    EXPECT_TRUE(
        log.Contains("the battle controller has no network view; RpcReadyToLoadGameScene is not sent"));
}

// --- elimination ---

TEST_F(GameModeControllerTest, TheNextEliminationLevelFollowsTheWinnerCountDOverCOverB)
{
    config().gameMode = GameMode::Elimination;
    // The roster holds the groups that are counted below, so it has to exist before the levels
    // advance.
    Roster();
    ASSERT_TRUE(mode.Init(true));
    // Ranges: B 9-20, C 5-10, D 2-6.
    const struct
    {
        int32_t winners;
        size_t index;
        int32_t winnerNum;
        bool autoGroup;
        size_t groups;
    } cases[] = {
        {5, 3, 1, false, 0},  // C and D: D
        {10, 2, 6, true, 4},  // B and C: C, grouped into four
        {15, 1, 10, true, 4}, // B; grouping unchanged
        {6, 3, 1, false, 0},  // C and D: D, groups dissolved
        {30, 3, 1, false, 0}, // outside every range: the last level
        {0, 3, 1, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.winners);
        mode.WinnersInfo.clear();
        // The number of winners is what drives the choice; the uids just have to be distinct.
        for (int32_t i = 0; i < c.winners; ++i)
            mode.WinnersInfo.push_back(Profile(1000 + static_cast<uint64_t>(i)));
        mode.NextEliminationLevels();
        EXPECT_EQ(mode.PlayerAliveCount, c.winners);
        EXPECT_EQ(mode.WinnerNum, c.winnerNum);
        EXPECT_EQ(mode.AutoGroup, c.autoGroup);
        EXPECT_EQ(mode.SceneId, mode.EliminationLevels[c.index].levelId);
        EXPECT_EQ(mode.CurrentSceneName, mode.EliminationLevels[c.index].sceneName);
        EXPECT_EQ(roster->CompetitionPlayers.size(), c.groups);
    }

    // A level list shorter than the chosen index keeps the current level.
    mode.EliminationLevels.resize(2);
    mode.WinnersInfo.clear();
    const uint16_t before = mode.SceneId;
    mode.NextEliminationLevels();
    EXPECT_EQ(mode.SceneId, before);
    EXPECT_TRUE(log.Contains("level 3 of an elimination list of 2"));
}

TEST_F(GameModeControllerTest, EliminatedParticipantsAreRankedFromTheBottomOnce)
{
    config().gameMode = GameMode::Elimination;
    Roster();
    ASSERT_TRUE(mode.Init(true));
    host.completedLevels = 1;
    const auto first = Profile(1);
    const auto second = Profile(2);
    PlayerEliminationInfo* record = mode.RecordEliminationPlayer(first);
    ASSERT_NE(record, nullptr);
    // Ranks count down from the 40 players of the match: the first one out gets 40, the next 39,
    // and the finish notice below gives 38.
    EXPECT_EQ(record->EliminationRank, 40);
    EXPECT_EQ(record->playerBasicInfo, first);
    // One completed level plus the one being played makes 2. Further down, 6 completed would make
    // 7 and is held at 4.
    EXPECT_EQ(first->EnliminationLevelCount, 2u);
    host.completedLevels = 6;
    EXPECT_EQ(mode.RecordEliminationPlayer(second)->EliminationRank, 39);
    EXPECT_EQ(second->EnliminationLevelCount, 4u) << "at most four levels";
    // A different profile object with the same uid finds the existing record. The pointer is also
    // unchanged after a second player was added, so callers may keep it while records are added.
    EXPECT_EQ(mode.RecordEliminationPlayer(Profile(1)), record) << "recorded once";
    EXPECT_EQ(mode.EliminationPlayerList.size(), 2u);
    EXPECT_EQ(mode.RecordEliminationPlayer(nullptr), nullptr);

    // The roster's finish notice records everyone but the winners.
    mode.WinnersInfo = {Profile(3)};
    roster->OnEliminationModeScenePlayerFinish(Profile(3));
    roster->OnEliminationModeScenePlayerFinish(Profile(4));
    EXPECT_FALSE(mode.IsPlayerEliminated(3));
    EXPECT_TRUE(mode.IsPlayerEliminated(4));
    EXPECT_EQ(mode.EliminationPlayerDic.at(4).EliminationRank, 38);

    mode.LosersInfo = {Profile(4)};
    // Player 4 is both a loser of this round and eliminated, and the current round comes first:
    // state 1. Player 1 went out earlier and gives 2; player 3 is not eliminated and gives 0.
    EXPECT_EQ(mode.GetPlayerEliminateState(4), 1);
    EXPECT_EQ(mode.GetPlayerEliminateState(1), 2);
    EXPECT_EQ(mode.GetPlayerEliminateState(3), 0);
    EXPECT_EQ(mode.WinnerCounts(), 1);
    EXPECT_EQ(mode.LoserCounts(), 1);
    // Empties the two lists of the round but not the elimination records, which the reward checks
    // below still find.
    mode.ClearWinnerAndLoserInfoList();
    EXPECT_EQ(mode.WinnerCounts() + mode.LoserCounts(), 0);

    EXPECT_FALSE(mode.EliminationGainedReward(1));
    mode.EliminationPlayerDic.at(1).gainedReward = true;
    EXPECT_TRUE(mode.EliminationGainedReward(1));
    // A uid without a record answers false rather than failing.
    EXPECT_FALSE(mode.EliminationGainedReward(99));
}

TEST_F(GameModeControllerTest, ALeaverReportsItsQuitWithItsLobbyTeamAndTheRest)
{
    config().gameMode = GameMode::Elimination;
    std::vector<std::pair<std::vector<PlayerEliminationInfo>, uint64_t>> posts;
    // Replaces the lobby report with a recorder. Each list is copied, so later changes to the
    // records do not alter what was posted.
    mode.PostLobbyGoalGameQuit = [&posts](const std::vector<PlayerEliminationInfo>& list, uint64_t uid)
    { posts.emplace_back(list, uid); };
    const auto leaver = Profile(10, 77);
    const auto mate = Profile(11, 77);
    const auto other = Profile(12);
    // Joined in the reverse of the expected report order, so a list that simply followed joining
    // would fail the check.
    Join(other, 3);
    Join(mate, 2);
    Join(leaver, 1);
    ASSERT_TRUE(mode.Init(true));
    // Gives the team mate a record with rank 40 in advance, to be compared with the other player,
    // who has none.
    mode.RecordEliminationPlayer(mate);

    const auto uids = [](const std::vector<PlayerEliminationInfo>& list)
    {
        std::vector<uint64_t> out;
        for (const PlayerEliminationInfo& record : list)
            out.push_back(record.playerBasicInfo->UID);
        return out;
    };

    // Still in the roster: no reward. The team mate comes with its elimination record.
    PlayerEliminationInfo info;
    info.playerBasicInfo = leaver;
    mode.EliminationModeJudgeGainReward(info);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].second, 10u);
    // The leaver comes first, then its lobby team mate, then the rest.
    EXPECT_EQ(uids(posts[0].first), (std::vector<uint64_t>{10, 11, 12}));
    EXPECT_FALSE(posts[0].first[0].shouldGainReward);
    EXPECT_EQ(posts[0].first[1].EliminationRank, 40);
    EXPECT_EQ(posts[0].first[2].EliminationRank, 0) << "a new record";
    // Set on the caller's record even though no reward is due, so it marks the judgement as made
    // and does not say that a reward was earned.
    EXPECT_TRUE(info.gainedReward);

    // Gone from the roster and not a winner: rewarded; a winner is not.
    ASSERT_TRUE(roster->RemovePlayerByUid(10));
    PlayerEliminationInfo gone;
    gone.playerBasicInfo = leaver;
    mode.EliminationModeJudgeGainReward(gone);
    EXPECT_TRUE(gone.shouldGainReward);
    // The same record is judged again, so the earlier true has to be overwritten and not merely
    // left alone.
    mode.WinnersInfo = {leaver};
    mode.EliminationModeJudgeGainReward(gone);
    EXPECT_FALSE(gone.shouldGainReward);

    // Without a lobby team: rewarded unless a winner; the list is the leaver and every other entry.
    PlayerEliminationInfo single;
    single.playerBasicInfo = other;
    mode.EliminationModeJudgeGainReward(single);
    // This player is still in the roster, which denied the reward to the leaver with a team;
    // without a lobby team, being in the roster does not matter.
    EXPECT_TRUE(single.shouldGainReward);
    // Uid 10 was removed from the roster above, so 11 is the only other entry left.
    EXPECT_EQ(uids(posts.back().first), (std::vector<uint64_t>{12, 11}));
    EXPECT_EQ(posts.back().second, 12u);
}

// --- matchmaker tickets ---

TEST_F(GameModeControllerTest, TicketsAreRecordedWholeVerifiedWhileFreshAndTidied)
{
    // Counted in seconds, while the test clock runs in milliseconds: 20 here is 20000 on the
    // clock.
    config().matchMakingConfig.matched_wait = 20;
    // One bad uid drops its whole ticket: "bad" also loses the valid 4. A repeated uid and a
    // negative one are refused in the same way, and the good ticket in the same update is still
    // taken.
    mode.UpdateMatchedInfo(
        {{"t1", {"1", "2", "3"}}, {"bad", {"4", "abc"}}, {"dup", {"5", "5"}}, {"neg", {"-6"}}});
    EXPECT_EQ(mode.MatchedTickets().size(), 1u);
    EXPECT_TRUE(mode.MatchedTickets().contains("t1"));
    EXPECT_TRUE(mode.HasThreePlayersTicketNow());
    EXPECT_TRUE(log.Contains("ticket bad lists the uid \"abc\", which is no number"));
    EXPECT_TRUE(log.Contains("ticket dup lists the uid \"5\", which is repeated"));

    // A known ticket is left as it is.
    mode.UpdateMatchedInfo({{"t1", {"9"}}});
    EXPECT_EQ(mode.MatchedTickets().at("t1").UidPlayer.size(), 3u);

    EXPECT_TRUE(mode.VerifyMatchedTicketUid(1, "t1"));
    EXPECT_FALSE(mode.VerifyMatchedTicketUid(9, "t1"));
    EXPECT_FALSE(mode.VerifyMatchedTicketUid(1, ""));
    EXPECT_FALSE(mode.VerifyMatchedTicketUid(1, "zz"));
    // Unlike the plain check, this one also marks the uid as joined, which later decides who is
    // kept when the ticket is tidied.
    EXPECT_TRUE(mode.TryVerifyMatchedTicketUid(1, "t1"));
    EXPECT_TRUE(mode.MatchedTickets().at("t1").UidPlayer.at(1));
    EXPECT_FALSE(mode.TryVerifyMatchedTicketUid(9, "t1"));

    // The switch affects this question alone here; recording and verifying tickets worked above
    // with it off.
    EXPECT_FALSE(mode.HasUnJoinedUser()) << "matchmaking is off";
    config().matchMakingConfig.enableMatchMaking = true;
    EXPECT_TRUE(mode.HasUnJoinedUser());

    // At exactly the matched wait the ticket still counts; after it, it does not.
    Engine::Time::SetWallClock(1700000000000 + 20000);
    EXPECT_TRUE(mode.VerifyMatchedTicketUid(2, "t1"));
    EXPECT_TRUE(mode.HasUnJoinedUser());
    // Run at exactly 20000 ms, where the ticket is still valid, so nobody may be dropped or
    // counted yet.
    mode.TidyMatchedUids();
    EXPECT_EQ(mode.UserLeaveCount, 0);
    Engine::Time::SetWallClock(1700000000000 + 20001);
    EXPECT_FALSE(mode.VerifyMatchedTicketUid(2, "t1"));
    EXPECT_FALSE(mode.HasUnJoinedUser());
    mode.TidyMatchedUids();
    // Tidying an expired ticket counts each uid that was never marked as joined. Uid 1 was marked
    // above, so it stays and is not counted.
    EXPECT_EQ(mode.UserLeaveCount, 2) << "uids 2 and 3 never joined";
    EXPECT_EQ(mode.MatchedTickets().at("t1").UidPlayer.size(), 1u) << "the ticket stays with its joined user";

    // A leaver is removed and counted once; unknown tickets and uids change nothing.
    mode.RemoveMatchedTicketUid(1, "t1");
    mode.RemoveMatchedTicketUid(1, "t1");
    mode.RemoveMatchedTicketUid(1, "");
    mode.RemoveMatchedTicketUid(1, "zz");
    // The two who never joined plus one leaver make 3; the second removal of uid 1 finds nothing
    // and adds nothing.
    EXPECT_EQ(mode.UserLeaveCount, 3);
    EXPECT_FALSE(mode.HasThreePlayersTicketNow());
}

TEST_F(GameModeControllerTest, DisposeEmptiesTheCompetitionLevels)
{
    config().gameMode = GameMode::GroupCompetition;
    ASSERT_TRUE(mode.Init(true));
    std::vector<const ModeLevelConfig*> levels = mode.GetMatchedLevel();
    // Two competition levels are configured, so four entries show that the list may hold the same
    // level more than once.
    ASSERT_EQ(levels.size(), 4u);
    // The result points into the controller's own list and does not copy it, so these pointers
    // must not be used after Dispose.
    EXPECT_EQ(levels[0], &mode.CompetitionLevels[0]);
    mode.Dispose();
    EXPECT_TRUE(mode.CompetitionLevels.empty());
    // Switching the mode by hand shows that the view follows the current mode and, for relax,
    // gives its single level.
    mode.GameMode = GameMode::Relax;
    mode.RelaxLevels = {RelaxLevel(1, "a", 1, 1, false)};
    EXPECT_EQ(mode.GetMatchedLevel().size(), 1u);
}

} // namespace
} // namespace Wobbly
