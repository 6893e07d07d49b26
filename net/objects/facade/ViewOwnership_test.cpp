// Ownership requests, transfers and updates as every peer of the room applies them from the server's copy.
#include <gtest/gtest.h>

#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/facade/INetworkOwnershipCallbacks.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"

#include <map>
#include <memory>
#include <vector>

namespace Corvid::Network::Testing
{
namespace
{

// What one peer's ownership events said: the view, and the actor of the participant they named (-1 none).
class OwnershipRecorder : public INetworkOwnershipCallbacks
{
public:
    struct Event
    {
        std::int32_t view = 0;
        std::int32_t actor = -1;
        // Lets whole event lists be compared with EXPECT_EQ.
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> requests;
    std::vector<Event> transfers;

    void OnOwnershipRequest(CorvidNetworkView* view, Player* requester) override
    {
        // Keeps numbers instead of pointers, so an event can still be compared after its view or
        // player is gone.
        requests.push_back({view->ViewID(), requester ? requester->ActorNumber() : -1});
    }
    void OnOwnershipTransfered(CorvidNetworkView* view, Player* previous) override
    {
        transfers.push_back({view->ViewID(), previous ? previous->ActorNumber() : -1});
    }
    // Failed transfers are not recorded; the tests read refusals from each peer's authority
    // counters instead.
    void OnOwnershipTransferFailed(CorvidNetworkView*, Player*) override {}
};

// A room of the server and two clients, each with its own recorder. A test acts on one peer
// through Run, pumps the harness until the effect shows, and then compares the copies and events
// of all three peers.
class ViewOwnershipTest : public FacadeHarnessTest
{
protected:
    void SetUp() override
    {
        FacadeHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before anyone joins.
        if (HasFatalFailure())
            return;
        a = &Join("1001");
        b = &Join("1002");
        for (NetworkPeer* peer : Peers())
        {
            auto& recorder = recorders[peer];
            // The facade is given the raw pointer, so the recorder has to stay at one address
            // until TearDown unregisters it. The unique_ptr in the map ensures that.
            recorder = std::make_unique<OwnershipRecorder>();
            peer->Run([&] { CorvidNetwork::AddCallbackTarget(recorder.get()); });
        }
    }
    void TearDown() override
    {
        // After a SetUp that stopped early, a and b are still null and a peer may have no
        // recorder. The null test comes first, so Run is not called on a missing peer.
        for (NetworkPeer* peer : Peers())
            if (peer != nullptr && recorders[peer])
                peer->Run([&] { CorvidNetwork::RemoveCallbackTarget(recorders[peer].get()); });
        FacadeHarnessTest::TearDown();
    }
    std::vector<NetworkPeer*> Peers() const { return {server, a, b}; }

    // An object of the server's participant (owner and controller) with the given option on every
    // peer's copy.
    std::int32_t Spawn(OwnershipOption option)
    {
        // Stays 0 when instantiation fails, which the check after the Run reports. The checks here
        // are EXPECT because ASSERT works only in functions that return void.
        std::int32_t id = 0;
        server->Run(
            [&]
            {
                Engine::SceneObject* object = CorvidNetwork::Instantiate("Probe", {}, {});
                id = object ? CorvidNetworkView::Get(*object)->ViewID() : 0;
            });
        EXPECT_NE(id, 0);
        EXPECT_TRUE(harness->PumpUntil([&] { return a->View(id) && b->View(id); }));
        // Each peer judges a request by its own copy of the view, so the option has to be set on
        // all three. That can only happen once the copies exist, hence the wait before it.
        for (NetworkPeer* peer : Peers())
            if (CorvidNetworkView* view = peer->View(id))
                view->ownershipTransfer = option;
        return id;
    }
    std::int32_t Server() const { return server->ActorNumber(); }
    // Owner and controller of the view as every peer sees them.
    bool Everywhere(std::int32_t id, std::int32_t owner, std::int32_t controller) const
    {
        for (NetworkPeer* peer : Peers())
        {
            CorvidNetworkView* view = peer->View(id);
            // A missing view counts as a mismatch, so the function can serve as a pump condition
            // while copies are still on their way.
            if (view == nullptr || view->OwnerActorNr() != owner || view->ControllerActorNr() != controller)
                return false;
        }
        return true;
    }
    std::uint64_t Refusals(AuthorityRefusal refusal) const
    {
        // Sums over the peers: a message that each of the three refuses once gives 3, not 1.
        std::uint64_t total = 0;
        for (NetworkPeer* peer : Peers())
            total += peer->Authority().Count(refusal);
        return total;
    }
    OwnershipRecorder& Heard(NetworkPeer* peer) { return *recorders[peer]; }

