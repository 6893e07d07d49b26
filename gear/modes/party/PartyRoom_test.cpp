// The party gear between a battle server and phones of the in-process harness: a human frozen by the
// doll on the server and, by one targeted call, on its own phone only; a hostile phone's server calls,
// refused by the room and changing nothing on any peer.
#include "gear/core/GearRoomTestSupport.h"
#include "gear/core/GearTestSupport.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/modes/party/BombCreatorLevel24.h"
#include "gear/modes/party/BombInLevel24.h"
#include "gear/modes/party/Cup.h"
#include "gear/modes/party/DuckGate.h"
#include "gear/modes/party/PartyComponents.h"
#include "gear/modes/party/UFOLevel32.h"
#include "gear/modes/party/WoodenMan.h"
#include "net/room/server/room/RoomRefusal.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::AuthorityRefusal;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Walk = AdvancedWalkerController::WalkState;

// Build gives an object the same view id on each peer, so On<T>(peer, id) finds the counterparts
// and a call sent from one peer finds its target on another.
constexpr int32_t kDoll = 3201;
constexpr int32_t kCreator = 3202;
constexpr int32_t kGate = 3203;
constexpr int32_t kBomb = 3204;
constexpr int32_t kUfo = 3205;
constexpr int32_t kCup = 3206;

// Start builds the same gear on the server and each phone by hand instead of loading a level;
// Human then adds a character that one phone owns. Tests call it after Start, since it needs the
// phones and their actor numbers.
class PartyRoomTest : public GearRoomFixture
{
protected:
    void Start(int phoneCount)
    {
        RegisterPartyComponents();
        StartRoom(phoneCount);
        for (auto& peer : harness->peers)
            Build(*peer);
        Steps(2);
    }
    void Build(NetworkPeer& peer)
    {
        // RuntimeType is one static shared by the peers of this process, so it has to hold this
        // peer's role while its components are created; it is put back to the server's role at the
        // end.
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer);
        peer.Run(
            [&]
            {
                Engine::SceneObject* doll = Engine::SceneObject::Create("WoodenMan");
                // The doll stays inactive until its view id, head, waypoints and effectTime are
                // set, so activation finds it complete.
                doll->SetActive(false);
                doll->AddComponent<CorvidNetworkView>()->SetViewID(kDoll);
                Engine::SceneObject* head = Engine::SceneObject::Create("Head");
                head->GetTransform()->SetParent(doll->GetTransform());
                auto* rotation = head->AddComponent<RotateBehaviour>();
                rotation->isLoop = true;
                // Each step moves for 0.5 s and stays for 0.2 s, so the five take 3.5 s before the
                // loop repeats. The snapshot of the refusal test reads wayPointList[3], so at
                // least four steps are needed.
                for (int i = 0; i < 5; ++i)
                {
                    TransformStruct step;
                    step.targetV3 = {0, 90, 0};
                    step.stayTime = 0.2f;
                    step.moveDuration = 0.5f;
                    rotation->wayPointList.push_back(step);
                }
                auto* man = doll->AddComponent<WoodenMan>();
                // The freeze test waits 3.1 s for the freeze to end; a longer effect time needs a
                // longer wait there.
                man->effectTime = 3.0f;
                doll->SetActive(true);

                Engine::SceneObject* creator = Engine::SceneObject::Create("BombCreator");
                creator->AddComponent<CorvidNetworkView>()->SetViewID(kCreator);
                // The refusal test reads "_Metallic" through this pointer on each peer, so the
                // material has to be set.
                creator->AddComponent<BombCreatorLevel24>()->BombMaterial =
                    Engine::MaterialLibrary::Get("bomb");
                Engine::SceneObject* gate = Engine::SceneObject::Create("DuckGate");
                gate->AddComponent<CorvidNetworkView>()->SetViewID(kGate);
                gate->AddComponent<DuckGate>();
                Engine::SceneObject* bomb = Engine::SceneObject::Create("Bomb");
                bomb->AddComponent<CorvidNetworkView>()->SetViewID(kBomb);
                // The carrier is set directly, without Init, to give the refusal test a known
                // value to compare after the forged bomb calls.
                bomb->AddComponent<BombInLevel24>()->ownerNrId = 7;
                Engine::SceneObject* ufo = Engine::SceneObject::Create("UFO");
                ufo->AddComponent<CorvidNetworkView>()->SetViewID(kUfo);
                ufo->AddComponent<UFOLevel32>();
                Engine::SceneObject* cup = Engine::SceneObject::Create("Cup");
                cup->AddComponent<CorvidNetworkView>()->SetViewID(kCup);
                cup->AddComponent<Cup>();
            });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }
    // The phone's human on every peer, owned by that phone.
    int32_t Human(NetworkPeer* owner)
    {
        // The id lies in the owner's own range, which makes the view that phone's on each peer. If
        // MAX_VIEW_IDS were 1000, actor 2 would get 2001. The offset is fixed at 1, so a second
        // human for the same phone would get the same id.
        const int32_t viewId = owner->ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + 1;
        for (auto& each : harness->peers)
        {
            NetworkBehaviorAdapter::RuntimeType = RoleOf(each.get());
            each->Run(
                [&]
                {
                    Engine::SceneObject* object = Engine::SceneObject::Create("Human");
                    object->SetTag("Player");
                    object->SetLayer(8);
                    auto* body = object->AddComponent<Engine::Rigidbody>();
                    // No floor is built here; a kinematic body without gravity stays where it is
                    // instead of falling during the steps.
                    body->SetIsKinematic(true);
                    body->SetUseGravity(false);
                    object->AddComponent<Engine::CapsuleCollider>();
                    object->AddComponent<CorvidNetworkView>()->SetViewID(viewId);
                    object->AddComponent<Player>();
                    object->AddComponent<Mover>();
                    object->AddComponent<CharacterKeyboardInput>();
                    object->AddComponent<AdvancedWalkerController>();
                });
        }
        // Leaves the server's role in force, whichever peer the loop ended on.
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        return viewId;
    }
    static AdvancedWalkerController* Walker(NetworkPeer* peer, int32_t viewId)
    {
        return On<AdvancedWalkerController>(peer, viewId);
    }
};

