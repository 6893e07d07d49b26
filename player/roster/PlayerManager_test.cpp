/*
 * Runs the roster against real scene objects, with a recording controller in place of the match.
 * The fixture makes the process a server, puts the roster on an object of its own and registers
 * the controller. Its helpers give a character a number and a profile and then hand it to the
 * roster. From there the tests start, finish, destroy and group characters, and read the result
 * from the roster's queries, the shared records and the controller's notices. Most expected group
 * lists follow from one sum: participants divided by groups, rounded down, is the capacity.
 */
#include "player/roster/PlayerManager.h"

#include "engine/scene/SceneObject.h"
#include "framework/config/AppConfig.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "player/character/PlayerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{

// A human whose number the test sets directly. It has to be set before the start, because the
// roster keeps the number it reads then.
class Human : public PlayerBase
{
public:
    int32_t GetPlayerNr() const override { return nr; }
    int32_t nr = 0;
};

// A bot's number is the low 32 bits of its uid.
class Bot : public PlayerBase
{
public:
    int32_t GetPlayerNr() const override
    {
        // The cast keeps the low 32 bits, so uid 2^32 + 200 gives 200. Without a profile there is
        // no uid to cut down, and the number is -1.
        return PlayerWrap() && PlayerWrap()->BasicInfo() ? static_cast<int32_t>(PlayerWrap()->UID()) : -1;
    }
};

// Stands in for the match: the test sets the waiting phase by hand, and each notice is kept as
// text "count:uid:state" so that a whole sequence compares in one line.
class Controller : public IGameFlowController
{
public:
    bool IsWaiting() const override { return waiting; }
    void NotifyCurrentPlayers(int32_t count, const PlayerWrapper& record) override
    {
        notices.push_back(std::to_string(count) + ":" + std::to_string(record.UID()) + ":" +
                          std::to_string(static_cast<int32_t>(record.State())));
    }
    // A test that wants leavers kept as Disconnect must switch this off first.
    bool waiting = true;
    std::vector<std::string> notices;
};

class RosterTest : public Corvid::Network::Testing::FacadeProcessTest
{
protected:
    void SetUp() override
    {
        FacadeProcessTest::SetUp();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        roster = Engine::SceneObject::Create("GameFlowController")->AddComponent<PlayerManager>();
        // The controller is a member of the fixture and is registered by address, so TearDown has
        // to withdraw it before the fixture goes.
        IGameFlowController::SetInstance(&controller);
    }
    void TearDown() override
    {
        IGameFlowController::SetInstance(nullptr);
        FacadeProcessTest::TearDown();
    }

    struct Who
    {
        // Not explicit, so that tests can write a participant as a braced list: {10001, 0, 10} is
        // uid 10001, no lobby team, rank score 10.
        Who(uint64_t uid_, uint64_t lobbyTeam_ = 0, uint32_t dan_ = 0, bool leader_ = false,
            std::string nick_ = {})
            : uid(uid_), lobbyTeam(lobbyTeam_), dan(dan_), leader(leader_), nick(std::move(nick_))
        {
        }
        uint64_t uid;
        uint64_t lobbyTeam;
        uint32_t dan;
        bool leader;
        std::string nick;
    };

    std::shared_ptr<PlayerBasicInfo> Profile(const Who& who, bool bot)
    {
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = who.uid;
        profile->IsAI = bot;
        profile->State = PlayerState::Playing;
        profile->LobbyTeamId = who.lobbyTeam;
        profile->DanScore = who.dan;
        profile->IsTeamLeader = who.leader;
        // A nameless participant is called by its uid, which keeps team names distinguishable in
        // the checks.
        profile->NickName = who.nick.empty() ? std::to_string(who.uid) : who.nick;
        return profile;
    }

    // Number and profile go in before the start, since the roster takes both keys from them. With
    // start false the character exists but the roster has never seen it, which the refusal and
    // stranger tests need.
    Human* AddHuman(int32_t nr, const Who& who, bool start = true)
    {
        Human* human = Engine::SceneObject::Create("Player")->AddComponent<Human>();
        human->nr = nr;
        human->PlayerWrap()->UpdateUserPlayerInfo(Profile(who, false), std::make_shared<UserDeviceInfo>());
        if (start)
        {
            EXPECT_TRUE(roster->OnScenePlayerStart(*human));
        }
        return human;
    }
    // The number comes from the uid, so a bot with uid 200 also occupies player number 200 and
    // would clash with a human of that number.
    Bot* AddBot(const Who& who)
    {
        Bot* bot = Engine::SceneObject::Create("Bot")->AddComponent<Bot>();
        bot->PlayerWrap()->UpdateUserPlayerInfo(Profile(who, true), nullptr);
        EXPECT_TRUE(roster->OnScenePlayerStart(*bot));
        return bot;
    }