    NetworkPeer* a = nullptr;
    NetworkPeer* b = nullptr;
    std::map<NetworkPeer*, std::unique_ptr<OwnershipRecorder>> recorders;
};

// One ownership option with the outcome expected of a request. The request count is per peer, the
// refusal count is the sum over all peers.
struct RequestCase
{
    const char* name;
    OwnershipOption option;
    // Heard by every peer.
    size_t requests;
    bool taken;
    uint64_t refusals;
};

// Adds the parameter through WithParamInterface, because the base class is already a test fixture
// and TestWithParam would bring in a second one.
class OwnershipRequestTest : public ViewOwnershipTest, public ::testing::WithParamInterface<RequestCase>
{
};

// A phone's request, written past its own view's check: only the request event for a view that needs
// the owner's answer, an immediate take for one that may be taken, a counted refusal for a fixed one.
TEST_P(OwnershipRequestTest, EveryPeerAppliesTheRequestByTheViewsOption)
{
    const RequestCase& c = GetParam();
    const std::int32_t id = Spawn(c.option);
    ASSERT_TRUE(Everywhere(id, Server(), Server()));
    a->Run([&] { CorvidNetwork::RequestOwnership(id, Server()); });
    // Checked before any pumping: the requester does not apply its request early but waits for the
    // copy that comes back, like the other peers.
    EXPECT_TRUE(Everywhere(id, Server(), Server())) << "nothing changes at sending";
    // Waits for at least the expected numbers; the exact ones are compared after settling. The
    // fixed case expects no request events, so there only the refusal count makes it wait.
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            for (NetworkPeer* peer : Peers())
                if (Heard(peer).requests.size() < c.requests)
                    return false;
            return Refusals(AuthorityRefusal::OwnershipRequestForFixedView) >= c.refusals;
        }));
    // Gives surplus or repeated events time to arrive, without which the exact counts below could
    // pass too early.
    harness->Settle();
    const std::int32_t actor = a->ActorNumber();
    for (NetworkPeer* peer : Peers())
    {
        OwnershipRecorder& heard = Heard(peer);
        EXPECT_EQ(heard.requests.size(), c.requests) << peer->ActorNumber();
        // The fixed case leaves the list empty, and front() on an empty vector is undefined.
        if (c.requests > 0)
        {
            EXPECT_EQ(heard.requests.front(), (OwnershipRecorder::Event{id, actor}));
        }
        // Only a take produces a transfer event, exactly one per peer, naming the server as the
        // one who held the view before.
        const std::vector<OwnershipRecorder::Event> transfers =
            c.taken ? std::vector<OwnershipRecorder::Event>{{id, server->ActorNumber()}}
                    : std::vector<OwnershipRecorder::Event>{};
        EXPECT_EQ(heard.transfers, transfers) << "a take names the previous controller";
    }
    // A take moves owner and controller together; in the other cases both stay with the server.
    EXPECT_TRUE(c.taken ? Everywhere(id, actor, actor) : Everywhere(id, Server(), Server()));
    EXPECT_EQ(Refusals(AuthorityRefusal::OwnershipRequestForFixedView), c.refusals);
    EXPECT_EQ(log.Contains("attempting to Request a FixedOwnership viewObject"), c.refusals > 0);
}

