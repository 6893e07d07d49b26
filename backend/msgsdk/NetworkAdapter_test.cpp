#include "backend/gateway/CmdDefine.h"
#include "backend/gateway/GatewayTestSupport.h"
#include "backend/gateway/SDKConfig.h"
#include "backend/gateway/TransportManager.h"
#include "backend/gateway/TransportMsgDic.h"
#include "backend/msgsdk/AsyncSystem.h"
#include "backend/msgsdk/ConferenceVoiceManager.h"
#include "backend/msgsdk/MsgSdkTestSupport.h"
#include "backend/msgsdk/NetworkAdapter.h"
#include "backend/msgsdk/TextChatManager.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/util/DateTimeUtils.h"
#include "protocol/proto/battle.msg.h"
#include "tests/backend/FakeGateway.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Framework
{
namespace
{
using Corvid::Testing::FakeGateway;
using HalberdTransport::CmdDefine;
using HalberdTransport::TransportManager;
using HalberdTransport::TransportMsgDic;
using QuilloMsgSDK::ConferenceVoiceManager;
using QuilloMsgSDK::TextChatManager;

class NetworkAdapterTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        NetworkAdapter::ResetForTests();
        TextChatManager::Recycle();
        ConferenceVoiceManager::Recycle();
        FrameWork::AsyncSystem::ResetForTests();
        TransportMsgDic::ResetForTests();
        HalberdTransport::ChannelEntity::ResetProcessStateForTests();
        TransportManager::ResetQuittingForTests();
        HalberdTransport::SDKConfig::Instance().ResetForTests();
        ASSERT_TRUE(HalberdTransport::ChannelEntity::SetEncrptKey(HalberdTransport::Testing::TestKey));
        Engine::Time::SetMaximumDeltaTime(1.0f);
        gateway = std::make_unique<FakeGateway>(HalberdTransport::Testing::TestKey);
        std::string error;
        ASSERT_TRUE(gateway->Start(true, &error)) << error;
        HalberdTransport::WebSocketClient::SetCaFile(gateway->CaFile());
        ASSERT_TRUE(HalberdTransport::SDKConfig::Instance().SetHostInfo(gateway->Url()));
    }
    void TearDown() override
    {
        NetworkAdapter::Destroy();
        chat.Flush();
        voice.Flush();
        gateway.reset();
        EngineTest::TearDown();
        NetworkAdapter::ResetForTests();
        TextChatManager::Recycle();
        ConferenceVoiceManager::Recycle();
        TransportMsgDic::ResetForTests();
        TransportManager::ResetQuittingForTests();
        HalberdTransport::SDKConfig::Instance().ResetForTests();
        HalberdTransport::WebSocketClient::SetCaFile("");
    }

    template <class P> bool RunUntil(P done, double gameSeconds = 30.0)
    {
        const double end = Engine::Time::TimeSinceStartAsDouble() + gameSeconds;
        const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done())
        {
            if (Engine::Time::TimeSinceStartAsDouble() > end || std::chrono::steady_clock::now() > realEnd)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1, 0.05f);
        }
        return true;
    }

    // Started on the anonymous channel and logged in there, then handed the session.
    void StartAndLogIn()
    {
        bool loggedIn = false;
        TransportMsgDic::Register(CmdDefine::LOGIN,
                                  [&loggedIn](std::optional<std::span<const uint8_t>>) { loggedIn = true; });
        ASSERT_TRUE(NetworkAdapter::StartUp());
        ASSERT_TRUE(RunUntil([&] { return gateway->OpenConnections() == 1; }));
        NetworkAdapter::SendAnonymous(nullptr, CmdDefine::LOGIN);
        ASSERT_TRUE(RunUntil([&] { return loggedIn; }));
        ASSERT_TRUE(NetworkAdapter::Init("42", "A", "key-42", "token-42", "voiceApp", "voiceToken"));
        chat.Flush();
    }

    bool ChatAndVoiceAlive()
    {
        return TextChatManager::GetInstance().HasClient() &&
               ConferenceVoiceManager::GetInstance().HasEngine();
    }

    QuilloMsgSDK::Testing::FakeTextChat chat;
    QuilloMsgSDK::Testing::FakeVoice voice;
    std::unique_ptr<FakeGateway> gateway;
    std::vector<std::string> events;
};