    // The uids of one competition group in member order. A group index that does not exist throws
    // instead of reading past the end.
    std::vector<uint64_t> Members(size_t group) const
    {
        std::vector<uint64_t> uids;
        for (const auto& member : roster->CompetitionPlayers.at(group).Players)
            uids.push_back(member->UID());
        return uids;
    }

    PlayerManager* roster = nullptr;
    Controller controller;
};

TEST_F(RosterTest, HumansAreKeptByActorNumberBotsByTheLowBitsOfTheirUid)
{
    Frames(30);
    Human* human = AddHuman(2, {10001});
    // The full uid is 4294967496 and the number is 200; the checks below look the bot up by both.
    Bot* bot = AddBot({(uint64_t{1} << 32) | 200});
    EXPECT_EQ(PlayerManager::Instance(), roster);
    EXPECT_EQ(roster->UserCount(), 1);
    EXPECT_EQ(roster->AiCount(), 1);
    EXPECT_EQ(roster->TotalCount(), 2);
    EXPECT_EQ(roster->TotalPlaying(), 2);
    EXPECT_EQ(roster->GetPlayingPlayer(2), human);
    EXPECT_EQ(roster->GetPlayingPlayer(200), bot);
    EXPECT_TRUE(roster->HasPlayingPlayerByUid(10001));
    EXPECT_EQ(roster->GetPlayerByUid((uint64_t{1} << 32) | 200), bot->PlayerWrap());
    EXPECT_DOUBLE_EQ(human->PlayerWrap()->BasicInfo()->EnterTime, Engine::Time::TimeSinceStartAsDouble());
    // The count already includes the participant being announced: 1 after the human, 2 after the
    // bot.
    EXPECT_EQ(controller.notices, (std::vector<std::string>{"1:10001:1", "2:4294967496:1"}));

    // Neither key may be taken twice.
    EXPECT_FALSE(roster->OnScenePlayerStart(*AddHuman(3, {10001}, false)));
    // Here the uid is new and number 2 is taken; the call before had a free number and a taken
    // uid.
    EXPECT_FALSE(roster->OnScenePlayerStart(*AddHuman(2, {10002}, false)));
    // Its number stays 0, which is free, so the refusal can only come from the missing profile.
    Human* noProfile = Engine::SceneObject::Create("Player")->AddComponent<Human>();
    EXPECT_FALSE(roster->OnScenePlayerStart(*noProfile));
    EXPECT_EQ(roster->TotalCount(), 2);
    EXPECT_EQ(roster->TotalPlaying(), 2);
}

TEST_F(RosterTest, ALeaverDuringWaitingIsRemovedALaterOneStaysDisconnect)
{
    Human* early = AddHuman(2, {10001});
    Human* late = AddHuman(3, {10002});
    Bot* bot = AddBot({200});
    // Destroying the object is what makes the roster see the stop, and the immediate form lets the
    // next line check the result.
    Engine::Object::DestroyImmediate(early->GetSceneObject());
    EXPECT_FALSE(roster->HasPlayerByUid(10001));
    EXPECT_EQ(roster->UserCount(), 1);

    controller.waiting = false;
    // The record is held here because the character pointer must not be used once its object is
    // destroyed.
    const std::shared_ptr<PlayerWrapper> lateRecord = late->PlayerWrap();
    Engine::Object::DestroyImmediate(late->GetSceneObject());
    EXPECT_TRUE(roster->HasPlayerByUid(10002));
    EXPECT_FALSE(roster->HasPlayingPlayerByUid(10002));
    EXPECT_EQ(lateRecord->State(), PlayerState::Disconnect);
    EXPECT_EQ(lateRecord->InnerPlayer(), nullptr);
    // The one still counted is the disconnected human: leaving late ends the playing state but not
    // the membership.
    EXPECT_EQ(roster->UserCount(), 1);
    EXPECT_EQ(roster->PlayingPlayerList(), (std::vector<PlayerBase*>{bot}));

    Engine::Object::DestroyImmediate(bot->GetSceneObject());
    EXPECT_FALSE(roster->HasPlayerByUid(200)) << "a bot always goes";
    EXPECT_EQ(roster->AiCount(), 0);
    EXPECT_EQ(roster->TotalPlaying(), 0);
    // The count is 0 because the human had stopped playing earlier, and the removed bot's record
    // still carries state 1.
    EXPECT_EQ(controller.notices.back(), "0:200:1");
    EXPECT_TRUE(roster->RemovePlayerByUid(10002));
    EXPECT_EQ(roster->TotalCount(), 0);
    EXPECT_EQ(roster->UserCount(), 0);
}

