/*
 * Runs a room plugin with four participants and checks which client requests it relays, caches or
 * refuses. The fixture creates the room as actor 1, joins actors 2 to 4 and seeds the event cache
 * with one entry, so a test sends one message and then compares inboxes, refusal counters, the
 * cache and the room's properties with that known start. Two value-parameterised suites run tables
 * of forged senders and property writes; the remaining tests walk through longer sequences in
 * which the earlier steps set up the later counts. Counters add up within a test, so moving or
 * inserting a request changes the numbers expected after it. One test does without the fixture and
 * drives an in-memory link by hand.
 */
#include <gtest/gtest.h>

#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/server/host/InMemoryServerConnection.h"
#include "net/room/server/room/RoomPluginFixture.h"

namespace Corvid::Network::Server::Testing
{
namespace
{

// The battle server's client (actor 1, master), a hostile phone (actor 2) and two others (3, 4).
class HardeningTest : public RoomPluginTest
{
protected:
    void SetUp() override
    {
        // Calls the grandparent fixture first because Start relies on it; a test that needs other
        // limits calls Start again itself.
        RoomPluginTest::SetUp();
        Start({});
    }

    // Rebuilds the plugin with the given limits and repeats the whole cast, so calling it again
    // inside a test starts from scratch. References obtained from Actor or Mallory before such a
    // call dangle afterwards, since peers is refilled.
    void Start(ForwardLimits limits)
    {
        Build(limits);
        // Without this a second Start would append the new peers at index 4 and up, and Actor(2)
        // would still return the peer of the earlier build.
        peers.clear();
        // The creator has to go in first and the joins follow in order: Actor finds actor n at
        // index n - 1, so position must match the actor number the room hands out.
        peers.push_back(CreateRoom());
        for (const char* user : {"mallory", "c", "d"})
        {
            peers.push_back(JoinPhone(user));
        }
        // Something in the cache, so that a refusal that touched it would show.
        InstantiateEvent mine;
        mine.senderActorNr = 3;
        // View ids carry their actor's number in the ten-thousands: 30001 is the first id of actor
        // 3, 20001 the first of actor 2.
        mine.viewIDs = {30001};
        SendBody(Actor(3), OperationCode::Instantiate, mine);
        // Throws away the traffic of the joins and of this instantiation, so that anything in an
        // inbox later was caused by the test itself.
        Clear();
    }

    // Actor numbers start at 1, the vector at 0. There is no range check, so n must lie between 1
    // and 4.
    Peer& Actor(std::int32_t n) { return peers[static_cast<std::size_t>(n - 1)]; }
    Peer& Mallory() { return Actor(2); }
    void Clear()
    {
        for (auto& p : peers)
        {
            p.Take();
        }
    }
    // Looks into the inboxes without emptying them, and includes the sender's own. It only says
    // something about the last request if Clear ran, or nothing had arrived, before that request.
    bool NobodyReceived()
    {
        for (auto& p : peers)
        {
            if (!p.Inbox().empty())
            {
                return false;
            }
        }
        return true;
    }
    // The baseline is 1, not 0, because Start leaves actor 3's instantiation cached.
    std::size_t CacheSize() { return TheRoom()->EventCacheList().size(); }

