/*
 * Drives the relay directly, with no second peer, and checks its sending side, its receiver and
 * the credit together. The fixture listens to the event hub and keeps each raised message, so a
 * test calls the relay and then looks at that list and at the owner's counter. Roster members and
 * a flow have to exist before a credit can be expected, because the credit step returns early
 * without them.
 */
#include "ui/hud/relay/RPCDistributeManager.h"

#include "gear/core/RosterTestSupport.h"
#include "match/FlowDoubleTestSupport.h"
#include "match/common/GameMessageJson.h"
#include "net/objects/views/CorvidNetworkView.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;

namespace
{
struct NoLinks
{
    virtual ~NoLinks() = default;
};
// Needed because the credit step reads FlowType from the current flow and gives nothing when there
// is no flow.
class PlainFlow : public FlowDouble<NoLinks>
{
};

class RelayTest : public RosterSceneTest
{
protected:
    void SetUp() override
    {
        RosterSceneTest::SetUp();
        subscription = GameEventAdapter::GameMessage.Add([this](const GameMessageStruct& m) { raised.push_back(m); });
    }
    void TearDown() override
    {
        // The handler captures this fixture while the hub outlives it; left subscribed, a later
        // raise would write into a destroyed list.
        GameEventAdapter::GameMessage.Remove(subscription);
        RosterSceneTest::TearDown();
    }
    // MessageType and TriggerTime keep their defaults, and the server test checks that they
    // survive the copy into GameMessageStruct and the JSON.
    GearEffectMessage ThreeTargets()
    {
        GearEffectMessage m;
        m.TriggerPlayerInfo.UID = kHumanUid + 1;
        m.TriggerPlayerInfo.RoleId = 10;
        for (uint64_t uid : {kHumanUid + 2, kHumanUid + 3, kHumanUid + 4})
        {
            GamePlayerInfoStruct target;
            target.UID = uid;
            target.RoleId = 20;
            m.TargetPlayerInfoList.push_back(target);
        }
        m.EffectValue = 1005;
        return m;
    }
    int32_t AttackCount(uint64_t uid) const { return roster->GetPlayerByUid(uid)->CharacterItemAttackCount; }

    GameEvent<const GameMessageStruct&>::Subscription subscription = 0;
    std::vector<GameMessageStruct> raised;
};
} // namespace

TEST_F(RelayTest, OneRelayPerProcessOnItsFixedViewAndItIsTheGearsRelay)
{
    RPCDistributeManager* relay = RPCDistributeManager::Instance();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(RPCDistributeManager::Instance(), relay);
    EXPECT_EQ(relay->GetSceneObject()->GetName(), "RPCDistributeManager");
    auto* view = relay->GetComponent<Corvid::Network::CorvidNetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewID(), 9998);
    EXPECT_EQ(view->Prefix(), 0);
    EXPECT_TRUE(view->ObservedComponents.empty());
    EXPECT_EQ(IGearMessageRelay::Current(), relay);
    // The name makes it a server-to-clients call: receivers take it from the server participant only.
    bool found = false;
    // Without the found flag a renamed receiver would pass unnoticed, since the check inside the
    // loop would not run.
    for (const auto& method : RPCDistributeManager::CorvidRpcClassTable().Methods())
        if (method.Name() == "RpcGameMessageClient")
        {
            found = true;
            EXPECT_EQ(method.Direction(), Corvid::Network::RpcDirection::ClientRpc);
        }
    EXPECT_TRUE(found);
    // OnDestroyed clears the current relay because it still is this one.
    Engine::Object::DestroyImmediate(relay->GetSceneObject());
    EXPECT_EQ(IGearMessageRelay::Current(), nullptr);
}

TEST_F(RelayTest, TheServerCreditsTheOwnerOnceAndRaisesTheMessageOutsideTheTutorial)
{
    for (int32_t nr = 1; nr <= 4; ++nr)
        Member("p" + std::to_string(nr), 0, nr);
    PlainFlow* flow = Flow<PlainFlow>();
    RPCDistributeManager* relay = RPCDistributeManager::Instance();

    relay->ClientRPCGameMessage(ThreeTargets());
    // The credit is the number of targets, not of messages: 0 + 3 = 3.
    EXPECT_EQ(AttackCount(kHumanUid + 1), 3);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].MessageType, GameMessageType::PropEffect);
    EXPECT_EQ(raised[0].EffectValue, 1005);
    EXPECT_EQ(raised[0].TriggerTime, 0.0f);

    flow->FlowType = GameFlowType::Newbie;
    relay->ClientRPCGameMessage(ThreeTargets());
    EXPECT_EQ(AttackCount(kHumanUid + 1), 3) << "the tutorial counts nothing";
    EXPECT_EQ(raised.size(), 2u);

    // A fresh flow replaces the Newbie one; otherwise the credit would stop at the FlowType check
    // and uid 99 would not get as far as the roster lookup.
    CorvidGameFlowManager::instance = nullptr;
    GearEffectMessage stranger = ThreeTargets();
    stranger.TriggerPlayerInfo.UID = 99;
    Flow<PlainFlow>();
    relay->ClientRPCGameMessage(stranger);
    EXPECT_EQ(raised.size(), 3u) << "an owner missing from the roster is skipped, the message still raised";
}

TEST_F(RelayTest, APhoneSendsNothingAndDropsARefusedText)
{
    for (int32_t nr = 1; nr <= 4; ++nr)
        Member("p" + std::to_string(nr), 0, nr);
    Flow<PlainFlow>();
    RPCDistributeManager* relay = RPCDistributeManager::Instance();
    // From here the relay's isServer() check fails: sending returns before any JSON is written,
    // and the receiver raises without crediting.
    As(RuntimeType::client);

    relay->ClientRPCGameMessage(ThreeTargets());
    EXPECT_TRUE(raised.empty()) << "a gear switched off on a phone neither forges nor doubles a message";

    GameMessageStruct fromServer;
    fromServer.MessageType = GameMessageType::PropEffect;
    fromServer.TriggerPlayerInfo.UID = kHumanUid + 1;
    fromServer.TargetPlayerInfoList = std::vector<GamePlayerInfoStruct>(2);
    relay->RpcGameMessageClient(GameMessageJson::Write(fromServer));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], fromServer);
    EXPECT_EQ(AttackCount(kHumanUid + 1), 0) << "only the server counts";

    // An object stands where a list is expected, so the reader refuses the text before anything is
    // raised.
    relay->RpcGameMessageClient(R"({"TargetPlayerInfoList": {}})");
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(relay->RefusedTexts(), 1);
    EXPECT_TRUE(log.Contains("a battle message is dropped"));
}
