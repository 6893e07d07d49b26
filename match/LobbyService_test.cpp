#include "match/LobbyService.h"

#include "backend/http/HttpClient.h"
#include "engine/loop/EngineTest.h"
#include "match/GameModeController.h"
#include "match/MatchTestSupport.h"
#include "protocol/proto/battle.msg.h"
#include "tests/backend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace Wobbly
{
namespace
{
using Corvid::Testing::TestBackend;
using FrameworkHotfix::HttpClient;
using FrameworkHotfix::HttpTransport;
using FrameworkHotfix::MsgHelper;
using Quillo::Google::Protobuf::MsgPtr;
namespace Battle = Halberd::Battle;
namespace User = Halberd::User;
using Clock = std::chrono::steady_clock;

const std::string Prefix = TestBackend::BattlePrefix;

MsgPtr<User::UserInfo> GoodRecord(uint64_t uid = 5, uint32_t roleId = 2)
{
    auto info = MsgHelper::Acquire<User::UserInfo>();
    info->SetUid(uid);
    auto basic = MsgHelper::Acquire<User::BasicUserInfo>();
    basic->SetNickname("nick" + std::to_string(uid));
    basic->SetCurrentRoleId(roleId);
    basic->SetSex(1);
    basic->SetLevel(7);
    info->SetBasicUserInfo(std::move(basic));
    auto role = MsgHelper::Acquire<User::RoleInfo>();
    role->SetRoleId(roleId);
    auto look = MsgHelper::Acquire<User::ApperenceInfo>();
    auto cloth = MsgHelper::Acquire<User::ApperenceItem>();
    cloth->SetTypeId(41);
    look->Clothes().push_back(std::move(cloth));
    role->SetApperenceInfo(std::move(look));
    info->RoleInfos().push_back(std::move(role));
    auto knockout = MsgHelper::Acquire<Halberd::Dan::UserDanInfo>();
    auto dan = MsgHelper::Acquire<Halberd::Dan::DanInfo>();
    dan->SetDanScore(900);
    dan->SetRank(4);
    knockout->SetDanInfo(std::move(dan));
    knockout->SetOpenBigDevilEffect(true);
    info->SetUserDanInfoKnockout(std::move(knockout));
    return info;
}

template <class T> bool DecodeInto(const std::string& body, T& message)
{
    return message.MergeFrom(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size())) ==
           Quillo::Google::Protobuf::ParseError::None;
}

std::string Hex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes)
    {
        out += digits[static_cast<uint8_t>(c) >> 4];
        out += digits[static_cast<uint8_t>(c) & 15];
    }
    return out;
}

class LobbyServiceTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(backend.Start(&error)) << error;
        HttpTransport::Instance().SetCaFile(backend.CaFile());
        config.SetPlatform(RuntimeType::server);
        LobbyServiceConfig& urls = config.Config().lobbyServiceConfig;
        urls.Battle_Init = backend.BaseUrl() + Prefix + "init";
        urls.User_Join = backend.BaseUrl() + Prefix + "join";
        urls.User_Leave = backend.BaseUrl() + Prefix + "leave";
        urls.Battle_Finsh = backend.BaseUrl() + Prefix + "finish";
        urls.Level_Init = backend.BaseUrl() + Prefix + "level/init";
        urls.Level_Finsh = backend.BaseUrl() + Prefix + "level/finish";
        mode.BattleId = 1;
        mode.SceneId = 2;
        mode.ConferenceId = 7;
        mode.GameMode = GameMode::Relax;
        mode.RelaxLevels.emplace_back(3, "Level3", 8, 1, false);

        LobbyService::Sources sources;
        sources.mode = [this] { return &mode; };
        sources.multiLevelSteps = [] { return 0; };
        sources.levelTimes = [] { return std::pair<int64_t, int64_t>{1000, 2000}; };
        sources.playing = [this] { return playing; };
        sources.setGroupConference = [this](uint64_t uid, uint64_t conference)
        { conferences[uid] = conference; };
        sources.nowMs = [] { return int64_t{3000}; };
        sources.giveBots = [this](std::deque<std::shared_ptr<PlayerBasicInfo>> bots)
        { givenBots = std::move(bots); };
        lobby = std::make_unique<LobbyService>(config, std::move(sources));
    }
    void TearDown() override
    {
        lobby.reset();
        backend.Stop();
        EngineTest::TearDown();
    }

    template <class P> bool RunUntil(P done, double limitSeconds = 20.0)
    {
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        while (!done())
        {
            if (std::chrono::duration<double>(Clock::now() - start).count() > limitSeconds)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const Clock::time_point now = Clock::now();
            Engine::Runtime::Get().Frame(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return true;
    }
    // Lets every call end, then a little more so that nothing else goes out.
    void Settle()
    {
        ASSERT_TRUE(RunUntil([] { return HttpClient::ActiveCalls() == 0; }));
        RunUntil([] { return false; }, 0.1);
    }

    static std::shared_ptr<PlayerBasicInfo> Profile(uint64_t uid)
    {
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->NickName = "p" + std::to_string(uid);
        return profile;
    }

    TestBackend backend;
    AppConfig config;
    GameModeController mode;
    std::vector<LobbyService::PlayingParticipant> playing;
    std::map<uint64_t, uint64_t> conferences;
    std::deque<std::shared_ptr<PlayerBasicInfo>> givenBots;
    std::unique_ptr<LobbyService> lobby;
};

TEST_F(LobbyServiceTest, TheFirstFailingTestOfAUserRecordDecidesItsCode)
{
    struct Case
    {
        const char* name;
        std::function<void(User::UserInfo&)> spoil;
        int32_t code;
    };
    const Case cases[] = {
        {"good", [](User::UserInfo&) {}, LobbyService::Converted},
        {"no uid", [](User::UserInfo& u) { u.SetUid(0); }, LobbyService::NoUid},
        {"no basic record", [](User::UserInfo& u) { u.SetBasicUserInfo(nullptr); },
         LobbyService::NoBasicUserInfo},
        {"no roles", [](User::UserInfo& u) { u.RoleInfos().clear(); }, LobbyService::NoRoleInfos},
        {"empty nickname before a missing role",
         [](User::UserInfo& u)
         {
             u.BasicUserInfo()->SetNickname("");
             u.RoleInfos()[0]->SetRoleId(9);
         },
         LobbyService::NoNickname},
        {"no current role id", [](User::UserInfo& u) { u.BasicUserInfo()->SetCurrentRoleId(0); },
         LobbyService::NoCurrentRoleId},
        {"current role missing", [](User::UserInfo& u) { u.RoleInfos()[0]->SetRoleId(9); },
         LobbyService::CurrentRoleMissing},
        {"no appearance", [](User::UserInfo& u) { u.RoleInfos()[0]->SetApperenceInfo(nullptr); },
         LobbyService::NoApperenceInfo},
    };
    for (const Case& c : cases)
    {
        MsgPtr<User::UserInfo> record = GoodRecord();
        c.spoil(*record);
        PlayerBasicInfo profile;
        profile.NickName = "before";
        EXPECT_EQ(lobby->TryParseBasicInfoFromPB(*record, profile), c.code) << c.name;
        if (c.code != LobbyService::Converted)
        {
            EXPECT_EQ(profile.NickName, "before") << c.name;
        }
    }
}

TEST_F(LobbyServiceTest, AConvertedRecordTakesItsRankDataOnlyInRankedModes)
{
    MsgPtr<User::UserInfo> record = GoodRecord();
    PlayerBasicInfo relaxed;
    ASSERT_EQ(lobby->TryParseBasicInfoFromPB(*record, relaxed), LobbyService::Converted);
    EXPECT_EQ(relaxed.UID, 5u);
    EXPECT_EQ(relaxed.NickName, "nick5");
    EXPECT_EQ(relaxed.RoleId, 2u);
    EXPECT_EQ(relaxed.UserLevel, 7u);
    EXPECT_TRUE(relaxed.IsAI);
    EXPECT_EQ(relaxed.State, PlayerState::Playing);
    EXPECT_EQ(relaxed.Clothes, (std::vector<uint32_t>{41}));
    EXPECT_EQ(relaxed.DanScore, 0u);
    EXPECT_EQ(relaxed.Rank, 0u);
    EXPECT_FALSE(relaxed.OpenBigDevilEffect);

    mode.GameMode = GameMode::Elimination;
    record->RoleInfos()[0]->ApperenceInfo()->Clothes().clear();
    PlayerBasicInfo ranked;
    ranked.Clothes = std::vector<uint32_t>{1, 2};
    ASSERT_EQ(lobby->TryParseBasicInfoFromPB(*record, ranked), LobbyService::Converted);
    EXPECT_EQ(ranked.DanScore, 900u);
    EXPECT_EQ(ranked.Rank, 4u);
    EXPECT_TRUE(ranked.OpenBigDevilEffect);
    // A role without clothes leaves the list as it was.
    EXPECT_EQ(ranked.Clothes, (std::vector<uint32_t>{1, 2}));
}

TEST_F(LobbyServiceTest, BattleInitIsAcceptedOnlyWholeAndWithAText)
{
    struct Case
    {
        const char* name;
        uint32_t retCode;
        const char* errMsg;
        uint64_t conferenceId;
        int32_t records;
        // The record (index) that has no roles; -1 none.
        int32_t badRecord;
        int32_t playerNum;
        bool accepted;
    };
    const Case cases[] = {
        {"good", 0, "ok", 9, 3, -1, 3, true},           {"empty errMsg", 0, "", 9, 3, -1, 3, false},
        {"retCode", 2, "ok", 9, 3, -1, 3, false},       {"no conference", 0, "ok", 0, 3, -1, 3, false},
        {"count differs", 0, "ok", 9, 2, -1, 3, false}, {"bad second record", 0, "ok", 9, 3, 1, 3, false},
    };
    for (const Case& c : cases)
    {
        Battle::BattleInitRsp rsp;
        rsp.SetRetCode(c.retCode);
        rsp.SetErrMsg(c.errMsg);
        rsp.SetConferenceId(c.conferenceId);
        for (int32_t i = 0; i < c.records; ++i)
        {
            MsgPtr<User::UserInfo> record = GoodRecord(100 + static_cast<uint64_t>(i));
            if (i == c.badRecord)
                record->RoleInfos().clear();
            rsp.UserInfo().push_back(std::move(record));
        }
        uint64_t conferenceId = 55;
        std::deque<std::shared_ptr<PlayerBasicInfo>> bots{Profile(1)};
        bots.clear();
        EXPECT_EQ(lobby->TryInitBattleFromLobby(rsp, c.playerNum, conferenceId, bots), c.accepted) << c.name;
        EXPECT_EQ(conferenceId, c.accepted ? 9u : 0u) << c.name;
        EXPECT_EQ(bots.size(), c.accepted ? 3u : 0u) << c.name;
    }
}

TEST_F(LobbyServiceTest, BattleInitPostsTheBattleAndHandsTheBotsOn)
{
    for (uint64_t uid : {201, 202})
        backend.scenario.bots.push_back(TestBackend::User{uid, "bot" + std::to_string(uid), 3, {5}, 0});
    backend.scenario.conferenceId = 4321;
    std::optional<std::pair<bool, int64_t>> outcome;
    lobby->InitBattle(99, 2, [&](bool ok, int64_t conference) { outcome = {ok, conference}; });
    ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->first);
    EXPECT_EQ(outcome->second, 4321);
    ASSERT_EQ(givenBots.size(), 2u);
    EXPECT_EQ(givenBots[1]->UID, 202u);
    EXPECT_TRUE(givenBots[1]->IsAI);
    const auto requests = backend.Requests(Prefix + "init");
    ASSERT_EQ(requests.size(), 1u);
    Battle::BattleInitReq sent;
    ASSERT_TRUE(DecodeInto(requests[0].body, sent));
    EXPECT_EQ(sent.BattleId(), 99u);
    EXPECT_EQ(sent.AiAmount(), 2u);

    // Fewer bots than places: refused, nothing handed on.
    givenBots.clear();
    outcome.reset();
    lobby->InitBattle(99, 3, [&](bool ok, int64_t conference) { outcome = {ok, conference}; });
    ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->first);
    EXPECT_EQ(outcome->second, 0);
    EXPECT_TRUE(givenBots.empty());
}