    // Holds the four participants of the room only; connections a test opens later stay in its own
    // local variables, so NobodyReceived and Clear do not cover them.
    std::vector<Peer> peers;
};

// One message sent by actor 2 that claims to come from somebody else.
struct SpoofCase
{
    // Used as the suffix of the generated test name, so googletest needs it unique within the
    // suite and made of letters, digits or underscores.
    const char* name;
    // Writes the complete body. The second argument is the client id of actor 3, for messages that
    // name their sender by client id; those that name it by actor number ignore it and hard-code 1
    // or 3.
    std::function<void(MessageWriter&, std::uint16_t otherClientId)> body;
    std::uint8_t tag;
};

class SpoofedSenderTest : public HardeningTest, public ::testing::WithParamInterface<SpoofCase>
{
};

// Each case has to leave the same traces whatever its tag, so one body serves them all. The checks
// are picked so that a request carried out by mistake shows up in at least one of them.
TEST_P(SpoofedSenderTest, IsDroppedLoggedAndCountedAndTheRoomIsUnchanged)
{
    const SpoofCase& c = GetParam();
    MessageWriterPtr writer = MessageWriter::Create();
    c.body(*writer, Actor(3).id);
    Send(Mallory(), c.tag, *writer);

    EXPECT_TRUE(NobodyReceived());
    // Exactly one: the forged sender must be the reason for the refusal, not some other rule that
    // the message might also break.
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::SpoofedSender), 1u);
    EXPECT_EQ(logWriter->Count("Refused spoofed_sender from client"), 1);
    // A refusal is counted apart from a handler error. Zero here also shows that the body could be
    // read, so the message was not dropped merely for being malformed.
    EXPECT_EQ(plugin->HandlerErrorCount(), 0u);
    // Fails in both directions: a buffered call or an instantiation let through would make it 2,
    // the removal of 30001 would make it 0.
    EXPECT_EQ(CacheSize(), 1u);
    // Guards the kick and leave cases, where obeying the message would take a participant out of
    // the room.
    EXPECT_EQ(TheRoom()->ActiveActorsCount(), 4u);
    // The forged message is dropped, but the connection that sent it stays open.
    EXPECT_EQ(Mallory().connection->GetConnectionState(), ConnectionState::Connected);
}

// The forged identity is actor 3, or the master where the master's rights would matter, as in the
// global caching and kick cases. Apart from the sender the bodies are plausible: 30001 exists and
// belongs to actor 3.
INSTANTIATE_TEST_SUITE_P(Tags, SpoofedSenderTest,
                         ::testing::Values(SpoofCase{"ViewSerialization",
                                                     [](MessageWriter& w, std::uint16_t other) {
                                                         SendSerializeHeader{other, 0, 0, 0}.Write(w);
                                                     },
                                                     OperationCode::SendSerialize},
                                           SpoofCase{"RemoteCall",
                                                     [](MessageWriter& w, std::uint16_t)
                                                     {
                                                         NetworkRpcEvent e;
                                                         e.ViewId = 30001;
                                                         e.SenderActorNr = 3;
                                                         // A buffered target is cached as well as relayed, so
                                                         // the cache count would reveal a call that got
                                                         // through.
                                                         e.Target = RpcTarget::AllBuffered;
                                                         e.Write(w);
                                                     },
                                                     OperationCode::RpcEvent},
                                           SpoofCase{"CustomEvent",
                                                     [](MessageWriter& w, std::uint16_t)
                                                     {
                                                         CustomEvent e;
                                                         e.senderActorNr = 1;
                                                         e.RaiseEventOptions.CachingOption =
                                                             EventCaching::AddToRoomCacheGlobal;
                                                         e.Write(w);
                                                     },
                                                     OperationCode::RaiseEvent},
                                           SpoofCase{"Instantiation",
                                                     [](MessageWriter& w, std::uint16_t)
                                                     {
                                                         InstantiateEvent e;
                                                         e.senderActorNr = 3;
                                                         // Lies in the block of actor 3, the claimed sender,
                                                         // so the ids agree with the claim and only the claim
                                                         // itself is false.
                                                         e.viewIDs = {30002};
                                                         e.Write(w);
                                                     },
                                                     OperationCode::Instantiate},
                                           SpoofCase{"Removal",
                                                     [](MessageWriter& w, std::uint16_t other) {
                                                         DeInstantiateBody{other, false, 30001}.Write(w);
                                                     },
                                                     OperationCode::DeInstantiate},
                                           SpoofCase{"CacheCleaning",
                                                     [](MessageWriter& w, std::uint16_t other) {
                                                         CleanRpcBufferBody{other, 30001}.Write(w);
                                                     },
                                                     OperationCode::CleanRPCBuffer},
                                           SpoofCase{"Ownership",
                                                     [](MessageWriter& w, std::uint16_t)
                                                     {
                                                         OwnershipEvent e;
                                                         e.targetActorNr = 2;
                                                         e.senderActorNr = 3;
                                                         e.operationType = OwnershipOperationType::TRANSFER;
                                                         e.viewsToOperate = {30001};
                                                         e.Write(w);
                                                     },
                                                     OperationCode::OwnershipEvent},
                                           SpoofCase{"KickInTheMastersName",
                                                     [](MessageWriter& w, std::uint16_t)
                                                     {
                                                         CloseConnectionEvent e;
                                                         e.targetActorNr = 4;
                                                         e.senderActorNr = 1;
                                                         e.Write(w);
                                                     },
                                                     OperationCode::CloseConnection},
                                           SpoofCase{"LeaveOfAnother",
                                                     [](MessageWriter& w, std::uint16_t other) {
                                                         LeaveRoomRequest{other, false}.Write(w);
                                                     },
                                                     OperationCode::LeaveRoom}),
                         [](const ::testing::TestParamInfo<SpoofCase>& info)
                         { return std::string(info.param.name); });