TEST_F(RosterTest, AStopOfACharacterTheRosterDoesNotHoldChangesNothing)
{
    AddHuman(2, {10001});
    // Shares number 2 with the participant the roster holds, so a stop that went by number alone
    // would remove the wrong one.
    Human* stranger = AddHuman(2, {10009}, false);
    Human* client = AddHuman(5, {10005}, false);
    roster->OnScenePlayerStop(*stranger);
    roster->OnScenePlayerStop(*client);
    EXPECT_TRUE(roster->HasPlayingPlayerByNr(2));
    EXPECT_EQ(roster->TotalPlaying(), 1);
    EXPECT_EQ(controller.notices.size(), 1u);
}

TEST_F(RosterTest, FindOneAiPlayerGivesTheEarliestBot)
{
    EXPECT_EQ(roster->FindOneAiPlayer(), nullptr);
    AddHuman(2, {10001});
    // Uid 201 is added before 200, so the expected answer shows that the order of adding decides
    // and not the smaller uid.
    Bot* first = AddBot({201});
    AddHuman(3, {10002});
    AddBot({200});
    EXPECT_EQ(roster->FindOneAiPlayer(), first);
}

TEST_F(RosterTest, FinishMarksTheProfileHidesTheCharacterAndTellsTheMatch)
{
    Human* human = AddHuman(2, {10001});
    AddHuman(3, {10002});
    std::vector<uint64_t> finished;
    // The callback writes to a local of this test, so nobody may finish after the body returns.
    roster->OnEliminationModeScenePlayerFinish = [&](const std::shared_ptr<PlayerBasicInfo>& profile)
    { finished.push_back(profile->UID); };
    roster->OnScenePlayerFinish(*human);
    EXPECT_EQ(finished, std::vector<uint64_t>{10001});
    EXPECT_EQ(human->PlayerWrap()->State(), PlayerState::Finished);
    EXPECT_FALSE(human->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(roster->GetPlayingPlayer(2), nullptr);
    EXPECT_EQ(roster->GetPlayingOrFinishPlayer(2), human);
    // Finished participants count here and in the uid dictionary, giving 2 each, while the number
    // dictionary holds just the one still playing.
    EXPECT_EQ(roster->PlayerInfosInScene().size(), 2u);
    EXPECT_EQ(roster->NrPlayingPlayerDict().size(), 1u);
    EXPECT_EQ(roster->UidPlayerDict().size(), 2u);
}

TEST_F(RosterTest, TheAverageRankScoreCountsHumansAndRoundsTowardZero)
{
    AddBot({200, 0, 5000});
    roster->CalculateAverageScore();
    EXPECT_EQ(roster->AverageDanScore(), 0) << "only bots: unchanged";
    AddHuman(2, {10001, 0, 10});
    AddHuman(3, {10002, 0, 11});
    AddHuman(4, {10003, 0, 0});
    roster->CalculateAverageScore();
    // (10 + 11 + 0) / 3 = 7. The human with score 0 counts in the divisor, and the bot's 5000
    // stays out of the sum.
    EXPECT_EQ(roster->AverageDanScore(), 7);
}

TEST_F(RosterTest, TenInThreeGroupsLeaveOneUngrouped)
{
    for (int32_t i = 0; i < 10; ++i)
        AddHuman(2 + i, {uint64_t(100 + i)});
    // 10 / 3 gives a capacity of 3, so nine are placed and uid 109, the last added, keeps team id
    // -1.
    roster->GroupUser(3);
    ASSERT_EQ(roster->CompetitionPlayers.size(), 3u);
    EXPECT_EQ(Members(0), (std::vector<uint64_t>{100, 101, 102}));
    EXPECT_EQ(Members(1), (std::vector<uint64_t>{103, 104, 105}));
    EXPECT_EQ(Members(2), (std::vector<uint64_t>{106, 107, 108}));
    for (size_t g = 0; g < 3; ++g)
    {
        EXPECT_EQ(roster->CompetitionPlayers[g].TeamData.BattleTeamId, static_cast<int32_t>(g));
        for (const auto& member : roster->CompetitionPlayers[g].Players)
            EXPECT_EQ(member->BattleTeamId(), static_cast<int32_t>(g));
    }
    EXPECT_EQ(roster->GetPlayerByUid(109)->BattleTeamId(), -1);
}

TEST_F(RosterTest, LobbyTeamsGoFirstAndWholeThenSinglesThenBots)
{
    {
        SCOPED_TRACE("a lobby team of 3 with capacity 2");
        AddHuman(2, {100, 7});
        AddHuman(3, {101, 7});
        AddHuman(4, {102, 7});
        AddHuman(5, {103});
        roster->GroupUser(2);
        // The capacity is 4 / 2 = 2. The team of three fits nowhere and is not split, so the
        // single human takes the first group.
        EXPECT_EQ(Members(0), std::vector<uint64_t>{103});
        EXPECT_TRUE(Members(1).empty());
        for (uint64_t uid : {100, 101, 102})
            EXPECT_EQ(roster->GetPlayerByUid(uid)->BattleTeamId(), -1);
    }
    // Clears the roster for the second case, which uses the same numbers and some of the same
    // uids; both must be free again.
    for (int32_t nr : {2, 3, 4, 5})
        roster->RemovePlayerByNr(nr);
    {
        SCOPED_TRACE("order: bot, single, team (leader Lead), single, bot");
        AddBot({200});
        AddHuman(2, {101, 0, 5});
        AddHuman(3, {102, 9});
        AddHuman(4, {103, 9, 0, true, "Lead"});
        AddHuman(5, {104, 0, 50, false, "Top"});
        AddBot({201});
        roster->GroupUser(2);
        // Six in two groups gives a capacity of 3. Team 9 takes two places, single 101 the third,
        // and 104 and the bots go to the second group.
        EXPECT_EQ(Members(0), (std::vector<uint64_t>{102, 103, 101}));
        EXPECT_EQ(Members(1), (std::vector<uint64_t>{104, 200, 201}));
        // The leader names the team even though 101 has the higher rank score, 5 against 0.
        EXPECT_EQ(roster->CompetitionPlayers[0].TeamData.TeamName, "Lead");
        EXPECT_EQ(roster->CompetitionPlayers[1].TeamData.TeamName, "Top")
            << "no leader: the highest rank score";
        EXPECT_EQ(roster->CompetitionPlayers[1].TeamData.TeammateList.size(), 3u);
    }

    const auto mates = roster->GetTeamMatesByLobbyTeamId(9, 103);
    // Lobby team 9 is 102 and 103; the uid asked for is left out of its own mates.
    ASSERT_EQ(mates.size(), 1u);
    EXPECT_EQ(mates[0]->UID, 102u);
    // Only 104 gets battle group 4. The cached query still returns its whole competition group of
    // three, whereas the plain query further down goes by each record's own id and finds one.
    roster->GetPlayerByUid(104)->SetBattleGroupId(4);
    const auto cached = roster->GetTeamMatesByBattleGroupIdThroughCache(4);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->profiles.size(), 3u);
    EXPECT_EQ(cached->teamName, "Top");
    EXPECT_FALSE(roster->GetTeamMatesByBattleGroupIdThroughCache(5));
    EXPECT_EQ(roster->GetTeamMatesByBattleGroupId(4).size(), 1u);

    // Removal by number leaves the groups too; by uid it does not.
    EXPECT_TRUE(roster->RemovePlayerByNr(5));
    EXPECT_EQ(Members(1), (std::vector<uint64_t>{200, 201}));
    EXPECT_TRUE(roster->RemovePlayerByUid(102));
    EXPECT_EQ(Members(0).size(), 3u);
    EXPECT_FALSE(roster->RemovePlayerByUid(102));
    EXPECT_FALSE(roster->RemovePlayerByNr(5));
}

