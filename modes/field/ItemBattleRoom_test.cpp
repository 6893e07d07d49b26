// The item battle's flow between a dedicated battle server and two phones over the real room stack: a
// hostile phone sends every server call of the flow to everyone and to the server; the room and the
// receivers refuse and count them, and nothing the server keeps (power, stock, props, shields, speed,
// revive time, start point) changes, nor anything the phones show.
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearFactory.h"
#include "items/ItemRoomTestSupport.h"
#include "match/MatchTestSupport.h"
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"
#include "modes/field/ItemBattlePresentation.h"
#include "player/respawn/PlayerResetBehaviour.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;
using Flow = CorvidGameFlowManager_UnLtdItem;

// One view ID is shared by the flow object on all three peers, so a call sent on one peer's view
// is addressed to the flow on the others, and FlowOn finds each copy by it.
constexpr int32_t kFlowView = 3401;

class ItemBattleRoom : public ItemRoomTest
{
protected:
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        ItemRoomTest::RegisterTemplates(target);
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        RegisterGearComponents();
        // These are the two templates that the tests generate by name on the server: AddPower as
        // the prop box that PropSet is aimed at, AddShield as the shield that the phone attaches.
        for (const char* name : {"AddPower", "AddShield"})
            target.RegisterTemplate(name, ContentTemplate(name));
    }
    // The flow of the level on every peer, on the level's own view.
    void Flows()
    {
        for (NetworkPeer* peer : {server, phone, other})
        {
            peer->Run(
                [&]
                {
                    Engine::SceneObject* object = Engine::SceneObject::Create("LevelFlow");
                    // The object stays inactive while it is put together, so the view already has
                    // its ID and the flow its type when activation starts them.
                    object->SetActive(false);
                    object->AddComponent<CorvidNetworkView>()->SetViewID(kFlowView);
                    object->AddComponent<Flow>()->FlowType = GameFlowType::UnLtdItem;
                    object->SetActive(true);
                });
        }
    }
    // Works only after Flows() has run, since the view found by the ID is dereferenced without a
    // check.
    static Flow* FlowOn(NetworkPeer& peer) { return peer.View(kFlowView)->GetComponent<Flow>(); }
};

// What the phone's battle interface was asked to show.
class RecordingPresentation : public IItemBattlePresentation
{
public:
    // Each call is appended rather than overwriting the last one, so the tests can compare the
    // whole history and notice a call too many as well as a wrong value.
    void SetItemNum(int32_t stock, int32_t maximum) override { counts.emplace_back(stock, maximum); }
    void StartCoolDown(float seconds) override { coolDowns.push_back(seconds); }
    void SetItemIcon(const std::string& icon) override { icons.push_back(icon); }
    void OpenPropTips(PlayerBase&, const std::string&, int32_t propsType, float duration) override
    {
        tips.emplace_back(propsType, duration);
    }
    void DestroyPropTips() override { ++tipsDestroyed; }
    void SpawnSpeedUpEffect(PlayerBase&) override { ++effects; }
    void RemoveSpeedUpEffect(PlayerBase&) override { --effects; }

    std::vector<std::pair<int32_t, int32_t>> counts;
    std::vector<float> coolDowns;
    std::vector<std::string> icons;
    std::vector<std::pair<int32_t, float>> tips;
    int tipsDestroyed = 0;
    // A balance, not a total: spawning adds one and removing takes one away, so 0 after a reset
    // means that as many effects were removed as were spawned.
    int effects = 0;
};