// Lets the table below write properties inline as key and value pairs, in the order given.
Table Props(std::initializer_list<ValuePair> entries)
{
    return Table{std::vector<ValuePair>(entries)};
}

// A property write and its outcome. With refusal empty the write must be applied and relayed;
// otherwise it must change nothing and count under that reason.
struct PropertyCase
{
    const char* name;
    std::int32_t sender;
    std::optional<std::int32_t> target; // none: room properties
    Table properties;
    // The compare-and-set condition: the values the sender believes are current. Without it the
    // write is unconditional.
    std::optional<Table> expected;
    std::optional<RoomRefusal> refusal;
};

class PropertyRuleTest : public HardeningTest, public ::testing::WithParamInterface<PropertyCase>
{
};

// Takes copies of the properties before sending, then follows one of two paths. A refused write
// must leave both bags equal to the copies, an accepted one must reach all four participants and
// be readable from the bag it was aimed at.
TEST_P(PropertyRuleTest, AppliesAndRelaysOnlyWhatTheSenderMayWrite)
{
    const PropertyCase& c = GetParam();
    const Table roomBefore = TheRoom()->Properties().ToGenericDictionary();
    // For a room write there is no target actor, so an empty table stands in and is not compared
    // later.
    const Table targetBefore =
        c.target ? TheRoom()->GetActor(*c.target)->Properties().ToGenericDictionary() : Table{};
    SetPropertiesRequest request;
    request.properties = c.properties;
    request.actorNr = c.target;
    request.expectedValues = c.expected;
    SendBody(Actor(c.sender), OperationCode::SetProperties, request);

    if (c.refusal)
    {
        EXPECT_EQ(plugin->RefusalCount(*c.refusal), 1u);
        // The refusal is silent: not even the sender gets a message back.
        EXPECT_TRUE(NobodyReceived());
        EXPECT_EQ(TheRoom()->Properties().ToGenericDictionary(), roomBefore);
        if (c.target)
        {
            EXPECT_EQ(TheRoom()->GetActor(*c.target)->Properties().ToGenericDictionary(), targetBefore);
        }
    }
    else
    {
        // Includes the sender, who receives its own accepted change exactly once like the others.
        for (auto& p : peers)
        {
            EXPECT_EQ(p.Tags(), std::vector<std::uint8_t>{OperationCode::SetProperties});
        }
        const PropertyBag& bag =
            c.target ? TheRoom()->GetActor(*c.target)->Properties() : TheRoom()->Properties();
        for (const auto& e : c.properties.entries)
        {
            // ASSERT rather than EXPECT, because the next line dereferences the pointer.
            ASSERT_NE(bag.GetProperty(e.key), nullptr);
            EXPECT_EQ(*bag.GetProperty(e.key), e.value);
        }
    }
}

// A bare literal such as 255 is an int in C++; going through this parameter gives the key the byte
// type that the numbered properties use.
const Value Byte(std::uint8_t b)
{
    return Value(b);
}