// Follows one freeze from the server's trigger handlers to the owner's phone, then checks that
// further contact sends nothing more, that the second phone is left alone and that both frozen
// copies are released.
TEST_F(PartyRoomTest, TheServerFreezesAHumanAndTellsOnlyItsOwnPhone)
{
    Start(2);
    NetworkPeer* owner = phones[0];
    NetworkPeer* other = phones[1];
    const int32_t human = Human(owner);
    Steps(2);
    // The targeted call goes to the view's owner, so the later checks mean something only if the
    // phone really owns the human.
    ASSERT_TRUE(owner->View(human)->IsMine());
    WoodenMan* doll = On<WoodenMan>(server, kDoll);
    // The doll's state is set by hand, so the test depends neither on a game start nor on the
    // moment the head reaches that part of its turn.
    doll->isGameStart = true;
    doll->isStucking = true;
    AdvancedWalkerController* onServer = Walker(server, human);
    server->Run(
        [&]
        {
            // The walk state is set right before the handlers run, with no step between that could
            // change it. They are called directly, so no physics contact is needed.
            onServer->walkState = Walk::walking;
            doll->TriggerEnter(*onServer->GetComponent<Engine::Collider>());
            doll->TriggerStay(*onServer->GetComponent<Engine::Collider>());
        });
    EXPECT_TRUE(onServer->IsBlockInput()) << "the server's copy stands still whatever the phone does";
    EXPECT_TRUE(onServer->isBlockInputByServer);
    // The server's copy is blocked at once, while the phone's copy has to wait for the call to
    // arrive, hence the stepping.
    ASSERT_TRUE(StepUntil([&] { return Walker(owner, human)->isBlockInputByServer; }));
    EXPECT_TRUE(Walker(owner, human)->IsBlockInput()) << "the phone applies the same steps";
    // The phone goes on walking: the server neither freezes again nor sends again.
    for (int i = 0; i < 20; ++i)
    {
        server->Run(
            [&]
            {
                // Set again on each pass, so that every contact shows the doll a walking
                // character, the very case that led to the first freeze.
                onServer->walkState = Walk::walking;
                doll->TriggerStay(*onServer->GetComponent<Engine::Collider>());
            });
        Step();
        EXPECT_TRUE(onServer->IsBlockInput());
    }
    // The count covers the first contact and the 20 repeated ones: 21 stays, one call.
    EXPECT_EQ(SentCalls(kDoll, "TargetRpcWoodenManFreezeTarget"), 1u);
    // Calls still under way get time to arrive first; otherwise the checks on the other phone
    // could pass merely by being early.
    Settle();
    EXPECT_FALSE(Walker(other, human)->isBlockInputByServer) << "another phone's copy is not frozen";
    // The flag above would also stay false if the call had arrived and been refused; a zero count
    // rules that out.
    EXPECT_EQ(On<WoodenMan>(other, kDoll)->refusedFreezes, 0) << "the call went to the owner only";
    EXPECT_TRUE(On<PlayerBase>(server, human)->IsStuck());
    EXPECT_EQ(server->Authority().Count(AuthorityRefusal::CommandNotFromOwner), 0u)
        << "the server marks its own copy stuck without commanding itself";
    // This outlasts the 3 s effect time, counted from the first freeze; had the repeated contacts
    // prolonged it, the copies could still be blocked here.
    Seconds(3.1f);
    EXPECT_FALSE(onServer->IsBlockInput());
    EXPECT_FALSE(Walker(owner, human)->IsBlockInput());
}