TEST_F(LobbyServiceTest, UserJoinTurnsAGoodTokenIntoAProfileAndRefusesABadOne)
{
    backend.scenario.tokens["good"] = TestBackend::User{10001, "phone", 1, {}, 77};
    std::vector<UserJoinReply> replies;
    UserJoinRequest request;
    request.uid = 10001;
    request.battleId = 1;
    request.userToken = "good";
    request.conferenceId = 7;
    lobby->UserJoin(request, [&](UserJoinReply reply) { replies.push_back(std::move(reply)); });
    request.userToken = "bad";
    lobby->UserJoin(request, [&](UserJoinReply reply) { replies.push_back(std::move(reply)); });
    EXPECT_TRUE(replies.empty());
    ASSERT_TRUE(RunUntil([&] { return replies.size() == 2; }));
    const UserJoinReply& good = replies[0].user ? replies[0] : replies[1];
    const UserJoinReply& bad = replies[0].user ? replies[1] : replies[0];
    ASSERT_TRUE(good.success);
    ASSERT_TRUE(good.user);
    EXPECT_FALSE(good.user->BasicInfo->IsAI);
    EXPECT_EQ(good.user->BasicInfo->LobbyTeamId, 77u);
    EXPECT_EQ(good.user->DeviceInfo->Platform, "android");
    EXPECT_FALSE(good.user->DeviceInfo->UdId.has_value());
    EXPECT_TRUE(bad.success);
    EXPECT_EQ(bad.retCode, 1);
    EXPECT_FALSE(bad.user);
    const auto requests = backend.Requests(Prefix + "join");
    ASSERT_EQ(requests.size(), 2u);
    Battle::G2LUserJoinGameReq sent;
    ASSERT_TRUE(DecodeInto(requests[0].body, sent));
    EXPECT_EQ(sent.Flag(), 65535u);
    EXPECT_EQ(sent.ConferenceId(), 7u);
}