TEST_F(ItemBattleRoom, AHostilePhonesFlowCallsAreRefusedAndChangeNothing)
{
    Flows();
    // The server's level: both characters in play, the hostile one with power, a speed-up and a shield.
    int32_t prop = 0;
    int32_t shield = 0;
    server->Run(
        [&]
        {
            Flow* flow = FlowOn(*server);
            // Both characters go through StartPlayer before power, speed and shield are changed,
            // so the changes below act on characters already in play.
            for (int32_t view : {ownView, otherView})
                flow->StartPlayer(*CopyOn(*server, view));
            Player* hostile = CopyOn(*server, otherView);
            // Raises the hostile character from power 1 to 2, which is checked before the hostile
            // calls go out. A state that differs from the starting one would also show up a call
            // that resets it.
            flow->ChangePower(*hostile, true);
            flow->ChangeSpeed(*hostile);
            flow->OpenShield(*CopyOn(*server, ownView));
            ASSERT_EQ(flow->playerShieldList.size(), 1u);
            // The set holds exactly one entry here, the view ID of the shield just opened. It is
            // used later as a genuine argument of OpenUnLtdShield.
            shield = *flow->playerShieldList.begin();
            Engine::SceneObject* box = GearFactory::Instance()->Generate("AddPower", {8.0f, 1.0f, 0.0f},
                                                                         Engine::Quaternion::Identity());
            ASSERT_NE(box, nullptr);
            prop = CorvidNetworkView::Get(*box)->ViewID();
        });
    // The snapshot dereferences the view of this prop on each peer, so both phones must have
    // received it before the first snapshot is taken.
    ASSERT_TRUE(Until([&] { return phone->View(prop) != nullptr && other->View(prop) != nullptr; }));
    ASSERT_TRUE(Until([&] { return other->View(shield) != nullptr; }));
    // Lets the remaining traffic of the setup arrive first. Otherwise a late but legitimate update
    // could land between the two snapshots and look like an effect of the hostile calls.
    harness->Settle();

    // Flattens a peer's state into one list of floats, with flags as 0 or 1, so that a single
    // comparison covers everything. The order is fixed: ten values per character, two more if it
    // has a reset behaviour, then five for the flow and the prop. With both reset behaviours
    // present that makes 2 * 12 + 5 = 29 entries, and entry 10 is the first character's reset
    // delay.
    auto snapshot = [&](NetworkPeer& peer)
    {
        return peer.Run(
            [&]
            {
                std::vector<float> state;
                Flow* flow = FlowOn(peer);
                for (int32_t view : {ownView, otherView})
                {
                    Player* character = CopyOn(peer, view);
                    state.push_back(static_cast<float>(flow->GetLocalPlayerPower(*character)));
                    state.push_back(static_cast<float>(flow->BombsInHand(*character)));
                    state.push_back(static_cast<float>(flow->GetPlayerItemMaxNum(*character)));
                    state.push_back(static_cast<float>(flow->PlayerProps(*character).size()));
                    state.push_back(character->HasUnLtdShield());
                    state.push_back(character->GetSceneObject()->ActiveSelf());
                    state.push_back(static_cast<float>(character->PlayerStartPointIndex));
                    const AdvancedWalkerController* walker = Walker(peer, view);
                    state.push_back(static_cast<float>(walker->speedUpScales.size()));
                    state.push_back(static_cast<float>(walker->movementScales.size()));
                    state.push_back(static_cast<float>(walker->animationSpeedScales.size()));
                    // The component may be absent on a peer. Its two values are then left out, so
                    // gaining or losing the component changes the list's length and fails the
                    // comparison too.
                    if (const auto* reset = character->GetComponent<PlayerResetBehaviour>())
                    {
                        state.push_back(reset->resetDelay);
                        state.push_back(reset->CurrentSavePoint() != nullptr);
                    }
                }
                state.push_back(static_cast<float>(flow->playerShieldList.size()));
                state.push_back(static_cast<float>(flow->playerSpeedUpDic.size()));
                state.push_back(static_cast<float>(flow->LoserCount));
                state.push_back(flow->_clientGameCompleted);
                // Looks at the same prop that the PropSet call names below: the entry is 1 only if
                // its PY_root child exists and carries a rigid body. A missing child and a missing
                // body both read as 0.
                const Engine::Transform* root = peer.View(prop)->GetTransform()->Find("PY_root");
                state.push_back(root != nullptr &&
                                root->GetSceneObject()->GetComponent<Engine::Rigidbody>() != nullptr);
                return state;
            });
    };
    const std::vector<NetworkPeer*> everyone{server, phone, other};
    std::vector<std::vector<float>> before;
    // The snapshots of all peers are taken before the first hostile call, in the order of
    // `everyone`, because the final loop pairs them up by index.
    for (NetworkPeer* peer : everyone)
        before.push_back(snapshot(*peer));
    server->Run(
        [&]
        {
            // Confirms that the setup took effect. Without this, two equal snapshots could merely
            // mean that there was no power or speed-up to lose.
            EXPECT_EQ(FlowOn(*server)->GetLocalPlayerPower(*CopyOn(*server, otherView)), 2);
            EXPECT_EQ(Walker(*server, otherView)->speedUpScales.size(), 1u)
                << "the server sped up its own copy";
        });

    // Installed presentations and listeners on the phones hear nothing either.
    int heard = 0;
    for (NetworkPeer* peer : {phone, other})
    {
        peer->Run(
            [&]
            {
                FlowOn(*peer)->onClientSetPlayerItem.Add([&](PlayerBase*, int32_t) { ++heard; });
                FlowOn(*peer)->OnClientCloseUI.Add([&] { ++heard; });
            });
    }
    // Packs the parameters of a call into one object array, which travels as a single value.
    // RpcResetSpeed takes no parameters and is sent with an empty value instead.
    auto args = [](std::vector<Value> values) { return Value(ObjectArray{std::move(values)}); };
    struct Call
    {
        const char* method;
        Value arguments;
    };
    // The arguments name characters, a prop and a shield that really exist, so a call that got
    // through would have something to act on. A new server call of the flow belongs in this table;
    // the expected number of refusals follows from its size.
    const Call calls[] = {
        {"RPCResetPlayerPosition", args({Value(ownView)})},
        {"RpcUpdateItemNum", args({Value(otherView), Value(5), Value(5), Value(5)})},
        {"RpcStartGameUICD", args({Value(otherView)})},
        {"RpcOnPlayerKilledClient", args({Value(ownView)})},
        {"RpcCloseUI", args({Value(ownView)})},
        {"PropSet", args({Value(prop), Value(Corvid::Network::CorvidVector3{1.0f, 0.0f, 0.0f})})},
        {"RpcOpenPropTips", args({Value(otherView), Value(0)})},
        {"RpcChangePower", args({Value(otherView), Value(true)})},
        {"RpcChangeSpeed", args({Value(otherView)})},
        {"RpcResetSpeed", Value()},
        {"OpenUnLtdShield", args({Value(otherView), Value(shield)})},
    };
    // The counter is cumulative, so the test measures the growth from here and not the absolute
    // value.
    const uint64_t refusedBefore = ServerCallsRefused();
    other->Run(
        [&]
        {
            CorvidNetworkView* view = other->View(kFlowView);
            for (const Call& call : calls)
            {
                // Each call goes out twice, once to the other peers and once to the server, so
                // that both receiving paths are tried.
                view->RPC(call.method, RpcTarget::Others, call.arguments);
                view->RPC(call.method, RpcTarget::MasterClient, call.arguments);
            }
        });
    // With 11 calls sent to 2 targets each, at least 22 refusals must be counted. The comparison
    // is "at least" because one send to the others may be counted by more than one receiver.
    ASSERT_TRUE(Until([&] { return ServerCallsRefused() >= refusedBefore + 2 * std::size(calls); }))
        << "every server call refused and counted: " << ServerCallsRefused() - refusedBefore;
    // Reaching the count does not mean that all traffic has been handled. Settling again gives a
    // late effect the time to show before the second snapshots.
    harness->Settle();
    for (size_t i = 0; i < everyone.size(); ++i)
        EXPECT_EQ(snapshot(*everyone[i]), before[i]) << "peer " << i;
    EXPECT_EQ(heard, 0);
}