// CanTake expects the request event as well as the transfer. Fixed expects 3 refusals because the
// requester also receives and refuses its own message. The name field becomes part of the test's
// name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnershipRequestTest,
    ::testing::Values(RequestCase{"NeedRequest", OwnershipOption::NeedRequest, 1, false, 0},
                      RequestCase{"CanTake", OwnershipOption::CanTake, 1, true, 0},
                      RequestCase{"Fixed", OwnershipOption::Fixed, 0, false, 3}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// The server hands a view to a phone: every peer applies the server's copy, the server included.
TEST_F(ViewOwnershipTest, ATransferReachesEveryPeerWithTheServerAsPreviousOwner)
{
    // NeedRequest does not stand in the way here: the server gives the view away without having
    // been asked.
    const std::int32_t id = Spawn(OwnershipOption::NeedRequest);
    server->Run([&] { server->View(id)->TransferOwnership(a->ActorNumber()); });
    EXPECT_TRUE(Everywhere(id, Server(), Server())) << "nothing changes at sending";
    ASSERT_TRUE(harness->PumpUntil([&] { return Everywhere(id, a->ActorNumber(), a->ActorNumber()); }));
    for (NetworkPeer* peer : Peers())
        EXPECT_EQ(Heard(peer).transfers, (std::vector<OwnershipRecorder::Event>{{id, server->ActorNumber()}}));
}

// One reason for refusing a transfer: how the view is set up beforehand, which counter must rise
// and which warning must be logged.
struct RefusedTransferCase
{
    const char* name;
    OwnershipOption option;
    // The view's controller while its owner is the phone that sends the transfer; 0: the owner itself.
    bool controlledByServer;
    AuthorityRefusal refusal;
    const char* warning;
};

class RefusedTransferTest : public ViewOwnershipTest, public ::testing::WithParamInterface<RefusedTransferCase>
{
};

// The phone owns the view; its transfer to the other phone is refused on every receiver when it does not
// also control the view, or when the view never changes hands.
TEST_P(RefusedTransferTest, EveryReceiverRefusesTheTransferAndTheViewStaysAsItWas)
{
    const RefusedTransferCase& c = GetParam();
    // Spawned as NeedRequest whatever the case says, because the hand-over to the phone must
    // succeed first and a transfer of a fixed view is refused. The case's own option is set
    // afterwards.
    const std::int32_t id = Spawn(OwnershipOption::NeedRequest);
    server->Run([&] { server->View(id)->TransferOwnership(a->ActorNumber()); });
    ASSERT_TRUE(harness->PumpUntil([&] { return Everywhere(id, a->ActorNumber(), a->ActorNumber()); }));
    const std::int32_t controller = c.controlledByServer ? server->ActorNumber() : a->ActorNumber();
    for (NetworkPeer* peer : Peers())
    {
        // Changes each peer's copy directly, so that all receivers judge the transfer from the
        // same state.
        peer->Run(
            [&]
            {
                CorvidNetworkView* view = peer->View(id);
                view->ownershipTransfer = c.option;
                view->SetControllerActorNr(controller);
            });
    }
    // Confirms that setting the controller left the owner alone. In the first case the phone now
    // owns the view while the server controls it.
    ASSERT_TRUE(Everywhere(id, a->ActorNumber(), controller));

    a->Run([&] { CorvidNetwork::TransferOwnership(id, b->ActorNumber()); });
    // Three refusals, one per peer: the sender too receives its transfer and refuses it.
    ASSERT_TRUE(harness->PumpUntil([&] { return Refusals(c.refusal) == 3; })) << Refusals(c.refusal);
    harness->Settle();
    EXPECT_TRUE(Everywhere(id, a->ActorNumber(), controller));
    // The single event comes from the hand-over at the start of the test; a second one would mean
    // that the refused transfer was applied.
    for (NetworkPeer* peer : Peers())
        EXPECT_EQ(Heard(peer).transfers.size(), 1u) << "the server's hand-over only";
    EXPECT_TRUE(log.Contains(c.warning));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTransferTest,
    ::testing::Values(RefusedTransferCase{"OwnerButNotController", OwnershipOption::NeedRequest, true,
                                          AuthorityRefusal::OwnershipTransferNotByOwner,
                                          "Ownership transfer event sender do not have the ownership!"},
                      RefusedTransferCase{"FixedView", OwnershipOption::Fixed, false,
                                          AuthorityRefusal::OwnershipTransferOfFixedView,
                                          "attempting to transfer a FixedOwnership viewObject"}),
    [](const ::testing::TestParamInfo<RefusedTransferCase>& info) { return std::string(info.param.name); });

// The master's update names a view that was removed meanwhile: that pair is skipped on every peer and the
// others are applied.
TEST_F(ViewOwnershipTest, AnUpdateSkipsARemovedViewAndAppliesTheOtherPairs)
{
    // The view to be removed sits between the other two in the update, so the last pair shows that
    // processing goes on after the skipped one.
    const std::int32_t kept = Spawn(OwnershipOption::NeedRequest);
    const std::int32_t removed = Spawn(OwnershipOption::NeedRequest);
    const std::int32_t last = Spawn(OwnershipOption::NeedRequest);
    server->Run([&] { CorvidNetwork::Destroy(server->View(removed)); });
    // The view has to be gone on all peers before the update is sent, or a peer could still apply
    // the pair.
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return !server->View(removed) && !a->View(removed) && !b->View(removed); }));

    // A flat list of view id and new owner in turn: the first two views go to a, the last one to
    // b.
    const std::int32_t pairs[] = {kept, a->ActorNumber(), removed, a->ActorNumber(), last, b->ActorNumber()};
    server->Run([&] { CorvidNetwork::OwnershipUpdate(pairs, -1); });
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            return Everywhere(kept, a->ActorNumber(), a->ActorNumber()) &&
                   Everywhere(last, b->ActorNumber(), b->ActorNumber());
        }));
    harness->Settle();
    for (NetworkPeer* peer : Peers())
    {
        for (const OwnershipRecorder::Event& event : Heard(peer).transfers)
            EXPECT_NE(event.view, removed);
        // Two events, for the kept and the last view.
        EXPECT_EQ(Heard(peer).transfers.size(), 2u) << "one event per changed view, repetitions change nothing";
    }
    // The update came from the server, which is the master here, so no peer may count it as coming
    // from someone else.
    EXPECT_EQ(Refusals(AuthorityRefusal::OwnershipUpdateNotFromMaster), 0u);
}

} // namespace
} // namespace Corvid::Network::Testing