TEST_F(LobbyServiceTest, TheFinishRecordOfAWinnerIsExactToTheByte)
{
    auto winner = Profile(5);
    winner->NickName.reset();
    winner->GroupRank = 1;
    winner->QuitTime = 0; // not quit: the current time
    winner->IsMvpOrSvp = true;
    winner->MedalList = {4};
    std::optional<bool> delivered;
    lobby->PostLobbyGoalGameFinish({winner}, {}, [&](bool ok) { delivered = ok; });
    ASSERT_TRUE(RunUntil([&] { return delivered.has_value(); }));
    EXPECT_TRUE(*delivered);
    const auto requests = backend.Requests(Prefix + "finish");
    ASSERT_EQ(requests.size(), 1u);
    // battleId 1, levelId 2, start 1000, finish 2000, one record, mode 1, conference 7; the record: uid 5,
    // win 1, rank 1, quitTime 3000, battleGroup 255, accomplished, battleTeam 255, mvp, medal 4, reward,
    // level count 1, level ids [3], score.
    EXPECT_EQ(Hex(requests[0].body), "08011002"
                                     "18e807"
                                     "20d00f"
                                     "2a22"
                                     "08051801200128b817"
                                     "30ff01"
                                     "4001"
                                     "48ff01"
                                     "5001"
                                     "620104"
                                     "7801"
                                     "800101"
                                     "8a010103"
                                     "900101"
                                     "3001"
                                     "3807");
}