// Compares the gear's state on each peer before and after one phone forges the calls that the
// server normally sends.
TEST_F(PartyRoomTest, AHostilePhonesPartyCallsAreRefusedAndChangeNothingOnAnyPeer)
{
    Start(2);
    NetworkPeer* hostile = phones[1];
    // Flattens the state the forged calls aim at into floats, so that two snapshots compare as
    // plain vectors. Object references count as 1 when set and 0 when null.
    auto snapshot = [&](NetworkPeer* peer)
    {
        std::vector<float> state;
        WoodenMan* doll = On<WoodenMan>(peer, kDoll);
        state.push_back(doll->rotateBehaviour->startDelay);
        state.push_back(doll->rotateBehaviour->wayPointList[3].stayTime);
        state.push_back(static_cast<float>(doll->rotateBehaviour->Index()));
        state.push_back(On<DuckGate>(peer, kGate)->_currentScore);
        BombInLevel24* bomb = On<BombInLevel24>(peer, kBomb);
        state.push_back(static_cast<float>(bomb->ownerNrId));
        state.push_back(bomb->GetTransform()->GetParent() != nullptr);
        state.push_back(On<BombCreatorLevel24>(peer, kCreator)->BombMaterial->GetFloat("_Metallic"));
        state.push_back(On<UFOLevel32>(peer, kUfo)->ownerGO.Get() != nullptr);
        state.push_back(On<Cup>(peer, kCup)->owner.Get() != nullptr);
        return state;
    };
    const int32_t human = Human(phones[0]);
    Steps(2);
    // The sender is included, since its own copies must stay unchanged too.
    const std::vector<NetworkPeer*> everyone{server, phones[0], hostile};
    const auto before = Snapshots(everyone, snapshot);
    // The arguments name the human, bomb and doll that exist on the peers, so a call that got
    // through would find a real target and show in the state. Value() stands for a call without
    // arguments.
    const std::vector<ForgedCall> calls = {
        {kDoll, "RPCInitWoodenmanRotation", ArgList({Value(kDoll), Value(0.1f), Value(9.0f)})},
        {kDoll, "RPCDoPlayerResetInLevel32", ArgList({Value(human)})},
        {kDoll, "TargetRpcWoodenManFreezeTarget", ArgList({Value(human)})},
        {kCreator, "RpcInitBomb", ArgList({Value(kBomb), Value(human), Value(3)})},
        {kCreator, "RpcComRed", ArgList({Value(0.5f)})},
        {kCreator, "RpcResetMaterial", Value()},
        {kBomb, "RpcTransmitBomb", ArgList({Value(human)})},
        {kGate, "ShowGateEffect", ArgList({Value(50)})},
        {kUfo, "RpcInit", ArgList({Value(human)})},
        {kCup, "RpcSetOwnerClient", ArgList({Value(human)})},
    };
    // A fatal failure inside a helper leaves only that helper; the macro ends the test as well, so
    // the comparisons below do not run after a failed forging.
    ASSERT_NO_FATAL_FAILURE(ForgeRefused(hostile, calls, RpcTarget::Others));
    ExpectUnchanged(everyone, before, snapshot);
    // The sender is left out here: the question is whether a call got to the other peers.
    ExpectNoneReached({server, phones[0]});
    // The walker's block flag is not part of the snapshot, so the forged freeze is checked
    // separately on the human's own phone.
    EXPECT_FALSE(Walker(phones[0], human)->isBlockInputByServer);
}

} // namespace
} // namespace Wobbly::Testing