// The cases come in near pairs that differ in one point. Actor 1 may write key 255 of actor 3,
// while actor 2 is refused even a custom key there. Setting "team" to 2 succeeds when the expected
// value is an empty Value() and is refused when it is 1. StaleMasterExpectation has the right
// sender and key type but expects master 4 while it is 1, so the comparison alone refuses it.
INSTANTIATE_TEST_SUITE_P(
    Rules, PropertyRuleTest,
    ::testing::Values(
        PropertyCase{"OwnPunchInfo", 2, 2, Props({{Byte(252), Value("{\"a\":1}")}}), std::nullopt,
                     std::nullopt},
        PropertyCase{"OwnCustomKeyWithMetExpectation", 2, 2, Props({{Value("team"), Value(std::int32_t{2})}}),
                     Props({{Value("team"), Value()}}), std::nullopt},
        PropertyCase{"MasterRenamesAPlayer", 1, 3, Props({{Byte(255), Value("renamed")}}), std::nullopt,
                     std::nullopt},
        PropertyCase{"MasterSetsARoomProperty", 1, std::nullopt, Props({{Value("mode"), Value("hunt")}}),
                     std::nullopt, std::nullopt},
        PropertyCase{"AnotherPlayersProperties", 2, 3, Props({{Value("team"), Value(std::int32_t{1})}}),
                     std::nullopt, RoomRefusal::ForeignPlayerProperties},
        PropertyCase{"OwnInactiveFlag", 2, 2, Props({{Byte(254), Value(true)}}), std::nullopt,
                     RoomRefusal::ServerOwnedKey},
        PropertyCase{"OwnUserIdChanged", 2, 2, Props({{Byte(253), Value("c")}}), std::nullopt,
                     RoomRefusal::ServerOwnedKey},
        PropertyCase{"UnknownPlayerByteKey", 2, 2, Props({{Byte(17), Value(true)}}), std::nullopt,
                     RoomRefusal::ServerOwnedKey},
        PropertyCase{"NickNameOfTheWrongType", 2, 2, Props({{Byte(255), Value(std::int32_t{3})}}),
                     std::nullopt, RoomRefusal::WrongKeyType},
        PropertyCase{"RoomPropertyFromAPhone", 2, std::nullopt, Props({{Value("mode"), Value("hunt")}}),
                     std::nullopt, RoomRefusal::RoomPropertiesNotMaster},
        PropertyCase{"ClosingTheRoomFromAPhone", 2, std::nullopt, Props({{Byte(253), Value(false)}}),
                     std::nullopt, RoomRefusal::RoomPropertiesNotMaster},
        PropertyCase{"MasterTakenFromAPhone", 2, std::nullopt, Props({{Byte(248), Value(std::int32_t{2})}}),
                     std::nullopt, RoomRefusal::RoomPropertiesNotMaster},
        PropertyCase{"MaxPlayersOfTheWrongType", 1, std::nullopt,
                     Props({{Byte(255), Value(std::int32_t{8})}}), std::nullopt, RoomRefusal::WrongKeyType},
        PropertyCase{"ExpectationNotMet", 2, 2, Props({{Value("team"), Value(std::int32_t{2})}}),
                     Props({{Value("team"), Value(std::int32_t{1})}}), RoomRefusal::ExpectedValuesMismatch},
        PropertyCase{"StaleMasterExpectation", 1, std::nullopt, Props({{Byte(248), Value(std::int32_t{3})}}),
                     Props({{Byte(248), Value(std::int32_t{4})}}), RoomRefusal::ExpectedValuesMismatch}),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.name); });

// Traces a handover: actor 1 leaves, the role passes to 2, and 2 hands it to 3 while expecting 2.
// Compared with the stored 1, the expectation would fail and the master would stay 2.
TEST_F(HardeningTest, MasterSwitchCompareAndSetUsesTheCurrentMasterEvenAfterALeave)
{
    // The room's stored 248 still says 1 after the master leaves; the compare uses the live id.
    SendBody(Actor(1), OperationCode::LeaveRoom, LeaveRoomRequest{Actor(1).id, false});
    // ASSERT, because the expected value 2 below only makes sense if the role really passed to
    // actor 2.
    ASSERT_EQ(TheRoom()->MasterClientId(), 2);
    Clear();
    SetPropertiesRequest hand;
    hand.properties = Props({{Byte(248), Value(std::int32_t{3})}});
    hand.expectedValues = Props({{Byte(248), Value(std::int32_t{2})}});
    SendBody(Mallory(), OperationCode::SetProperties, hand);
    EXPECT_EQ(TheRoom()->MasterClientId(), 3);
    EXPECT_EQ(Actor(4).Tags(), std::vector<std::uint8_t>{OperationCode::SetProperties});
}

