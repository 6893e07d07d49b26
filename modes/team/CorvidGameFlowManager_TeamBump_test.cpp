/*
 * Plays whole rounds of the team bumper arena on the shared team fixture and checks points, ranks,
 * winners and the moment the level ends. A test starts a number of players in a number of teams,
 * makes characters fall or leave, and reads the flow's public state and the winner and loser
 * lists. Falls go straight to PlayerEnterSavePoint, so the bulls themselves are not needed. The
 * order of falls matters throughout, because a rank is the number still in the arena at that
 * moment.
 */
#include "modes/team/CorvidGameFlowManager_TeamBump.h"

#include "engine/assets/AssetStore.h"
#include "modes/race/BumpServices.h"
#include "modes/team/TeamTestSupport.h"
#include "net/room/model/Player.h"
#include "player/roster/PlayerMedal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace Wobbly::Testing
{
namespace
{

using TeamBump = CorvidGameFlowManager_TeamBump;

class TeamBumpTest : public TeamFlowFixture
{
protected:
    TeamBump* Bump() const { return FlowAs<TeamBump>(); }
    void Start(int32_t players, int32_t teams, GameMode mode = GameMode::Relax)
    {
        // The flow is already in play when the mode is set; that is early enough because the mode
        // is read at the finish test and the settlement.
        StartTeams(TeamBump::TypeName, players, teams, GameState::Gaming);
        controller->ModeController().GameMode = mode;
    }
    void Fall(PlayerBase* character) { Bump()->PlayerEnterSavePoint(*character); }
    int32_t RankOf(const PlayerBase* character) const
    {
        // -1 stands for no recorded rank, which no real rank can equal.
        return Bump()->RecordedRank(Uid(character)).value_or(-1);
    }
};

TEST_F(TeamBumpTest, TeamPointsStartAtTheMemberCountsAndDropByOnePerFall)
{
    CallRecorder calls;
    Start(6, 3);
    // Six players in three teams make two members, and so two points, per team.
    for (int32_t team = 0; team < 3; ++team)
        EXPECT_EQ(Bump()->TeamPoints(team), 2) << team;
    EXPECT_EQ(calls.Count("RpcSyncPointClient"), 3);
    EXPECT_EQ(Bump()->RemainingCount(), 6u);
    Fall(MembersOf(2)[0]);
    EXPECT_EQ(Bump()->TeamPoints(2), 1);
    const CallRecorder::Call& sync = *calls.Of("RpcSyncPointClient").back();
    // The call carries the team's new total first and the team index second: team 2 went from 2 to
    // 1.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(sync, 0), 1);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(sync, 1), 2);
    // Falling again changes nothing.
    Fall(MembersOf(2)[0]);
    EXPECT_EQ(Bump()->TeamPoints(2), 1);
    // Three calls at the start and one for the first fall; the repeated fall sends none.
    EXPECT_EQ(calls.Count("RpcSyncPointClient"), 4);
}

TEST_F(TeamBumpTest, TheLastFallOfTheOtherTeamDecidesWithTheFallenOfTheWinnersIncluded)
{
    Start(8, 2);
    const std::vector<PlayerBase*> red = MembersOf(0);
    const std::vector<PlayerBase*> blue = MembersOf(1);
    ASSERT_EQ(red.size(), 4u);
    ASSERT_EQ(blue.size(), 4u);
    Fall(red[0]);
    EXPECT_EQ(RankOf(red[0]), 8);
    // The red fall took rank 8, so the four blue falls count on from 7 while three reds stay in.
    const int32_t ranks[] = {7, 6, 5, 4};
    for (size_t i = 0; i < blue.size(); ++i)
    {
        EXPECT_FALSE(Bump()->NoNeedToExecute) << i;
        Fall(blue[i]);
        EXPECT_EQ(RankOf(blue[i]), ranks[i]);
    }
    EXPECT_TRUE(Bump()->NoNeedToExecute);
    EXPECT_EQ(Bump()->_winnerIndex, 0);
    // All four reds win, including red[0], who fell first.
    EXPECT_EQ(Winners(), UidsOf(red));
    EXPECT_EQ(Losers(), UidsOf(blue));
    for (size_t i = 1; i < red.size(); ++i)
    {
        EXPECT_EQ(RankOf(red[i]), 3) << "a survivor records the number remaining";
        EXPECT_EQ(Bump()->GetPlayerRelateResultStr(*red[i]->PlayerWrap()->BasicInfo()), "3");
    }
    // A fall in the second before the level ends is ignored.
    Fall(red[1]);
    EXPECT_EQ(RankOf(red[1]), 3);
    EXPECT_EQ(Bump()->TeamPoints(0), 3);
    EXPECT_EQ(Bump()->State(), GameState::Gaming);
    // Half of the one-second delay, so the level must still be running.
    Run(0.5f);
    EXPECT_EQ(Bump()->State(), GameState::Gaming) << "the level ends a second after the decision";
    ASSERT_TRUE(UntilLevelOver());
    // The level end calls the settlement once more; eight entries show that the profiles were not
    // added twice.
    EXPECT_EQ(Winners().size() + Losers().size(), 8u) << "the settlement adds nobody";
}

TEST_F(TeamBumpTest, InAnEliminationBattleTheFallThatLeavesTwoTeamsDecides)
{
    Start(8, 4, GameMode::Elimination);
    // Team 2 is emptied first. Team 3 then loses one of its two members and still counts, so three
    // teams remain until its second fall.
    for (PlayerBase* character : MembersOf(2))
        Fall(character);
    Fall(MembersOf(3)[0]);
    EXPECT_FALSE(Bump()->NoNeedToExecute) << "three teams remain";
    Fall(MembersOf(3)[1]);
    EXPECT_TRUE(Bump()->NoNeedToExecute);
    // In the order of the team-member table (roster order), the fallen on their team's side.
    const auto inTeams = [this](std::set<int32_t> teams)
    {
        std::vector<PlayerBase*> members;
        for (PlayerBase* character : racers)
            if (teams.count(Bump()->GetPlayerTeamIndex(*character)) != 0)
                members.push_back(character);
        return UidsOf(members);
    };
    EXPECT_EQ(Winners(), inTeams({0, 1}));
    EXPECT_EQ(Losers(), inTeams({2, 3}));
}

TEST_F(TeamBumpTest, AFallBeforePlayIsIgnored)
{
    // The long countdown keeps the state at Counting while the fall arrives.
    StartTeams(TeamBump::TypeName, 4, 2, GameState::Counting, R"("countDuration": 100.0)");
    Fall(racers[0]);
    EXPECT_EQ(RankOf(racers[0]), -1);
    EXPECT_FALSE(Bump()->NoNeedToExecute);
}

TEST_F(TeamBumpTest, AnUndecidedEndSettlesTheTeamsByTheirPoints)
{
    Start(8, 2);
    const std::vector<PlayerBase*> blue = MembersOf(1);
    // Two falls leave the points at 4 to 2 with both teams standing, so nothing is decided yet.
    Fall(blue[0]);
    Fall(blue[1]);
    // The generator's last wave ends the level.
    Bump()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Bump()->_winnerIndex, 0);
    EXPECT_EQ(Winners(), UidsOf(MembersOf(0)));
    EXPECT_EQ(Losers(), UidsOf(blue));
    // Six characters remain at the end, and each records 6 even on the losing team.
    EXPECT_EQ(RankOf(blue[2]), 6) << "still in the arena: rated as survivors of the end";
    EXPECT_EQ(RankOf(blue[0]), 8);
}

TEST_F(TeamBumpTest, TheLastContendersLeavingEndTheLevel)
{
    Start(4, 2);
    Fall(MembersOf(1)[0]);
    PlayerBase* last = MembersOf(1)[1];
    // The departure is matched to its character by this number, so it has to be the character's
    // own.
    const auto participant = std::make_shared<Corvid::Network::Player>("leaver", last->GetPlayerNr(), false);
    Bump()->PlayerLeftRoomServer(participant.get());
    EXPECT_TRUE(Bump()->NoNeedToExecute);
    EXPECT_EQ(Bump()->TeamPoints(1), 0);
    EXPECT_EQ(Winners(), UidsOf(MembersOf(0)));
    EXPECT_EQ(Losers(), UidsOf(MembersOf(1)));
    ASSERT_TRUE(UntilLevelOver());
}

TEST_F(TeamBumpTest, TheTeamBumpFlowIsNoBumpFlowAndWritesNoResultText)
{
    Start(2, 2);
    ASSERT_EQ(IBumpFlow::Current(), static_cast<IBumpFlow*>(Bump()));
    EXPECT_FALSE(IBumpFlow::Current()->IsBumpFlow());
    EXPECT_EQ(Bump()->GetBattleResultStr(), std::nullopt);
    // This profile never played, so it has no recorded rank and takes the fallback.
    PlayerBasicInfo stranger;
    EXPECT_EQ(Bump()->GetPlayerRelateResultStr(stranger), "3") << "two remaining, plus one";
}

TEST_F(TeamBumpTest, TheWaveAndArenaMedalsGoToEveryoneStillPlaying)
{
    auto content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    PlayerMedal::ResetMedalConfigurations();
    PlayerMedal::InitPlayerMedal()->Wait();
    const int32_t wave = PlayerMedal::GetMedalConfiguration(BumpArena::kWaveMedal)->Value();
    const int32_t bumps = PlayerMedal::GetMedalConfiguration(BumpArena::kBumpTakerMedal)->Value();
    // A relax battle records no medals.
    Start(4, 2, GameMode::Elimination);
    // The wave medal is expected once per player after both calls.
    Bump()->OnWaveEnd(wave + 1);
    Bump()->OnWaveEnd(wave);
    racers[0]->PlayerWrap()->Level8_13BumpCount = bumps;
    // One bump below the threshold, so the bump medal goes to the first racer alone.
    racers[1]->PlayerWrap()->Level8_13BumpCount = bumps - 1;
    Bump()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    for (size_t i = 0; i < racers.size(); ++i)
    {
        const auto& levels = racers[i]->PlayerWrap()->BasicInfo()->Medals.Medals();
        ASSERT_EQ(levels.size(), 1u) << i;
        std::vector<uint32_t> expected{BumpArena::kWaveMedal, BumpArena::kSurvivorMedal};
        if (i == 0)
            expected.push_back(BumpArena::kBumpTakerMedal);
        EXPECT_EQ(levels[0].ids, expected) << i;
    }
    PlayerMedal::ResetMedalConfigurations();
    // The loader was given a raw pointer to the local store, so it is cleared before the store is
    // destroyed.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

} // namespace
} // namespace Wobbly::Testing
