// The human character over the whole room stack: a server peer and phones in one process (ENet on
// loopback), each peer's objects in its own role.
#include "player/character/CharacterRoomTestSupport.h"

#include "engine/ragdoll/RagdollMaster.h"
#include "match/common/IGameFlowController.h"
#include "player/character/CharacterArgs.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
using Corvid::Network::AuthorityRefusal;
using Corvid::Network::AuthResult;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::Testing::NetworkPeer;
using Engine::Vector3;

class PlayerOverRoom : public Testing::CharacterRoomTest
{
protected:
    static CharacterAvatar* Avatar(Player* p)
    {
        return p != nullptr ? p->GetComponentInChildren<CharacterAvatar>(true) : nullptr;
    }
};

// Lets a test choose the answer to whether the battle still waits for players; notices of the
// current players are dropped.
class FlowAt : public IGameFlowController
{
public:
    bool waiting = true;
    bool IsWaiting() const override { return waiting; }
    void NotifyCurrentPlayers(int32_t, const PlayerWrapper&) override {}
};

// Spawns one character per case from a single phone and reads the refusal from the authenticator's
// kick list. After the table, uid 78 is first refused because the battle has started and then
// admitted once it waits again.
TEST_F(PlayerOverRoom, TheServerStartUpRefusesWithSevenEightSixFiveFourInThatOrder)
{
    AppConfig* config = AppConfig::Instance();
    ASSERT_NE(config, nullptr);
    config->Config().isIndependent = false;
    // The unmatched ticket case depends on match making being enabled.
    config->Config().matchMakingConfig.enableMatchMaking = true;
    NetworkPeer& phone = JoinPhone("1001");
    FlowAt flow;
    IGameFlowController::SetInstance(&flow);
    // A participant with this uid is in the roster already.
    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    // Uid 77 is also the uid of the table's profiles, so each case that carries a readable profile
    // is a duplicate as well.
    PlayerBase* present = other->AddComponent<PlayerBase>();
    present->PlayerWrap()->UpdateUserPlayerInfo(Testing::MakeProfile(77), nullptr);
    ASSERT_TRUE(roster->OnScenePlayerStart(*present));

    const std::string basic = Testing::MakeProfile(77)->ToString();
    const std::string device = UserDeviceInfo{}.ToString();
    // One start-up attempt: the texts kept for the participant, the two switches, and the one code
    // expected. The what text names the case when a check fails. The unmatched ticket, for
    // example, also has a duplicate uid and a battle that no longer waits, yet only the match code
    // may appear.
    struct Case
    {
        const char* what;
        std::string basicInfo;
        std::string deviceInfo;
        bool matched;
        bool waiting;
        AuthResult code;
    };
    // Each case fails every later test too: the first in the order decides.
    const Case cases[] = {
        {"no basicInfo", "", device, false, false, AuthResult::Auth_InvalideBasicInfo},
        {"no deviceInfo", basic, "", false, false, AuthResult::Auth_InvalideDeviceInfo},
        {"basicInfo that is no profile", "{", device, false, false, AuthResult::Auth_InvalideBasicInfo},
        {"unmatched ticket", basic, device, false, false, AuthResult::Auth_InvalideMatcheId},
        {"duplicate uid", basic, device, true, false, AuthResult::Auth_DuplicateUid},
    };
    // The participant is looked up on the server, and all the Keep calls below attach their data
    // to this same one.
    Corvid::Network::Player* participant =
        server->Run([&] { return CorvidNetwork::CurrentRoom()->GetPlayer(phone.ActorNumber()); });
    ASSERT_NE(participant, nullptr);
    for (const Case& c : cases)
    {
        // Emptied for each case, so that a size of 1 means exactly one refusal from this spawn.
        authenticator->kicks.clear();
        match.matchedTickets = c.matched;
        flow.waiting = c.waiting;
        // Has to come before Spawn: the server decides when the character starts up, and it must
        // find this case's data by then.
        server->Run([&] { authenticator->Keep(*participant, 77, c.basicInfo, c.deviceInfo); });
        const int32_t viewId = Spawn(phone, {0.0f, 0.75f, 0.0f});
        ASSERT_TRUE(PumpUntilCopies(viewId, {server})) << c.what;
        ASSERT_EQ(authenticator->kicks.size(), 1u) << c.what;
        EXPECT_EQ(authenticator->kicks[0], c.code) << c.what;
        // The room keeps one live character per phone: this one goes before the next case.
        phone.Run([&] { CorvidNetwork::Destroy(phone.View(viewId)); });
        // The destruction travels from the phone to the server, so the loop waits until the
        // server's copy is gone as well.
        ASSERT_TRUE(harness->PumpUntil([&] { return server->View(viewId) == nullptr; })) << c.what;
    }
    // Last: a new uid while the battle no longer waits.
    authenticator->kicks.clear();
    // Uid 77 would stop at the duplicate check, so a new uid is needed to reach the last one. The
    // table's final case left matchedTickets true and flow.waiting false, which leaves the wait as
    // the only reason to refuse.
    const std::string fresh = Testing::MakeProfile(78)->ToString();
    server->Run([&] { authenticator->Keep(*participant, 78, fresh, device); });
    const int32_t late = Spawn(phone, {2.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(late, {server}));
    ASSERT_EQ(authenticator->kicks.size(), 1u);
    EXPECT_EQ(authenticator->kicks[0], AuthResult::Auth_PrepareFailed);
    // A refused participant leaves nothing in the roster: the single entry counted below is uid 77
    // from the set-up.
    EXPECT_FALSE(roster->HasPlayerByUid(78));
    EXPECT_EQ(roster->TotalCount(), 1);
    phone.Run([&] { CorvidNetwork::Destroy(phone.View(late)); });
    ASSERT_TRUE(harness->PumpUntil([&] { return server->View(late) == nullptr; }));

    // And with everything in order the participant enters the roster.
    authenticator->kicks.clear();
    // Only this switch changes. The data kept for uid 78 above is used again, so the admission can
    // be put down to the waiting state alone.
    flow.waiting = true;
    const int32_t good = Spawn(phone, {4.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(good, {server}));
    EXPECT_TRUE(authenticator->kicks.empty());
    EXPECT_TRUE(roster->HasPlayingPlayerByUid(78));
    // The instance points at a local object, so it is cleared before flow goes out of scope.
    IGameFlowController::SetInstance(nullptr);
}

// Checks both directions: the second phone learns of the character that was there first, and the
// first phone learns of the one that joined later.
TEST_F(PlayerOverRoom, ANewcomerReceivesTheProfileOfEveryoneAlreadyPlaying)
{
    NetworkPeer& first = JoinPhone("1001");
    const int32_t a = Spawn(first, {0.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(a, {server, &first}));
    // A copy can exist before its profile arrives, so the profile has a wait of its own.
    ASSERT_TRUE(harness->PumpUntil([&] { return CopyOn(first, a)->PlayerWrap()->BasicInfo() != nullptr; }));
    // The server's copy supplies the reference uid that the phones' copies are compared with.
    const uint64_t uidA = CopyOn(*server, a)->PlayerWrap()->UID();

    NetworkPeer& second = JoinPhone("1002");
    const int32_t b = Spawn(second, {3.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(b, {server, &first, &second}));
    ASSERT_TRUE(PumpUntilCopies(a, {&second}));
    // Both copies were waited for above, so the pointers can be followed here; only the profiles
    // may still be on their way.
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            Player* aOnSecond = CopyOn(second, a);
            Player* bOnFirst = CopyOn(first, b);
            return aOnSecond->PlayerWrap()->BasicInfo() && bOnFirst->PlayerWrap()->BasicInfo();
        }));
    EXPECT_EQ(CopyOn(second, a)->PlayerWrap()->UID(), uidA) << "sent to the newcomer alone";
    EXPECT_EQ(CopyOn(first, b)->PlayerWrap()->UID(), CopyOn(*server, b)->PlayerWrap()->UID());
    EXPECT_EQ(roster->TotalCount(), 2);
    // Each phone built the avatars when the profiles arrived; the dedicated server built them at start-up.
    EXPECT_EQ(Avatar(CopyOn(second, a))->Builds(), 1);
    // A count of exactly 1 also rules out a second build when the profile is relayed.
    EXPECT_EQ(Avatar(CopyOn(*server, a))->Builds(), 1);
    EXPECT_NE(CopyOn(first, a)->GetController()->GetRagdollMaster(), nullptr);
}

// Compares the same character on its owner's phone, on the server and on a phone that only watches
// it.
TEST_F(PlayerOverRoom, OtherParticipantsLocalOnlyPartsGoOnAPhoneAndBodiesStayOnTheServer)
{
    NetworkPeer& first = JoinPhone("1001");
    NetworkPeer& second = JoinPhone("1002");
    const int32_t a = Spawn(first, {0.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(a, {server, &first, &second}));
    // Yields two flags for one peer: whether the camera target is still there, and whether the
    // follow body still has its rigidbody.
    auto parts = [&](NetworkPeer& peer)
    {
        Engine::Transform* root = CopyOn(peer, a)->GetTransform();
        Engine::Transform* camera = root->Find("LocalCameraTarget");
        Engine::Transform* body = root->Find("LocalFollowBody");
        // A missing object and an object without a Rigidbody both count as having no body.
        const bool hasBody =
            body != nullptr && body->GetSceneObject()->GetComponent<Engine::Rigidbody>() != nullptr;
        return std::pair<bool, bool>{camera != nullptr, hasBody};
    };
    // A copy's arrival alone does not show that its parts have been trimmed, so a few more rounds
    // pass before the comparison.
    harness->Settle(5);
    EXPECT_EQ(parts(first), (std::pair<bool, bool>{true, true})) << "the owner keeps everything";
    EXPECT_EQ(parts(*server), (std::pair<bool, bool>{false, true})) << "the server keeps bodies";
    // This phone neither owns the character nor is the server, so it loses both parts.
    EXPECT_EQ(parts(second), (std::pair<bool, bool>{false, false}));
}

// Switches the ragdoll off through a relay from the server and checks which of the three peers
// acts on it.
TEST_F(PlayerOverRoom, ADedicatedServerRunsNoClientHandlerAndTheOwnerSkipsItsOwnRelay)
{
    NetworkPeer& first = JoinPhone("1001");
    NetworkPeer& second = JoinPhone("1002");
    const int32_t a = Spawn(first, {0.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(a, {server, &first, &second}));
    // Each peer builds the avatar (and its ragdoll) when it sees the profile; wait for all three.
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            return CopyOn(*server, a)->RagdollMaster() != nullptr && CopyOn(first, a)->RagdollMaster() != nullptr &&
                   CopyOn(second, a)->RagdollMaster() != nullptr;
        }));
    auto masterActive = [&](NetworkPeer& peer)
    { return CopyOn(peer, a)->RagdollMaster()->GetSceneObject()->ActiveSelf(); };
    // Both must start active, or finding them active at the end would not show that the relay was
    // skipped.
    ASSERT_TRUE(masterActive(*server));
    ASSERT_TRUE(masterActive(first));
    // The server relays the owner's ragdoll switch (skip rule: authority).
    server->Run([&] { CopyOn(*server, a)->RpcSetRagdollMasterEnable(false); });
    // The watching phone's change proves that the relay was sent and handled.
    ASSERT_TRUE(harness->PumpUntil([&] { return !masterActive(second); }));
    // The next two checks expect no change, so there is no event to wait for; the extra rounds
    // give a wrongly run handler time to show itself.
    harness->Settle(10);
    EXPECT_TRUE(masterActive(*server)) << "a dedicated server never runs a client handler";
    EXPECT_TRUE(masterActive(first)) << "the owner applied it already";
}