// Here the sender names itself truthfully, so the spoofing rule does not apply and ownership of
// the objects decides. The second half has the master do what actor 2 was refused.
TEST_F(HardeningTest, RemovalsAndInstantiationsOutsideTheSendersObjectsAreRefused)
{
    // Actor 3's object, removed by actor 2, and its calls cleaned by actor 2.
    SendBody(Mallory(), OperationCode::DeInstantiate, DeInstantiateBody{Mallory().id, false, 30001});
    SendBody(Mallory(), OperationCode::CleanRPCBuffer, CleanRpcBufferBody{Mallory().id, 30001});
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::ForeignRemoval), 2u);
    EXPECT_TRUE(NobodyReceived());
    EXPECT_EQ(CacheSize(), 1u);

    // Outside actor 2's block in different ways: another actor's id, the number just below 20001,
    // zero, a negative id and a low room id.
    for (const std::int32_t id : {30002, 20000, 0, -20001, 5})
    {
        InstantiateEvent e;
        e.senderActorNr = 2;
        // The first id is valid, so this also shows that one bad id refuses the whole event
        // instead of being filtered out.
        e.viewIDs = {20001, id};
        SendBody(Mallory(), OperationCode::Instantiate, e);
    }
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::ViewIdOutsideBlock), 5u);
    EXPECT_TRUE(NobodyReceived());
    EXPECT_EQ(CacheSize(), 1u);

    // The master makes room objects and removes anybody's.
    InstantiateEvent room;
    room.senderActorNr = 1;
    // A low id such as 5 is refused to actor 2 above but allowed to the master, here together with
    // an id from its own block.
    room.viewIDs = {5, 10001};
    SendBody(Actor(1), OperationCode::Instantiate, room);
    SendBody(Actor(1), OperationCode::DeInstantiate, DeInstantiateBody{Actor(1).id, false, 30001});
    // Back to 1 by replacement: the master's instantiation made it 2, then removing 30001 took
    // actor 3's entry out.
    EXPECT_EQ(CacheSize(), 1u);
    // The remaining entry is the master's, recorded under the first id of its list, 5.
    EXPECT_EQ(TheRoom()->EventCacheList()[0].ViewId, 5);
    EXPECT_EQ(Actor(3).Tags(),
              (std::vector<std::uint8_t>{OperationCode::Instantiate, OperationCode::DeInstantiate}));
}

// Tries to create rooms from a remote connection, from one that is already in a room, and from a
// fresh local one with a bad option. The room count must stay 1 throughout.
TEST_F(HardeningTest, OnlyTheLocalConnectionCreatesAndEachConnectionHoldsOneRoom)
{
    Peer remote = Connect();
    EnterRoomRequest create = Entry("x", 0, "rogue");
    SendBody(remote, OperationCode::CreateRoom, create);
    EXPECT_EQ(FailureOf(remote), std::int16_t{-3});
    // Empties the inbox so that the next answer is read and not this one again.
    remote.Take();
    create.joinMode = 1;
    SendBody(remote, OperationCode::JoinRoom, create);
    EXPECT_EQ(FailureOf(remote), std::int16_t{22});
    // One for both requests together: the join with joinMode 1 gets its own answer, 22, and does
    // not raise this counter a second time.
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::CreateNotLocal), 1u);
    EXPECT_EQ(plugin->Rooms().Count(), 1u);

    // The server's own client is in the battle room already.
    SendBody(Actor(1), OperationCode::CreateRoom, Entry("server", 0, "second"));
    EXPECT_EQ(FailureOf(Actor(1)), std::int16_t{30});
    Actor(1).Take();
    // "second" was never created, yet the answer is 30 and not the 22 that the remote connection
    // got for an absent room: being in a room already decides first.
    SendBody(Actor(1), OperationCode::JoinRoom, Entry("server", 1, "second"));
    EXPECT_EQ(FailureOf(Actor(1)), std::int16_t{30});
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::SecondRoom), 2u);
    EXPECT_EQ(plugin->Rooms().Count(), 1u);

    // A create that fails on its options leaves no room behind.
    Peer local = Connect(true);
    EnterRoomRequest bad = Entry("server2", 0, "third");
    // Key 255 with a text value is a wrong type for this room option, so the create fails after
    // the right to create has been granted.
    bad.gameProperties->entries.push_back({Byte(255), Value("eight")});
    SendBody(local, OperationCode::CreateRoom, bad);
    EXPECT_EQ(FailureOf(local), std::int16_t{-6});
    EXPECT_EQ(plugin->Rooms().Count(), 1u);
    // Actor 1 is left out because it was sent the failure answers above; the other three must have
    // noticed nothing.
    for (std::int32_t n = 2; n <= 4; ++n)
    {
        EXPECT_TRUE(Actor(n).Inbox().empty());
    }
}