TEST_F(RosterTest, EliminationGroupsUseTheGivenProfilesAndTheirCount)
{
    std::vector<std::shared_ptr<PlayerBasicInfo>> profiles;
    // Actor 2 is uid 10001; uid 2^32 + 2 has the low bits 2 too but is actor 5.
    profiles.push_back(AddHuman(5, {(uint64_t{1} << 32) | 2})->PlayerWrap()->BasicInfo());
    AddHuman(2, {10001});
    profiles.push_back(AddBot({200})->PlayerWrap()->BasicInfo());
    profiles.push_back(AddHuman(3, {10002})->PlayerWrap()->BasicInfo());
    // Uids 1 to 5 are not in the roster. They find no member but do count for the capacity, 8 / 2
    // = 4. Some equal the player numbers in use, so a lookup by number would pull in the wrong
    // people.
    for (uint64_t gone = 1; gone <= 5; ++gone)
        profiles.push_back(Profile({gone}, false));
    ASSERT_EQ(profiles.size(), 8u);
    roster->GroupUserElimination(profiles, 2);
    // The bot was second in the given list but comes last, as humans are placed before bots.
    EXPECT_EQ(Members(0), (std::vector<uint64_t>{(uint64_t{1} << 32) | 2, 10002, 200})) << "capacity 4";
    EXPECT_TRUE(Members(1).empty());
    EXPECT_EQ(roster->GetPlayerByUid(10001)->BattleTeamId(), -1);
}