// The same room, but the server peer takes the host role, so it can own a character as well as
// serve the others.
class HostOverRoom : public Testing::CharacterRoomTest
{
protected:
    RuntimeType ServerRole() const override { return RuntimeType::host; }
};

TEST_F(HostOverRoom, TheLocalProfileCallBuildsTheHostsAvatarAndItsOwnRelayIsSkippedThere)
{
    NetworkPeer& phone = JoinPhone("1001");
    // Spawned by the server peer itself, which makes the host the owner of this character.
    const int32_t own = Spawn(*server, {0.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(own, {server, &phone}));
    Player* host = CopyOn(*server, own);
    ASSERT_TRUE(harness->PumpUntil([&] { return host->PlayerWrap()->BasicInfo() != nullptr; }));
    // A start-up build on top of the one from the profile call would make this 2.
    EXPECT_EQ(host->GetComponentInChildren<CharacterAvatar>(true)->Builds(), 1)
        << "built by the profile call run on the host, not by the server start-up";
    EXPECT_NE(host->GetTransform()->Find("LocalCameraTarget"), nullptr) << "the host's own parts stay";
    EXPECT_TRUE(roster->HasPlayingPlayerByUid(host->PlayerWrap()->UID()));

    // The phone must have its ragdoll before the switch is sent, since the check below reads that
    // object's active state.
    ASSERT_TRUE(harness->PumpUntil([&] { return CopyOn(phone, own)->RagdollMaster() != nullptr; }));
    server->Run([&] { host->RpcSetRagdollMasterEnable(false); });
    // Waiting for the phone shows that the call went out, so the host's unchanged ragdoll
    // afterwards is a skip and not a lost message.
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return !CopyOn(phone, own)->RagdollMaster()->GetSceneObject()->ActiveSelf(); }));
    EXPECT_TRUE(host->RagdollMaster()->GetSceneObject()->ActiveSelf()) << "skipped by the authority rule";
}