TEST_F(LobbyServiceTest, LosersAndQuittersGetTheirOwnRecords)
{
    mode.GameMode = GameMode::Elimination;
    auto loser = Profile(6);
    loser->EnliminationLevelCount = 2;
    loser->QuitTime = 2500;
    loser->State = PlayerState::Login;
    auto rewarded = Profile(7);
    rewarded->State = PlayerState::Finished;
    PlayerEliminationInfo reward;
    reward.playerBasicInfo = rewarded;
    reward.shouldGainReward = true;
    mode.EliminationPlayerDic[7] = reward;
    std::optional<bool> delivered;
    lobby->PostLobbyGoalGameFinish({}, {loser, rewarded}, [&](bool ok) { delivered = ok; });
    ASSERT_TRUE(RunUntil([&] { return delivered.has_value(); }));

    PlayerEliminationInfo quitter;
    quitter.playerBasicInfo = Profile(8);
    quitter.playerBasicInfo->BattleTeamId = -1;
    quitter.EliminationRank = 6;
    quitter.shouldGainReward = true;
    quitter.gainedReward = true;
    PlayerEliminationInfo other;
    other.playerBasicInfo = Profile(9);
    lobby->PostLobbyGoalGameQuit({quitter, other}, 8);
    Settle();

    const auto requests = backend.Requests(Prefix + "finish");
    ASSERT_EQ(requests.size(), 2u);
    Battle::BattleFinishReq finish;
    ASSERT_TRUE(DecodeInto(requests[0].body, finish));
    EXPECT_EQ(finish.FinishType(), 0u);
    ASSERT_EQ(finish.Records().size(), 2u);
    const Battle::Record& l = *finish.Records()[0];
    EXPECT_EQ(l.Win(), 0u);
    EXPECT_EQ(l.AccomplishStatus(), 0u);
    EXPECT_FALSE(l.GainReward());
    EXPECT_EQ(l.EnliminationLevelCount(), 2u);
    EXPECT_EQ(l.QuitTime(), 2500u);
    EXPECT_FALSE(l.GainScore()); // elimination: only playing or finished profiles score
    EXPECT_TRUE(finish.Records()[1]->GainReward());
    EXPECT_TRUE(finish.Records()[1]->GainScore());

    Battle::BattleFinishReq quit;
    ASSERT_TRUE(DecodeInto(requests[1].body, quit));
    EXPECT_EQ(quit.FinishType(), 1u);
    EXPECT_EQ(quit.FinishUid(), 8u);
    ASSERT_EQ(quit.Records().size(), 2u);
    const Battle::Record& q = *quit.Records()[0];
    EXPECT_EQ(q.Win(), 1u);
    EXPECT_EQ(q.Rank(), 6u);
    EXPECT_EQ(q.BattleTeam(), 255u);
    EXPECT_FALSE(q.GainReward());
    EXPECT_TRUE(q.GainScore());
    EXPECT_FALSE(quit.Records()[1]->GainScore());
}

TEST_F(LobbyServiceTest, EmptyReportsPostNothingButAQuitAlwaysPosts)
{
    auto bot = Profile(3);
    bot->IsAI = true;
    lobby->PostLobbyUserLeave(*bot);
    lobby->PostLobbyUserLeave(std::vector<std::shared_ptr<PlayerBasicInfo>>{bot});
    std::optional<bool> delivered;
    lobby->PostLobbyGoalGameFinish({}, {}, [&](bool ok) { delivered = ok; });
    lobby->PostLobbyGoalGameQuit({}, 8);
    lobby->DoFinishBattleLevelConference(nullptr);
    Settle();
    EXPECT_EQ(delivered, true);
    EXPECT_EQ(backend.Count(Prefix + "leave"), 0u);
    EXPECT_EQ(backend.Count(Prefix + "level/finish"), 0u);
    EXPECT_EQ(backend.Count(Prefix + "finish"), 1u);

    lobby->PostLobbyUserLeave(*Profile(10001));
    Settle();
    const auto leaves = backend.Requests(Prefix + "leave");
    ASSERT_EQ(leaves.size(), 1u);
    Battle::G2LUserLeaveGameReq leave;
    ASSERT_TRUE(DecodeInto(leaves[0].body, leave));
    ASSERT_EQ(leave.Users().size(), 1u);
    EXPECT_EQ(leave.Users()[0]->Uid(), 10001u);
    EXPECT_EQ(leave.ConferenceId(), 7u);
}