// Compares the two forms of one join answer: the entrant gets its own address and the properties
// of all five actors, the four already present get no address and a single property entry.
TEST_F(HardeningTest, OthersCopiesOfAJoinAnswerCarryNoAddressAndOnlyTheEntrantsProperties)
{
    Peer late = Connect(false, {"198.51.100.9", 40404});
    SendBody(late, OperationCode::JoinRoom, Entry("eve"));
    const JoinAnswer own = AnswerOf(late);
    EXPECT_EQ(own.externalIp, std::optional<std::string>("198.51.100.9"));
    EXPECT_EQ(own.externalPort, std::optional<std::int32_t>(40404));
    // ASSERT, because the loop below reads index 4, the entrant's own entry.
    ASSERT_EQ(own.actorProperties.size(), 5u);
    EXPECT_EQ(own.actorList, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));

    for (auto& p : peers)
    {
        const JoinAnswer other = AnswerOf(p);
        EXPECT_EQ(other.actorNr, 5);
        EXPECT_EQ(other.clientId, late.id);
        EXPECT_FALSE(other.externalIp.has_value());
        EXPECT_FALSE(other.externalPort.has_value());
        ASSERT_EQ(other.actorProperties.size(), 1u);
        EXPECT_EQ(other.actorProperties[0].first, 5);
        // The shortened copy must still carry the same property values for the entrant as its own
        // answer does.
        EXPECT_EQ(other.actorProperties[0].second, own.actorProperties[4].second);
        EXPECT_EQ(other.gameProperties, own.gameProperties);
    }
}

// The property rules hold at the door too: key 254 in the join request makes the whole join fail,
// rather than being stripped while the player enters.
TEST_F(HardeningTest, EntrantsMayNotBringServerOwnedKeys)
{
    Peer late = Connect();
    EnterRoomRequest r = Entry("eve");
    r.playerProperties->entries.push_back({Byte(254), Value(true)});
    SendBody(late, OperationCode::JoinRoom, r);
    EXPECT_EQ(FailureOf(late), std::int16_t{-6});
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::ServerOwnedKey), 1u);
    EXPECT_TRUE(NobodyReceived());
    // Still the four from Start, so the failed entrant was not left behind in the room.
    EXPECT_EQ(TheRoom()->PlayerCount(), 4u);
}

// Follows the cache size through one room: 1 after Start, 3 once actor 2 has used its two places,
// 4 when actor 4 adds one, and 2 after actor 2 leaves.
TEST_F(HardeningTest, CacheCapsPerActorAndPerRoomAndGlobalCachingOnlyFromTheMaster)
{
    ForwardLimits limits;
    limits.maxCachedPerActor = 2;
    limits.maxCachedPerRoom = 4;
    Start(limits); // the setup already cached actor 3's instantiation
    // Sends one buffered call from actor n on its own first view id, for n = 2 that is 20001, so
    // neither the sender nor the caching rules for other actors interfere.
    auto buffered = [&](std::int32_t n)
    {
        NetworkRpcEvent e;
        e.ViewId = n * 10000 + 1;
        e.SenderActorNr = n;
        e.Target = RpcTarget::AllBuffered;
        SendBody(Actor(n), OperationCode::RpcEvent, e);
    };
    buffered(2);
    buffered(2);
    // The two accepted calls were relayed; without this the check that nobody received the third
    // would fail on them.
    Clear();
    buffered(2);
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::CacheFull), 1u);
    // A call that cannot be cached is not relayed either.
    EXPECT_TRUE(NobodyReceived());
    EXPECT_EQ(CacheSize(), 3u);

    // Others still cache until the room is full.
    buffered(4);
    EXPECT_EQ(CacheSize(), 4u);
    Clear();
    // Actor 1 has nothing cached yet, so its own limit of 2 is not reached; the room's limit of 4
    // refuses this one.
    buffered(1);
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::CacheFull), 2u);
    EXPECT_TRUE(NobodyReceived());

    // A leave frees the leaver's share.
    SendBody(Mallory(), OperationCode::LeaveRoom, LeaveRoomRequest{Mallory().id, false});
    EXPECT_EQ(CacheSize(), 2u);
    Clear();

    CustomEvent global;
    global.senderActorNr = 3;
    global.RaiseEventOptions.CachingOption = EventCaching::AddToRoomCacheGlobal;
    // The cache holds 2 of 4 and actor 3 has 1 of 2, so space is not the issue and the missing
    // master role alone refuses it.
    SendBody(Actor(3), OperationCode::RaiseEvent, global);
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::GlobalCacheNotMaster), 1u);
    EXPECT_TRUE(NobodyReceived());
    EXPECT_EQ(CacheSize(), 2u);
}