TEST_F(ItemBattleRoom, APhoneShowsItsOwnCountsAndKeepsOnlyPowerAndSpeedUps)
{
    Flows();
    int32_t shield = 0;
    server->Run(
        [&]
        {
            // The shield is generated on the server so that it has a network view ID which the
            // phone can resolve to its own copy.
            Engine::SceneObject* object = GearFactory::Instance()->Generate("AddShield", {0.0f, 1.0f, 0.0f},
                                                                            Engine::Quaternion::Identity());
            ASSERT_NE(object, nullptr);
            shield = CorvidNetworkView::Get(*object)->ViewID();
        });
    ASSERT_TRUE(Until([&] { return phone->View(shield) != nullptr; }));
    RecordingPresentation shown;
    // The presentation is a local of this test and is installed as a bare pointer, so it has to be
    // uninstalled before the test returns.
    IItemBattlePresentation::SetCurrent(&shown);
    // The flow asks the process role: this peer's code runs as a phone's.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    phone->Run(
        [&]
        {
            // The flow's methods are called directly from here on, without the network. This test
            // therefore covers what a phone does with a call, while the refusal of senders is
            // covered by the test above.
            Flow* flow = FlowOn(*phone);
            flow->_bombPowerSprite = {"power_1", "power_2", "power_3"};
            std::vector<int32_t> changes;
            flow->onClientSetPlayerItem.Add([&](PlayerBase*, int32_t change) { changes.push_back(change); });
            Player* own = CopyOn(*phone, ownView);
            Player* others = CopyOn(*phone, otherView);

            // Counts, the cool-down and tips reach the local character's interface only.
            flow->RpcUpdateItemNum(ownView, 1, 2, 3);
            flow->RpcUpdateItemNum(otherView, 1, 1, 1);
            flow->RpcStartGameUICD(ownView);
            flow->RpcStartGameUICD(otherView);
            flow->RpcOpenPropTips(ownView, 2);
            flow->RpcOpenPropTips(otherView, 2);
            // Addressed to the local character but with a kind that has no tip, so the list of
            // tips still holds just the one of kind 2.
            flow->RpcOpenPropTips(ownView, 9);
            EXPECT_EQ(shown.counts, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
            EXPECT_EQ(changes, (std::vector<int32_t>{1}));
            // The 3 seconds are not part of the call; the phone takes them from its own flow's
            // values.
            EXPECT_EQ(shown.coolDowns, (std::vector<float>{3.0f}));
            EXPECT_EQ(shown.tips, (std::vector<std::pair<int32_t, float>>{{2, 3.0f}}));
            {
                LogRecorder errors(Engine::LogKind::Error);
                // An ID that belongs to no view is reported as an error and dropped. The recorder
                // lives only in this block, so just this call's errors are compared.
                flow->RpcUpdateItemNum(99999, 1, 1, 1);
                EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"Player Base is Null"}));
            }

            // The power table: raised from the first power, capped, the icon of the new power.
            for (int i = 0; i < 3; ++i)
                flow->RpcChangePower(ownView, true);
            EXPECT_EQ(flow->GetLocalPlayerPower(*own), 3);
            // Power is kept per character: one that was not raised still reads as the first power.
            EXPECT_EQ(flow->GetLocalPlayerPower(*others), 1);
            EXPECT_EQ(shown.icons, (std::vector<std::string>{"power_2"}))
                << "the icon of power p is at p - 1 while p is below the icon count";

            // Speed-ups counted per character and all revoked at once.
            AdvancedWalkerController* walker = Walker(*phone, otherView);
            flow->RpcChangeSpeed(otherView);
            EXPECT_EQ(walker->speedUpScales.size(), 1u);
            EXPECT_EQ(walker->movementScales.size(), 1u);
            EXPECT_EQ(shown.effects, 1);
            flow->RpcResetSpeed();
            EXPECT_TRUE(walker->speedUpScales.empty());
            EXPECT_TRUE(walker->movementScales.empty());
            EXPECT_EQ(shown.effects, 0);

            // The shield of the server's call is attached; a character's view is no shield.
            flow->OpenUnLtdShield(ownView, otherView);
            EXPECT_FALSE(own->HasUnLtdShield());
            flow->OpenUnLtdShield(ownView, shield);
            EXPECT_TRUE(own->HasUnLtdShield());

            // After the level-completed event late counts are not shown.
            flow->_clientGameCompleted = true;
            // Same character and valid numbers as in a call that would be shown, so only the
            // completed flag can hold it back. The one recorded count is the {2, 3} from the
            // start.
            flow->RpcUpdateItemNum(ownView, 1, 3, 3);
            EXPECT_EQ(shown.counts.size(), 1u);
        });
    // The role is static and outlives the test, so it is put back for the tests that follow in the
    // same process.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    IItemBattlePresentation::SetCurrent(nullptr);
}

} // namespace
} // namespace Wobbly::Testing