TEST_F(LobbyServiceTest, AReportIsNotSentTwiceAndAFinalFailureIsLoggedWithTheBattle)
{
    // A 2xx reply that does not decode: delivered, so not sent again, but a failure for the caller.
    backend.SetHandler(Prefix + "finish",
                       [](const TestBackend::Recorded&) {
                           return TestBackend::Reply{200, "application/json", "\x0a\xff"};
                       });
    std::optional<bool> delivered;
    Testing::LogRecorder errors(Engine::LogKind::Error);
    lobby->PostLobbyGoalGameFinish({Profile(5)}, {}, [&](bool ok) { delivered = ok; });
    ASSERT_TRUE(RunUntil([&] { return delivered.has_value(); }));
    EXPECT_FALSE(*delivered);
    Settle();
    EXPECT_EQ(backend.Count(Prefix + "finish"), 1u);

    backend.SetFault(Prefix + "leave", TestBackend::Fault::Html500);
    lobby->PostLobbyUserLeave(*Profile(10001));
    EXPECT_EQ(lobby->ReportsInFlight(), 1);
    ASSERT_TRUE(RunUntil([&] { return lobby->ReportsInFlight() == 0; }));
    EXPECT_EQ(backend.Count(Prefix + "leave"), 3u);
    int named = 0;
    for (const std::string& line : errors.Lines())
        named += line.find("of battle 1 finally failed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 2);
}

TEST_F(LobbyServiceTest, LevelCampsFollowFirstOccurrenceAndAreClosedWithTheKeptReply)
{
    mode.GameMode = GameMode::Elimination;
    playing = {{11, 2}, {12, 1}, {13, 2}, {14, 3}};
    std::shared_ptr<const BattleLevelInitRsp> kept;
    int doneCalls = 0;
    lobby->DoInitBattleLevelConference(
        [&](std::shared_ptr<const BattleLevelInitRsp> camps)
        {
            ++doneCalls;
            kept = std::move(camps);
        });
    ASSERT_TRUE(RunUntil([&] { return doneCalls == 1; }));
    const auto inits = backend.Requests(Prefix + "level/init");
    ASSERT_EQ(inits.size(), 1u);
    Battle::BattleLevelInitReq sent;
    ASSERT_TRUE(DecodeInto(inits[0].body, sent));
    EXPECT_EQ(sent.LevelId(), 2u);
    ASSERT_EQ(sent.Camps().size(), 3u);
    EXPECT_EQ(sent.Camps()[0]->CampId(), 2u);
    EXPECT_EQ(sent.Camps()[0]->Uids(), (std::vector<uint64_t>{11, 13}));
    EXPECT_EQ(sent.Camps()[1]->CampId(), 1u);
    EXPECT_EQ(sent.Camps()[2]->CampId(), 3u);
    EXPECT_EQ(conferences, (std::map<uint64_t, uint64_t>{{11, 8002}, {12, 8001}, {13, 8002}, {14, 8003}}));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->campInfos.size(), 3u);

    lobby->DoFinishBattleLevelConference(kept.get());
    Settle();
    const auto finishes = backend.Requests(Prefix + "level/finish");
    ASSERT_EQ(finishes.size(), 1u);
    Battle::BattleLevelFinishReq closed;
    ASSERT_TRUE(DecodeInto(finishes[0].body, closed));
    ASSERT_EQ(closed.CampInfos().size(), 3u);
    EXPECT_EQ(closed.CampInfos()[1]->ConferenceId(), 8001u);
}

TEST_F(LobbyServiceTest, OneCampPostsNothingAndClearsTheConferences)
{
    playing = {{11, 4}, {12, 4}};
    conferences = {{11, 9}, {12, 9}};
    int doneCalls = 0;
    lobby->DoInitBattleLevelConference(
        [&](std::shared_ptr<const BattleLevelInitRsp> camps)
        {
            ++doneCalls;
            EXPECT_FALSE(camps);
        });
    Settle();
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(conferences, (std::map<uint64_t, uint64_t>{{11, 0}, {12, 0}}));
    EXPECT_EQ(backend.Count(Prefix + "level/init"), 0u);
}

} // namespace
} // namespace Wobbly