TEST_F(HardeningTest, ByteCapCountsTheCopiesOfTheMessages)
{
    ForwardLimits limits;
    limits.maxCachedBytesPerActor = 64;
    Start(limits);
    InstantiateEvent big;
    big.senderActorNr = 2;
    big.viewIDs = {20001};
    // Eighty characters exceed the 64 byte limit on their own, whatever the other fields add. The
    // number of entries is no obstacle, as this is actor 2's first.
    big.templateName = std::string(80, 'x');
    SendBody(Mallory(), OperationCode::Instantiate, big);
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::CacheFull), 1u);
    EXPECT_TRUE(NobodyReceived());
}

// The default check of the process's own connection: a real in-memory link, stepped by hand.
TEST(ForwardManagerLocalLink, InMemoryConnectionCreatesAndSeesTheInMemoryAddress)
{
    auto log = std::make_shared<ServerLogger>();
    auto clients = std::make_shared<ClientManager>(3, log);
    ForwardManager plugin(PluginLoadData{clients, log, nullptr});
    auto link = std::make_shared<InMemoryServerConnection>(
        [clients](const std::shared_ptr<ServerConnection>& c) { return clients->HandleNewConnection(c); },
        log);
    std::vector<Received> inbox;
    // The handler keeps inbox by reference and copies the body out, because the parsed message
    // lives only until the handler returns. Command messages are skipped, so the size check below
    // counts application messages alone.
    link->SetClientHandlers(
        [&inbox](const MessageBuffer& buffer, SendMode mode)
        {
            MessagePtr m = Message::Create(buffer.Span(), true);
            if (m && !m->IsCommandMessage())
            {
                const auto body = m->Body();
                inbox.push_back({0, m->Tag(), {body.begin(), body.end()}, mode});
            }
        },
        nullptr, nullptr);
    link->ClientConnect();
    // Nothing moves on this link by itself: one step is needed after connecting and another after
    // sending, before the results can be looked at.
    link->PollStep();

    EnterRoomRequest r;
    r.roomName = "battle";
    r.userId = "server";
    r.joinMode = 0;
    MessageWriterPtr writer = MessageWriter::Create();
    ASSERT_TRUE(r.Write(*writer));
    MessagePtr create = Message::Create(OperationCode::CreateRoom, *writer);
    link->ClientSendMessageReliable(create->ToBuffer(), 0);
    link->PollStep();

    ASSERT_EQ(inbox.size(), 1u);
    JoinAnswer answer;
    MessageReader reader(inbox[0].body);
    ASSERT_TRUE(answer.Read(reader));
    EXPECT_EQ(answer.actorNr, 1);
    // The in-memory link has no network address, so the creator is told this placeholder with port
    // 0.
    EXPECT_EQ(answer.externalIp, std::optional<std::string>("0.0.0.0"));
    EXPECT_EQ(answer.externalPort, std::optional<std::int32_t>(0));

    // A remote connection is refused by the same default check.
    auto remote = std::make_shared<FakeConnection>(EndPoint{"203.0.113.1", 1});
    ASSERT_TRUE(clients->HandleNewConnection(remote));
    r.roomName = "other";
    MessageWriterPtr w2 = MessageWriter::Create();
    ASSERT_TRUE(r.Write(*w2));
    MessagePtr rogue = Message::Create(OperationCode::CreateRoom, *w2);
    // Hands the bytes straight to the server side, so no polling is needed for this connection.
    remote->Deliver(rogue->ToBuffer()->Span(), SendMode::Reliable);
    EXPECT_EQ(plugin.RefusalCount(RoomRefusal::CreateNotLocal), 1u);
    EXPECT_EQ(plugin.Rooms().Count(), 1u);
    clients->Dispose();
}

