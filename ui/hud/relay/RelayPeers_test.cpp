// The relay between a battle server (or a host) and two phones of the in-process harness: each peer has
// its relay on view 9998, and the message goes round as it does between separate processes.
#include "engine/loop/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneRegistry.h"
#include "gear/core/GearRoomTestSupport.h"
#include "match/FlowDoubleTestSupport.h"
#include "match/common/GameMessageJson.h"
#include "player/character/Player.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "ui/hud/relay/RPCDistributeManager.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace Wobbly::Testing
{
namespace
{

struct NoLinks
{
    virtual ~NoLinks() = default;
};
class PlainFlow : public FlowDouble<NoLinks>
{
};

// Three peers with a relay each share one event hub, one flow and one roster, as they live in one
// process. A credit given by more than one peer therefore adds up in the same counter, and raises
// have to be told apart by the network state they happen under.
class RelayPeersTest : public GearRoomFixture
{
protected:
    static constexpr uint64_t kOwnerUid = 5001;

    void Start(RuntimeType role)
    {
        StartRoom(2, role);
        // Instance() picks the relay by the current network state, so it has to run inside each
        // peer; called outside, it would not give every peer its own.
        for (auto& peer : harness->peers)
            peer->Run([] { RPCDistributeManager::Instance()->Init(); });
        rosterObject = Engine::SceneObject::Create("Battle");
        roster = rosterObject->AddComponent<PlayerManager>();
        Human(kOwnerUid); // the item owner's record; the targets need none
        flow = Engine::SceneObject::Create("LevelFlow")->AddComponent<PlainFlow>();
        // The credit step finds the flow through this static pointer; while it is null, nothing is
        // credited.
        CorvidGameFlowManager::instance = flow;
        flow->Play(GameState::Gaming);
        subscription = GameEventAdapter::GameMessage.Add(
            [this](const GameMessageStruct& m)
            {
                // The key is the state of the peer whose receiver is running, the same address
                // RaisesPerPeer looks up.
                raisedOn[Corvid::Network::CorvidNetwork::ExplicitState()] += 1;
                raised.push_back(m);
            });
    }
    void TearDown() override
    {
        // The handler captures this fixture, and the static flow pointer would outlast the test,
        // so both are cleared before the room is taken down.
        GameEventAdapter::GameMessage.Remove(subscription);
        CorvidGameFlowManager::instance = nullptr;
        GearRoomFixture::TearDown();
    }
    void Human(uint64_t uid)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("P" + std::to_string(uid));
        // A kinematic body ignores gravity and forces, so the player stays put while the room
        // steps.
        object->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        object->AddComponent<Engine::CapsuleCollider>();
        // Uid 5001 gives view 1001, well apart from the relay's 9998. A uid has to be above 4000
        // for a positive id.
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(
            static_cast<int32_t>(uid - 4000));
        auto* human = object->AddComponent<Player>();
        object->AddComponent<Mover>();
        object->AddComponent<CharacterKeyboardInput>();
        object->AddComponent<AdvancedWalkerController>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        human->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        human->PlayerWrap()->UpdatePlayerState(PlayerState::Playing);
        roster->OnScenePlayerStart(*human);
    }
    // The targets 5002 to 5004 have no roster record; the credit takes just the length of the
    // list.
    static GearEffectMessage ThreeTargets(uint64_t owner = kOwnerUid)
    {
        GearEffectMessage m;
        m.TriggerPlayerInfo.UID = owner;
        for (uint64_t uid : {kOwnerUid + 1, kOwnerUid + 2, kOwnerUid + 3})
        {
            GamePlayerInfoStruct target;
            target.UID = uid;
            m.TargetPlayerInfoList.push_back(target);
        }
        m.EffectValue = 1005;
        return m;
    }
    // What a gear does when it goes off on the server.
    void GearOffOnServer(const GearEffectMessage& message)
    {
        // Whichever relay is current, the GearEffectMessage overload sends through Instance(),
        // which under the server's state is the server's own relay. The ASSERT leaves the lambda,
        // not the test.
        server->Run(
            [&]
            {
                ASSERT_NE(IGearMessageRelay::Current(), nullptr);
                IGearMessageRelay::Current()->ClientRPCGameMessage(message);
            });
        Settle();
        Steps(2);
    }
    int32_t AttackCount(uint64_t uid) const
    {
        const std::shared_ptr<PlayerWrapper> record = roster->GetPlayerByUid(uid);
        EXPECT_NE(record, nullptr);
        // -1 cannot be mistaken for a real count, and a missing record fails the test without a
        // null dereference.
        return record != nullptr ? record->CharacterItemAttackCount : -1;
    }
    // Raises per peer, in harness order.
    std::vector<int> RaisesPerPeer()
    {
        // The map's operator[] adds a 0 for a peer that raised nothing, so the result has one
        // entry per peer and a silent one shows up as 0.
        std::vector<int> out;
        for (auto& peer : harness->peers)
            out.push_back(raisedOn[&peer->state]);
        return out;
    }
    void ExpectOneCreditAndOneRaisePerPeer()
    {
        // The server or host and two phones.
        ASSERT_EQ(harness->peers.size(), 3u);
        for (auto& peer : harness->peers)
            EXPECT_NE(peer->View(RPCDistributeManager::kNetworkViewID), nullptr);
        GearOffOnServer(ThreeTargets());
        // One credit of three targets gives 3. Had the server run its receiver twice it would be
        // 6, and 9 if each of the three peers had credited.
        EXPECT_EQ(AttackCount(kOwnerUid), 3);
        EXPECT_EQ(RaisesPerPeer(), (std::vector<int>{1, 1, 1})) << "the server included";
        ASSERT_FALSE(raised.empty());
        EXPECT_EQ(raised.back().MessageType, GameMessageType::PropEffect);
        EXPECT_EQ(raised.back().EffectValue, 1005);
        ASSERT_TRUE(raised.back().TargetPlayerInfoList.has_value());
        EXPECT_EQ(raised.back().TargetPlayerInfoList->size(), 3u);
    }
    // The roster's counter is not reset, so a credit slipping through in one case also fails the
    // cases after it.
    void Forget()
    {
        raisedOn.clear();
        raised.clear();
    }

    Engine::SceneObject* rosterObject = nullptr;
    PlayerManager* roster = nullptr;
    PlainFlow* flow = nullptr;
    GameEvent<const GameMessageStruct&>::Subscription subscription = 0;
    std::map<const Corvid::Network::CorvidNetworkState*, int> raisedOn;
    std::vector<GameMessageStruct> raised;
};

TEST_F(RelayPeersTest, AGearOffOnADedicatedServerCreditsItsOwnerOnceAndReachesEveryPeerOnce)
{
    // With this role isServerOnly() holds: the send goes to the phones, and the relay calls its
    // own receiver directly.
    Start(RuntimeType::server);
    ExpectOneCreditAndOneRaisePerPeer();
}

TEST_F(RelayPeersTest, AGearOffOnAHostCreditsItsOwnerOnceAndReachesEveryPeerOnce)
{
    // A host gets the message back through its own send, so the direct call must be skipped; with
    // both, it would raise twice.
    Start(RuntimeType::host);
    ExpectOneCreditAndOneRaisePerPeer();
}

TEST_F(RelayPeersTest, TheTutorialAMissingTargetListAndAStrangerCreditNothing)
{
    Start(RuntimeType::server);
    struct Case
    {
        const char* what;
        bool tutorial;
        bool withTargets;
        uint64_t owner;
    };
    // Each case breaks one condition of the credit and keeps the others valid, so a check that
    // stops working shows up under its own name.
    const Case cases[] = {
        {"tutorial", true, true, kOwnerUid},
        {"no target list", false, false, kOwnerUid},
        {"no roster record", false, true, 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Forget();
        flow->FlowType = c.tutorial ? GameFlowType::Newbie : GameFlowType::Goal;
        GameMessageStruct message;
        message.MessageType = GameMessageType::PropEffect;
        message.TriggerPlayerInfo.UID = c.owner;
        // Left unset, the optional has no list at all. GearEffectMessage holds a plain list and
        // cannot express that, hence the GameMessageStruct overload below.
        if (c.withTargets)
            message.TargetPlayerInfoList = std::vector<GamePlayerInfoStruct>(3);
        server->Run([&] { RPCDistributeManager::Instance()->ClientRPCGameMessage(message); });
        Settle();
        EXPECT_EQ(AttackCount(kOwnerUid), 0);
        EXPECT_EQ(RaisesPerPeer(), (std::vector<int>{1, 1, 1})) << "the message is still raised";
    }
}

TEST_F(RelayPeersTest, TheLargestUidSurvivesTheRoundTripAndTheRelayALevelLoad)
{
    Start(RuntimeType::server);
    GameMessageStruct message;
    message.MessageType = GameMessageType::PropEffect;
    // The largest 64-bit value, 2^64 - 1. A reader that went through a double would round it up to
    // 18446744073709551616.
    message.TriggerPlayerInfo.UID = 18446744073709551615ull;
    message.TargetPlayerInfoList = std::vector<GamePlayerInfoStruct>(1);
    message.TargetPlayerInfoList->front().UID = 18446744073709551615ull;

    // Python's reader (arbitrary-precision integers) sees the exact number in the relay's text.
    const std::string text = GameMessageJson::Write(message);
    const std::string file = testing::TempDir() + "relay_uid.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Python
    // opens the file.
    std::ofstream(file) << text;
    const std::string check = "/usr/bin/python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
                              "sys.exit(0 if d['TriggerPlayerInfo']['UID'] == 18446744073709551615 and "
                              "d['TargetPlayerInfoList'][0]['UID'] == 18446744073709551615 else 3)\" " +
                              file;
    // The script exits with 3 when a number differs; a parse error or a missing interpreter gives
    // a nonzero status too.
    EXPECT_EQ(std::system(check.c_str()), 0) << text;
    std::remove(file.c_str());

    // A level load on every peer keeps each relay and its view.
    for (auto& peer : harness->peers)
        peer->Run(
            [] { Engine::Runtime::Get().Scenes().BeginLoad("Level_02", -1, Engine::LoadSceneMode::Single); });
    // A Single load replaces the loaded scenes; the relay objects stay because Instance() passed
    // them to KeepAcrossLoads.
    Steps(2);
    for (auto& peer : harness->peers)
        EXPECT_NE(peer->View(RPCDistributeManager::kNetworkViewID), nullptr);
    server->Run([&] { RPCDistributeManager::Instance()->ClientRPCGameMessage(message); });
    Settle();
    EXPECT_EQ(RaisesPerPeer(), (std::vector<int>{1, 1, 1}));
    // One copy per peer, each parsed from the JSON by that peer's receiver.
    for (const GameMessageStruct& arrived : raised)
    {
        EXPECT_EQ(arrived.TriggerPlayerInfo.UID, 18446744073709551615ull);
        EXPECT_EQ(arrived.TargetPlayerInfoList->front().UID, 18446744073709551615ull);
    }
}

TEST_F(RelayPeersTest, APhonesCallReachesNoOtherPeerAndCreditsNothing)
{
    Start(RuntimeType::server);
    // Read beforehand, as the test needs the increase and not the total.
    const uint64_t refusedBefore = RoomRefusedServerCalls();
    GameMessageStruct forged;
    forged.MessageType = GameMessageType::PropEffect;
    forged.TriggerPlayerInfo.UID = kOwnerUid;
    forged.TargetPlayerInfoList = std::vector<GamePlayerInfoStruct>(5);
    // Addresses the receiver by view id and method name, so the isServer() check in
    // ClientRPCGameMessage plays no part. Five targets would show as a credit of 5.
    SendForged(client,
               {{RPCDistributeManager::kNetworkViewID, "RpcGameMessageClient",
                 ArgList({Corvid::Network::Value(GameMessageJson::Write(forged))})}},
               Corvid::Network::RpcTarget::All);
    Settle();
    EXPECT_GT(RoomRefusedServerCalls(), refusedBefore) << "the room counts the refusal";
    EXPECT_EQ(raisedOn[&server->state], 0);
    EXPECT_EQ(raisedOn[&phones[1]->state], 0);
    EXPECT_EQ(AttackCount(kOwnerUid), 0);

    // The phone's own sender sends nothing at all.
    Forget();
    const size_t sent = CallsSent();
    // RuntimeType is one static for the whole process, so it is switched just around the phone's
    // call and set back before the room settles in its server role.
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    client->Run([&] { RPCDistributeManager::Instance()->ClientRPCGameMessage(forged); });
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    Settle();
    // The relay returned at its isServer() check, before ClientRpc.
    EXPECT_EQ(CallsSent(), sent);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(AttackCount(kOwnerUid), 0);
}

} // namespace
} // namespace Wobbly::Testing