// One phone sends two calls that only the server may make, one to all others and one aimed at a
// single participant. Neither may have an effect on the second phone.
TEST_F(PlayerOverRoom, APhonesServerOnlyCallsReachNoOtherPeer)
{
    NetworkPeer& first = JoinPhone("1001");
    NetworkPeer& second = JoinPhone("1002");
    const int32_t a = Spawn(first, {0.0f, 0.75f, 0.0f});
    const int32_t b = Spawn(second, {5.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(a, {server, &first, &second}));
    ASSERT_TRUE(PumpUntilCopies(b, {server, &first, &second}));
    harness->Settle(5);
    // Messages from joining and spawning are discarded, so whatever appears later comes from the
    // calls below.
    events.messages.clear();
    const Vector3 before = CopyOn(second, b)->GetTransform()->Position();
    first.Run(
        [&]
        {
            Corvid::Network::CorvidNetworkView* view = first.View(a);
            view->RPC("AttackedByCatch_All", Corvid::Network::RpcTarget::Others, Args(b));
            Corvid::Network::Player* target = CorvidNetwork::CurrentRoom()->GetPlayer(second.ActorNumber());
            // The target position is far from the spawn point at x = 5, so a call that got through
            // would show clearly in the position.
            first.View(b)->RPC("TargetRpcSetPosition", target,
                               Args(Vector3{40.0f, 0.75f, 40.0f}, Engine::Quaternion::Identity()));
        });
    // Nothing is expected to arrive, so there is no condition to pump for; a fixed number of
    // rounds stands in for it.
    harness->Settle(30);
    EXPECT_TRUE(events.messages.empty());
    // The margin of 5 allows for small movement of the body; with a start near x = 5 the limit is
    // about 10, well short of 40.
    EXPECT_LT(CopyOn(second, b)->GetTransform()->Position().x, before.x + 5.0f);
}

// Turns the relay filter off, so the forged calls reach the receiving phone and its own authority
// check has to refuse them.
class PlayerOverRoomWithoutRelayFilter : public PlayerOverRoom
{
protected:
    bool RelayFilterOn() const override { return false; }
};

// The same two calls as in the test above, but here their refusal can be counted on the receiver.
TEST_F(PlayerOverRoomWithoutRelayFilter, AReceiverRunsServerOnlyCallsOnlyFromTheServer)
{
    NetworkPeer& first = JoinPhone("1001");
    NetworkPeer& second = JoinPhone("1002");
    const int32_t a = Spawn(first, {0.0f, 0.75f, 0.0f});
    const int32_t b = Spawn(second, {5.0f, 0.75f, 0.0f});
    ASSERT_TRUE(PumpUntilCopies(a, {server, &first, &second}));
    ASSERT_TRUE(PumpUntilCopies(b, {server, &first, &second}));
    harness->Settle(5);
    events.messages.clear();
    // The count may already be above zero, so only the increase from here on matters.
    const uint64_t refusedBefore = second.Authority().Count(AuthorityRefusal::ServerCallNotFromServer);
    first.Run(
        [&]
        {
            first.View(a)->RPC("AttackedByCatch_All", Corvid::Network::RpcTarget::Others, Args(b));
            Corvid::Network::Player* target = CorvidNetwork::CurrentRoom()->GetPlayer(second.ActorNumber());
            first.View(b)->RPC("TargetRpcSetPosition", target,
                               Args(Vector3{40.0f, 0.75f, 40.0f}, Engine::Quaternion::Identity()));
        });
    // The second phone receives both calls, one as part of Others and one as the named target, so
    // the count must rise by two. That also proves they arrived, which an unchanged state alone
    // would not.
    ASSERT_TRUE(harness->PumpUntil(
        [&] {
            return second.Authority().Count(AuthorityRefusal::ServerCallNotFromServer) >= refusedBefore + 2;
        }));
    EXPECT_TRUE(events.messages.empty());
    // Any limit between the spawn at x = 5 and the requested x = 40 tells the two outcomes apart.
    EXPECT_LT(CopyOn(second, b)->GetTransform()->Position().x, 20.0f);
    // From the server the same call runs.
    server->Run([&] { CopyOn(*server, a)->ClientRpc("AttackedByCatch_All", Args(b)); });
    // The counterpart to the refusals: the call name and argument are unchanged and only the
    // sender differs, so the refusals above were about the sender and not a malformed call.
    ASSERT_TRUE(harness->PumpUntil([&] { return !events.messages.empty(); }));
    EXPECT_EQ(events.messages[0].type, CharacterMessageType::Attack);
}

} // namespace
} // namespace Wobbly