TEST_F(NetworkAdapterTest, MessagesGetRunningIdsAndTheCurrentTime)
{
    const int64_t before = FrameWork::Utils::DateTimeUtils::TimeStamp();
    const QuilloMsgSDK::TextChatMsg first =
        NetworkAdapter::GenTextChatMessage("42", "7", "hi", std::nullopt, 1, 1);
    const QuilloMsgSDK::TextChatMsg second =
        NetworkAdapter::GenTextChatMessage("42", "1002", "yo", std::vector<uint8_t>{3}, 4, 0);
    EXPECT_EQ(first.msgId, 1);
    EXPECT_EQ(second.msgId, 2);
    EXPECT_EQ(first.msgSeq, 0);
    EXPECT_GE(first.sentTime, before);
    EXPECT_LE(first.sentTime, FrameWork::Utils::DateTimeUtils::TimeStamp());
    EXPECT_EQ(second.to, std::optional<std::string>("1002"));
    EXPECT_EQ(second.channel, 4);
    EXPECT_EQ(second.bodyType, 0);
}

TEST_F(NetworkAdapterTest, InitMovesTheGatewayToTheRealNameChannelAndStartsChatAndVoice)
{
    EXPECT_FALSE(NetworkAdapter::Init("4x2", "A", "k", "t", "v", "vt")) << "not a decimal uid";
    EXPECT_TRUE(chat.Calls().empty());
    StartAndLogIn();
    TransportManager* manager = TransportManager::Instance();
    EXPECT_EQ(manager->CurrentChannel(), &manager->RealName());
    EXPECT_EQ(manager->UserId(), 42u);
    EXPECT_TRUE(TextChatManager::GetInstance().HasChannel("A_1002"));
    EXPECT_EQ(chat.Calls()[0], "CreateClient voiceApp");
    EXPECT_EQ(chat.Calls()[2], "Login A_42 voiceToken");
    EXPECT_TRUE(ConferenceVoiceManager::GetInstance().HasEngine());
}

TEST_F(NetworkAdapterTest, ChatSendsAreRoutedByTheirChannel)
{
    StartAndLogIn();
    chat.log.Clear();
    struct Case
    {
        int32_t channel;
        const char* to;
        const char* call; // the prefix of the service call, or none
    };
    const Case cases[] = {{1, "7", "PeerSend A_7 "},
                          {2, "1002", "ChannelSend A_1002 "},
                          {4, "1002", "ChannelSend A_1002 "},
                          {3, "1002", nullptr},
                          {9, "7", nullptr}};
    for (const Case& c : cases)
    {
        chat.log.Clear();
        NetworkAdapter::SendChatMsg(
            NetworkAdapter::GenTextChatMessage("42", c.to, "hi", std::nullopt, c.channel, 1));
        const auto calls = chat.Calls();
        if (c.call == nullptr)
            EXPECT_TRUE(calls.empty()) << c.channel;
        else
        {
            ASSERT_EQ(calls.size(), 1u) << c.channel;
            EXPECT_EQ(calls[0].rfind(c.call, 0), 0u) << calls[0];
        }
    }
    // Channel 3 queued no echo either.
    NetworkAdapter::SendChatMsg(NetworkAdapter::GenTextChatMessage("42", "1002", "hi", std::nullopt, 3, 1));
    FrameWork::AsyncSystem::ResetForTests();
    NetworkAdapter::SendChatMsg(NetworkAdapter::GenTextChatMessage("42", "1002", "hi", std::nullopt, 3, 1));
    EXPECT_EQ(FrameWork::AsyncSystem::Queued(), 0u);
}