class ServerCallTest : public HardeningTest
{
protected:
    static constexpr std::int32_t ServerOnlyHash = 77;
    static constexpr std::int32_t UnregisteredHash = 99;

    // Skips HardeningTest::SetUp on purpose of order: the rule has to be set before Start builds
    // the plugin, and going through the parent would build once without it.
    void SetUp() override
    {
        RoomPluginTest::SetUp();
        clientCallRule = [](std::int32_t hash)
        {
            return hash == ServerOnlyHash     ? ClientCallRule::ServerOnly
                   : hash == UnregisteredHash ? ClientCallRule::Unregistered
                                              : ClientCallRule::Relay;
        };
        Start({});
    }

    // Sends a call of `hash` from actor `from` to the others; whether anybody received it.
    bool Relayed(std::int32_t from, std::int32_t hash)
    {
        NetworkRpcEvent e;
        e.ViewId = 10001;
        e.SenderActorNr = from;
        e.Target = RpcTarget::Others;
        e.MethodHashCode = hash;
        SendBody(Actor(from), OperationCode::RpcEvent, e);
        const bool relayed = !NobodyReceived();
        Clear();
        return relayed;
    }
};

// Shows that the right follows the role and not the actor: once "ServerPlayerNr" names actor 3,
// actor 3 gains it and the master loses it.
TEST_F(ServerCallTest, ServerOnlyCallsAreRelayedOnlyFromTheServerParticipant)
{
    EXPECT_FALSE(Relayed(2, ServerOnlyHash));
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::ServerCallFromClient), 1u);
    // Hash 78 falls under the ordinary relay rule, which proves that the call before was refused
    // for its hash and not for its sender or view.
    EXPECT_TRUE(Relayed(2, ServerOnlyHash + 1));
    // Without "ServerPlayerNr" the master client is the server participant.
    EXPECT_TRUE(Relayed(1, ServerOnlyHash));

    SetPropertiesRequest hand;
    hand.properties.entries.push_back({Value(std::string("ServerPlayerNr")), Value(std::int32_t{3})});
    SendBody(Actor(1), OperationCode::SetProperties, hand);
    // The property change was relayed to all, and Relayed would otherwise take it for the call.
    Clear();
    EXPECT_TRUE(Relayed(3, ServerOnlyHash));
    EXPECT_FALSE(Relayed(1, ServerOnlyHash));
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::ServerCallFromClient), 2u);
    EXPECT_EQ(plugin->HandlerErrorCount(), 0u);
}

TEST_F(ServerCallTest, UnregisteredCallsAreRelayedOnlyFromTheServerParticipant)
{
    EXPECT_FALSE(Relayed(2, UnregisteredHash));
    EXPECT_FALSE(Relayed(3, UnregisteredHash));
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::UnregisteredCall), 2u);
    // The two reasons are counted separately, so an unregistered hash must not appear as a
    // server-only one.
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::ServerCallFromClient), 0u);
    EXPECT_TRUE(Relayed(1, UnregisteredHash)) << "the server participant's own calls";
    EXPECT_EQ(plugin->RefusalCount(RoomRefusal::UnregisteredCall), 2u);
    EXPECT_GE(logWriter->Count("Refused unregistered_call from client"), 1);
    EXPECT_EQ(plugin->HandlerErrorCount(), 0u);

    // A client's call that ends before its method hash names nothing: dropped as a failed request.
    MessageWriterPtr cut = MessageWriter::Create();
    cut->Write(std::int32_t{10001});
    cut->Write(std::int32_t{2});
    cut->Write(std::int32_t{0});
    cut->Write(static_cast<std::uint8_t>(RpcTarget::Others));
    cut->Write(std::vector<std::int32_t>{0});
    Send(Actor(2), OperationCode::RpcEvent, *cut);
    EXPECT_TRUE(NobodyReceived());
    // The first handler error of this test: the refusals above left the counter at 0, while an
    // unreadable body raises it.
    EXPECT_EQ(plugin->HandlerErrorCount(), 1u);
}

} // namespace
} // namespace Corvid::Network::Server::Testing