TEST_F(RosterTest, UngroupingResetsTheTeamsOfThoseStillThere)
{
    Human* a = AddHuman(2, {100});
    Human* b = AddHuman(3, {101});
    roster->GroupUser(1);
    a->SetGroupId(2);
    b->SetGroupId(2);
    // Only the state changes; the character still exists, so its untouched ids show that
    // ungrouping passes over a disconnected record.
    b->PlayerWrap()->UpdatePlayerState(PlayerState::Disconnect);
    roster->UnGroupCompetitionPlayers();
    EXPECT_EQ(a->GetGroupId(), -1);
    EXPECT_EQ(a->PlayerWrap()->BattleGroupId(), -1);
    EXPECT_EQ(a->PlayerWrap()->BattleTeamId(), -1);
    EXPECT_EQ(b->GetGroupId(), 2);
    EXPECT_EQ(b->PlayerWrap()->BattleTeamId(), 0);
    EXPECT_EQ(roster->CompetitionPlayers.size(), 1u) << "the groups stay";
}

TEST_F(RosterTest, ThePlayingListIsOneSharedList)
{
    AddHuman(2, {100});
    const std::vector<PlayerBase*>* first = &roster->PlayingPlayerList();
    AddHuman(3, {101});
    // The second call refills the same vector, so the pointer taken earlier now sees both players.
    EXPECT_EQ(&roster->PlayingPlayerList(), first);
    EXPECT_EQ(first->size(), 2u);
}

TEST_F(RosterTest, TheTeamRuleOfAGroupTypeWorksOnTheRostersGroupsWithTheConfiguredScores)
{
    AppConfig::SetInstance(std::make_unique<AppConfig>());
    AppConfig::Instance()->Config().competitionConfig.ScoreConfig = {{GroupType::Four, {10, 5}}};
    struct Row
    {
        GroupType type;
        bool (*is)(IBattleGroup*);
    };
    const Row rows[] = {
        {GroupType::Four, [](IBattleGroup* rule) { return dynamic_cast<FourGroup*>(rule) != nullptr; }},
        {GroupType::Binary, [](IBattleGroup* rule) { return dynamic_cast<BinaryGroup*>(rule) != nullptr; }},
        {GroupType::UnBalance,
         [](IBattleGroup* rule) { return dynamic_cast<UnBalanceGroup*>(rule) != nullptr; }},
        {GroupType::ErrorType,
         [](IBattleGroup* rule) { return dynamic_cast<DefaultGroup*>(rule) != nullptr; }},
        {static_cast<GroupType>(9),
         [](IBattleGroup* rule) { return dynamic_cast<DefaultGroup*>(rule) != nullptr; }},
    };
    // The rule returned by the call lives until the end of the full expression, so the raw pointer
    // stays valid for the cast.
    for (const Row& row : rows)
        EXPECT_TRUE(row.is(roster->GetBattleGroup(row.type).get())) << static_cast<int>(row.type);

    AddHuman(2, {100});
    AddHuman(3, {101});
    roster->GroupUser(2);
    roster->GetPlayerByUid(101)->BasicInfo()->InnerScore = 7;
    // One member per group: 100 in the first, 101 in the second. With 7 points the group of 101
    // moves to the front and takes 10, the other takes 5. The rule is gone after this line, but
    // its changes stay in the roster's own groups.
    roster->GetBattleGroup(GroupType::Four)->SetScore();
    EXPECT_EQ(roster->CompetitionPlayers[0].TeamData.Scores, 10);
    EXPECT_EQ(Members(0), std::vector<uint64_t>{101});
    EXPECT_EQ(roster->CompetitionPlayers[1].TeamData.Scores, 5);
    // The configuration is process-wide, so it is taken away again before another test runs.
    AppConfig::SetInstance(nullptr);
}

} // namespace
} // namespace Wobbly