TEST_F(NetworkAdapterTest, AKickIsRaisedWhileChatAndVoiceStillLiveThenBothGo)
{
    StartAndLogIn();
    NetworkAdapter::Kicked().Add([this]
                                 { events.push_back(ChatAndVoiceAlive() ? "Kicked alive" : "Kicked gone"); });
    NetworkAdapter::Expired().Add([this] { events.push_back("Expired"); });
    gateway->PushKick();
    ASSERT_TRUE(RunUntil([this] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"Kicked alive"});
    EXPECT_FALSE(TextChatManager::GetInstance().HasClient());
    EXPECT_FALSE(ConferenceVoiceManager::GetInstance().HasEngine());
}

TEST_F(NetworkAdapterTest, AFailedReloginRaisesExpiredAndASecondInitDoesNotDoubleTheSessionEvents)
{
    StartAndLogIn();
    ASSERT_TRUE(NetworkAdapter::Init("42", "A", "key-42", "token-42", "voiceApp", "voiceToken"));
    NetworkAdapter::Disconnected().Add([this] { events.push_back("Disconnected"); });
    NetworkAdapter::ReConnected().Add([this] { events.push_back("ReConnected"); });
    NetworkAdapter::Expired().Add(
        [this] { events.push_back(ChatAndVoiceAlive() ? "Expired alive" : "Expired gone"); });
    NetworkAdapter::Kicked().Add([this] { events.push_back("Kicked"); });
    TransportManager::Instance()->ClientDisconnect();
    ASSERT_TRUE(RunUntil([this] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"Disconnected", "ReConnected"}));
    events.clear();
    gateway->SetRelogin(FakeGateway::Relogin::Refuse);
    gateway->DropConnection();
    ASSERT_TRUE(RunUntil([this] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"Disconnected", "Expired alive"}));
    EXPECT_FALSE(ChatAndVoiceAlive());
}

TEST_F(NetworkAdapterTest, TheTutorialsFinishReportArrivesDecodedOnItsRoute)
{
    StartAndLogIn();
    auto request = FrameworkHotfix::MsgHelper::Acquire<Halberd::Battle::BattleFinishReq>();
    request->SetBattleId(9001);
    auto record = FrameworkHotfix::MsgHelper::Acquire<Halberd::Battle::Record>();
    record->SetUid(42);
    record->SetRank(1);
    request->Records().push_back(std::move(record));
    NetworkAdapter::SendPackage(request.get(), CmdDefine::NEWBIE_BATTLE_FINISH, nullptr);
    ASSERT_TRUE(RunUntil([this] { return !gateway->Requests("halberd.newbie.battlefinish").empty(); }));
    const auto received = gateway->Requests("halberd.newbie.battlefinish");
    Halberd::Battle::BattleFinishReq decoded;
    ASSERT_EQ(decoded.MergeFrom(HalberdTransport::Testing::Bytes(received[0].payload)),
              Quillo::Google::Protobuf::ParseError::None);
    EXPECT_EQ(decoded.BattleId(), 9001u);
    ASSERT_EQ(decoded.Records().size(), 1u);
    EXPECT_EQ(decoded.Records()[0]->Uid(), 42u);
}

TEST_F(NetworkAdapterTest, DestroyShutsTheGatewayAndTearsChatAndVoiceDown)
{
    StartAndLogIn();
    NetworkAdapter::Destroy();
    TransportManager* manager = TransportManager::Instance();
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(manager->Kicked.HasListeners());
    EXPECT_FALSE(ChatAndVoiceAlive());
    const auto calls = voice.Calls();
    EXPECT_EQ(calls.back(), "Destroy");
}

TEST_F(NetworkAdapterTest, WithoutAGateHostStartUpRefusesAndSaysSo)
{
    HalberdTransport::SDKConfig::Instance().ResetForTests();
    Engine::LogCapture capture;
    EXPECT_FALSE(NetworkAdapter::StartUp());
    EXPECT_TRUE(capture.ContainsAnyKind("TransportManager host "));
    EXPECT_TRUE(capture.Contains("no gate host"));
}

} // namespace
} // namespace Framework
