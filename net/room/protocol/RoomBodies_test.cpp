#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "net/room/protocol/BackfillEvent.h"
#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/GamePropertyKey.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/protocol/RoomBodyCatalogue.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/wire/CustomTypesVectors.h"
#include "net/room/wire/NetSupport.h"
#include "net/room/wire/TypedValueProtocol.h"

namespace Corvid::Network
{
// Test names and failure messages show the body's name rather than its bytes.
void PrintTo(const BodyInfo& info, std::ostream* os)
{
    *os << info.name;
}

namespace
{

using Bytes = std::vector<std::uint8_t>;

Table MakeTable(std::vector<ValuePair> entries)
{
    Table t;
    t.entries = std::move(entries);
    return t;
}

ObjectArray Objects(std::vector<Value> items)
{
    ObjectArray a;
    a.items = std::move(items);
    return a;
}

template <class T> Bytes Encode(const T& record)
{
    MessageWriter writer;
    if constexpr (requires {
                      {
                          record.Write(writer)
                          } -> std::same_as<bool>;
                  })
    {
        EXPECT_TRUE(record.Write(writer));
    }
    else
    {
        record.Write(writer);
    }
    return Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

template <class T> bool Decode(const Bytes& bytes, T& record)
{
    MessageReader reader(bytes);
    return record.Read(reader);
}

// One filled sample per body kind, and a check that it comes back equal.
struct Sample
{
    std::function<Bytes()> encode;
    std::function<bool(const Bytes&)> decodesEqual;
};

template <class T> Sample SampleOf(T record)
{
    return {[record] { return Encode(record); },
            [record](const Bytes& bytes)
            {
                T back;
                return Decode(bytes, back) && back == record;
            }};
}

Sample SampleFor(BodyKind kind)
{
    switch (kind)
    {
    case BodyKind::SendToPlayerHeader:
        return SampleOf(SendToPlayerHeader{7});
    case BodyKind::SendSerializeHeader:
        return SampleOf(SendSerializeHeader{3, -100, 5, 2});
    case BodyKind::CreateRoomRequest:
    case BodyKind::JoinRoomRequest:
    {
        EnterRoomRequest r;
        r.roomName = "WobblyRoom";
        r.playerProperties =
            MakeTable({{Value("playerMode"), Value("client")}, {Value(std::uint8_t{253}), Value("42")}});
        r.userId = "42";
        r.joinMode = 0;
        r.hgsId = std::nullopt;
        r.gameProperties =
            MakeTable({{Value(GamePropertyKey::IsOpen), Value(true)},
                       {Value(GamePropertyKey::GameId), Value("wobbly")},
                       {Value(GamePropertyKey::PropsListedInLobby), Value(std::vector<std::string>{})},
                       {Value("mode"), Value(std::int32_t{3})},
                       {Value(GamePropertyKey::MaxPlayers), Value(std::uint8_t{60})}});
        r.playerTtl = -1;
        return SampleOf(r);
    }
    case BodyKind::JoinAnswer:
    {
        JoinAnswer a;
        a.roomName = "WobblyRoom";
        a.masterClientId = 1;
        a.actorNr = 2;
        a.clientId = 7;
        a.userId = "42";
        a.actorList = {1, 2};
        a.gameProperties = MakeTable({{Value(GamePropertyKey::MasterClientId), Value(std::int32_t{1})},
                                      {Value("curScn"), Value("level1")}});
        a.externalIp = "10.0.0.2";
        a.externalPort = 14296;
        a.actorProperties = {{1, MakeTable({{Value(std::uint8_t{255}), Value("server")}})},
                             {2, MakeTable({{Value("team"), Value(std::int32_t{2})}})}};
        return SampleOf(a);
    }
    case BodyKind::LeaveRoomRequest:
        return SampleOf(LeaveRoomRequest{9, true});
    case BodyKind::LeaveNotice:
        return SampleOf(LeaveNotice{3, true, 4, false, DisconnectCause::ClientTimeout});
    case BodyKind::GetRoomClientsAnswer:
        return SampleOf(GetRoomClientsAnswer{"0,7"});
    case BodyKind::JoinRoomFailed:
        return SampleOf(JoinRoomFailedBody{ErrorCode::JoinFailedFoundInactiveJoiner});
    case BodyKind::RpcEvent:
    {
        NetworkRpcEvent e;
        e.ViewId = 1001;
        e.SenderActorNr = 2;
        e.ServerTimestamp = 123456;
        e.Target = RpcTarget::OthersBuffered;
        e.TargetActors = {0};
        e.MethodHashCode = 810;
        e.Parameters = Value(Objects({Value(std::int32_t{1}), Value("ab"), Value(CorvidVector3{1, 2, 3})}));
        e.Prefix = 4;
        return SampleOf(e);
    }
    case BodyKind::RaiseEvent:
    {
        CustomEvent e;
        e.senderActorNr = 2;
        e.EventCode = 216;
        e.RaiseEventOptions.TargetActors = {1, 3};
        e.RaiseEventOptions.Receivers = ReceiveGroup::All;
        e.RaiseEventOptions.CachingOption = EventCaching::AddToRoomCache;
        e.EventContent = Value("{\"ip\":\"1.2.3.4\"}");
        return SampleOf(e);
    }
    case BodyKind::Instantiate:
    {
        InstantiateEvent e;
        e.senderActorNr = 2;
        e.viewIDs = {2001, 2002};
        e.group = 1;
        e.templateName = "Player";
        e.position = {1, 2, 3};
        e.rotation = {0.1f, 0.2f, 0.3f, 0.9f};
        e.instantiateId = 77;
        e.serverTimestamp = 5;
        e.isRoomObject = true;
        e.levelPrefix = 1;
        e.data = Value(Objects({Value(true)}));
        return SampleOf(e);
    }
    case BodyKind::DeInstantiate:
        return SampleOf(DeInstantiateBody{3, true, 2001});
    case BodyKind::CleanRpcBuffer:
        return SampleOf(CleanRpcBufferBody{3, 2001});
    case BodyKind::SetProperties:
    {
        SetPropertiesRequest r;
        r.properties = MakeTable({{Value("score"), Value(std::int32_t{10})},
                                  {Value("gone"), Value()},
                                  {Value("ids"), Value(std::vector<std::int32_t>{4, 5})}});
        r.actorNr = 2;
        r.expectedValues = MakeTable({{Value("score"), Value(std::int32_t{9})}});
        return SampleOf(r);
    }
    case BodyKind::ChangeGroups:
    {
        ChangeGroupsRequest r;
        r.groupsToRemove = Bytes{};
        r.groupsToAdd = Bytes{7, 8};
        return SampleOf(r);
    }
    case BodyKind::PingRequest:
        return SampleOf(PingRequest{1234});
    case BodyKind::PingAnswer:
        return SampleOf(PingAnswer{1234, -5});
    case BodyKind::Ownership:
        return SampleOf(
            OwnershipEvent{1, 2, 3, OwnershipOperationType::TRANSFER, std::vector<std::int32_t>{1001}});
    case BodyKind::CloseConnection:
        return SampleOf(CloseConnectionEvent{3, 1, 99, "kicked"});
    case BodyKind::Backfill:
        return SampleOf(BackfillEvent{"wobbly-level1-60", 2, 30});
    case BodyKind::BackfillAnswer:
        return SampleOf(BackfillAnswer{true, 3, ""});
    case BodyKind::CancelBackfillAnswer:
        return SampleOf(CancelBackfillAnswer{false, "no backfill running"});
    case BodyKind::Count:
        break;
    }
    return {};
}

class EveryBody : public ::testing::TestWithParam<BodyInfo>
{
protected:
    static void SetUpTestSuite() { CustomTypesVectors::Register(); }
};

TEST_P(EveryBody, RoundTripsAndRefusesTruncation)
{
    const auto sample = SampleFor(GetParam().kind);
    const Bytes bytes = sample.encode();
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(sample.decodesEqual(bytes));
    EXPECT_TRUE(RoomBodyCatalogue::TryDecode(GetParam().kind, bytes));
    // Every shorter body either fails or, for the optional tails, reads without crashing.
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        RoomBodyCatalogue::TryDecode(GetParam().kind, std::span(bytes.data(), n));
    }
    EXPECT_FALSE(RoomBodyCatalogue::TryDecode(GetParam().kind, std::span(bytes.data(), 0)));
    EXPECT_FALSE(RoomBodyCatalogue::TryDecode(GetParam().kind, std::span(bytes.data(), bytes.size() / 2)));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryBody,
                         ::testing::ValuesIn(RoomBodyCatalogue::All().begin(),
                                             RoomBodyCatalogue::All().end()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoomBodyCatalogue, ListsEveryKindOnceWithItsTag)
{
    ASSERT_EQ(RoomBodyCatalogue::All().size(), static_cast<std::size_t>(BodyKind::Count));
    for (std::size_t i = 0; i < RoomBodyCatalogue::All().size(); ++i)
    {
        EXPECT_EQ(static_cast<std::size_t>(RoomBodyCatalogue::All()[i].kind), i);
    }
    EXPECT_EQ(RoomBodyCatalogue::Info(BodyKind::LeaveNotice).tag, 11);
    EXPECT_EQ(RoomBodyCatalogue::Info(BodyKind::SetProperties).tag, 31);
}

// Fixed layouts, byte for byte as the field tables give them.
TEST(RoomBodyBytes, FixedLayouts)
{
    EXPECT_EQ(Encode(LeaveNotice{3, true, INT32_MIN, false, DisconnectCause::DisconnectByClientLogic}),
              (Bytes{0, 0, 0, 3, 1, 0x80, 0, 0, 0, 0, 7}));
    EXPECT_EQ(Encode(LeaveRoomRequest{0x0102, true}), (Bytes{1, 2, 1}));
    EXPECT_EQ(Encode(JoinRoomFailedBody{ErrorCode::InvalidRequestParameters}), (Bytes{0xFF, 0xFA}));
    EXPECT_EQ(Encode(JoinRoomFailedBody{ErrorCode::JoinFailedFoundActiveJoiner}), (Bytes{0x7F, 0xEA}));
    EXPECT_EQ(Encode(PingAnswer{1234, 1}), (Bytes{0, 0, 4, 0xD2, 0, 0, 0, 1}));
    EXPECT_EQ(Encode(DeInstantiateBody{1, false, 5}), (Bytes{0, 1, 0, 0, 0, 0, 5}));
    EXPECT_EQ(Encode(SendSerializeHeader{1, 2, 3, 4}), (Bytes{0, 1, 0, 0, 0, 2, 3, 4}));
    EXPECT_EQ(Encode(BackfillAnswer{true, 3, ""}), (Bytes{1, 0, 0, 0, 3}));
    EXPECT_EQ(Encode(BackfillAnswer{false, 0, "ab"}), (Bytes{0, 0, 0, 0, 4, 'a', 0, 'b', 0}));
    EXPECT_EQ(Encode(CancelBackfillAnswer{true, ""}), (Bytes{1}));
    EXPECT_EQ(Encode(GetRoomClientsAnswer{"0,7"}), (Bytes{0, 0, 0, 6, '0', 0, ',', 0, '7', 0}));
    EXPECT_EQ(Encode(OwnershipEvent{1, 2, 3, OwnershipOperationType::UPDATE, std::vector<std::int32_t>{9}}),
              (Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 2, 0, 0, 0, 1, 0, 0, 0, 9}));
}

TEST(RoomBodyBytes, RemoteCallPrefixOnlyWhenPositive)
{
    NetworkRpcEvent e;
    e.ViewId = 1;
    e.SenderActorNr = 2;
    e.ServerTimestamp = 3;
    e.Target = RpcTarget::Others;
    e.TargetActors = {0};
    e.MethodHashCode = 810;
    e.Parameters = Value(Objects({Value(std::int32_t{1}), Value("ab")}));
    const Bytes head = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x03, 0x2A,
                        // typed bytes: length 13, then the object array of the typed-value encoding
                        0, 0, 0, 13, 0x7A, 0, 2, 0x69, 0, 0, 0, 1, 0x73, 0, 2, 'a', 'b'};
    for (const std::int16_t prefix : {0, -3})
    {
        e.Prefix = prefix;
        const Bytes bytes = Encode(e);
        EXPECT_EQ(bytes, head);
        NetworkRpcEvent back;
        back.Prefix = 9;
        ASSERT_TRUE(Decode(bytes, back));
        EXPECT_EQ(back.Prefix, 0);
    }
    e.Prefix = 2;
    Bytes withPrefix = head;
    withPrefix.insert(withPrefix.end(), {0, 2});
    EXPECT_EQ(Encode(e), withPrefix);
}

// The room client decodes every call into one kept body: a read must leave exactly what a fresh
// body would, keep the argument array's storage when the next call is no larger, and a body that
// fails leaves the next read unharmed.
TEST(RoomBodyReuse, RemoteCallIntoAWarmBodyReadsLikeAFreshOne)
{
    CustomTypesVectors::Register();
    const auto call = [](std::vector<std::int32_t> actors, Value parameters, std::int16_t prefix)
    {
        NetworkRpcEvent e;
        e.ViewId = 1000 + prefix;
        e.SenderActorNr = 1;
        e.ServerTimestamp = 77;
        e.Target = actors.empty() ? RpcTarget::All : RpcTarget::Others;
        e.TargetActors = std::move(actors);
        e.MethodHashCode = 810 + prefix;
        e.Parameters = std::move(parameters);
        e.Prefix = prefix;
        return Encode(e);
    };
    const std::string longText(40, 'q');
    const Bytes large =
        call({2, 3, 4},
             Value(Objects({Value(std::int32_t{1}), Value(longText), Value(CorvidVector3{1, 2, 3}),
                            Value(Objects({Value(true), Value("in")})), Value(2.5f)})),
             7);
    const Bytes smaller = call({0}, Value(Objects({Value("x"), Value(std::int64_t{5})})), 0);
    const Bytes none = call({}, Value(), 3);
    const Bytes reshaped =
        call({0}, Value(Objects({Value(CorvidVector3{4, 5, 6}), Value(std::int32_t{9})})), 0);
    Bytes cut = large;
    cut.resize(cut.size() - 6);

    struct Step
    {
        const Bytes* bytes;
        bool reads;
    };
    const Step steps[] = {{&large, true},    {&smaller, true}, {&none, true},   {&large, true},
                          {&reshaped, true}, {&cut, false},    {&smaller, true}};
    NetworkRpcEvent warm;
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        const Bytes& bytes = *steps[i].bytes;
        NetworkRpcEvent fresh;
        ASSERT_EQ(Decode(bytes, fresh), steps[i].reads) << i;
        ASSERT_EQ(Decode(bytes, warm), steps[i].reads) << i;
        if (steps[i].reads)
        {
            EXPECT_EQ(warm, fresh) << i;
            EXPECT_EQ(Encode(warm), bytes) << i;
        }
    }

    // A call no larger than the last keeps its storage.
    ASSERT_TRUE(Decode(large, warm));
    const Value* items = warm.Parameters.Get<ObjectArray>()->items.data();
    const std::int32_t* actors = warm.TargetActors.data();
    ASSERT_TRUE(Decode(smaller, warm));
    EXPECT_EQ(warm.Parameters.Get<ObjectArray>()->items.data(), items);
    EXPECT_EQ(warm.TargetActors.data(), actors);

    // Every cut of a body read after a whole one fails or reads a whole shorter body, never throws.
    for (std::size_t n = 0; n < large.size(); ++n)
    {
        ASSERT_TRUE(Decode(large, warm));
        MessageReader reader(std::span(large.data(), n));
        if (warm.Read(reader))
        {
            EXPECT_EQ(n, large.size() - 2) << "only the prefix is optional";
            EXPECT_EQ(warm.Prefix, 0);
        }
    }
}

TEST(RoomBodyBytes, CustomEventAndInstantiateOrder)
{
    CustomEvent e;
    e.senderActorNr = 1;
    e.EventCode = 0;
    e.EventContent = Value(std::int32_t{1});
    EXPECT_EQ(Encode(e), (Bytes{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0x69, 0, 0, 0, 1}));

    InstantiateEvent i;
    i.templateName = "P";
    i.rotation = {1, 2, 3, 4};
    const Bytes bytes = Encode(i);
    // sender, empty ids, group, "P", position 0 0 0, then rotation x y z w
    const std::size_t rotationAt = 4 + 4 + 1 + 4 + 2 + 12;
    EXPECT_EQ(Bytes(bytes.begin() + rotationAt, bytes.begin() + rotationAt + 16),
              (Bytes{0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x80, 0, 0}));
}

TEST(RoomBodyBytes, BackfillReaderKeepsTheWaitWhenSent)
{
    BackfillEvent back;
    ASSERT_TRUE(Decode(Encode(BackfillEvent{"k", 2, 30}), back));
    EXPECT_EQ(back.secondsToWait, 30);
    // A writer that sends only key and count still reads.
    MessageWriter w;
    w.Write("k");
    w.Write(std::int32_t{2});
    ASSERT_TRUE(Decode(Bytes(w.Bytes().begin(), w.Bytes().end()), back));
    EXPECT_EQ(back.playerCount, 2);
    EXPECT_EQ(back.secondsToWait, 0);
}

TEST(RoomBodyHostile, HugeCountsFailWithoutAllocating)
{
    // Target-actor count of 2^31-1 with four bytes behind it.
    const Bytes rpc = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    NetworkRpcEvent e;
    EXPECT_FALSE(Decode(rpc, e));
    // Negative string length.
    const Bytes close = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFE};
    CloseConnectionEvent c;
    EXPECT_FALSE(Decode(close, c));
    // A typed-bytes length past the end of the body.
    const Bytes custom = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0x69};
    CustomEvent ce;
    EXPECT_FALSE(Decode(custom, ce));
}

TEST(RoomBodyHostile, ParametersMustBeAnObjectArray)
{
    NetworkRpcEvent e;
    e.Parameters = Value(std::int32_t{5});
    NetworkRpcEvent back;
    EXPECT_FALSE(Decode(Encode(e), back));
    e.Parameters = Value();
    ASSERT_TRUE(Decode(Encode(e), back));
    EXPECT_TRUE(back.Parameters.IsNull());
}

// Dictionary bodies built by hand, to hold entries a well-behaved writer never makes.
Bytes DictionaryBody(std::vector<ValuePair> entries)
{
    Dictionary d;
    d.type.codes[0] = TypedValueProtocol::GpType::Byte;
    d.entries = std::move(entries);
    std::vector<std::uint8_t> graph;
    EXPECT_TRUE(NetSupport::FromDictionaryToByteArray(Value(std::move(d)), graph));
    MessageWriter w;
    w.Write(graph);
    return Bytes(w.Bytes().begin(), w.Bytes().end());
}

TEST(DictionaryBodies, WrongTypesAndMissingEntriesFail)
{
    Value emptyProps;
    ASSERT_TRUE(NetSupport::ToDictionary(Value(Table{}), emptyProps));
    struct Case
    {
        const char* name;
        std::vector<ValuePair> entries;
        std::function<bool(const Bytes&)> decode;
    };
    const auto enter = [](const Bytes& b)
    {
        EnterRoomRequest r;
        return Decode(b, r);
    };
    const auto answer = [](const Bytes& b)
    {
        JoinAnswer a;
        return Decode(b, a);
    };
    const auto props = [](const Bytes& b)
    {
        SetPropertiesRequest r;
        return Decode(b, r);
    };
    const Case cases[] = {
        {"join mode as int", {{Value(std::uint8_t{215}), Value(std::int32_t{0})}}, enter},
        {"room name as int", {{Value(std::uint8_t{255}), Value(std::int32_t{0})}}, enter},
        {"room options as a string", {{Value(std::uint8_t{248}), Value("x")}}, enter},
        {"answer without actor number",
         {{Value(std::uint8_t{255}), Value("r")},
          {Value(std::uint8_t{203}), Value(std::int32_t{1})},
          {Value(std::uint8_t{226}), Value(std::uint16_t{1})},
          {Value(std::uint8_t{225}), Value("u")},
          {Value(std::uint8_t{252}), Value(std::vector<std::int32_t>{1})},
          {Value(std::uint8_t{248}), emptyProps}},
         answer},
        {"properties missing", {{Value(std::uint8_t{253}), Value(std::int32_t{2})}}, props},
        {"target actor as string",
         {{Value(std::uint8_t{251}), emptyProps}, {Value(std::uint8_t{253}), Value("2")}},
         props},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(c.decode(DictionaryBody(c.entries))) << c.name;
    }
    // Absent optional entries are fine: the server answers them itself.
    EnterRoomRequest r;
    ASSERT_TRUE(Decode(DictionaryBody({}), r));
    EXPECT_FALSE(r.roomName.has_value());
    EXPECT_FALSE(r.joinMode.has_value());
}

TEST(DictionaryBodies, SetPropertiesTargetsAndConversion)
{
    SetPropertiesRequest room;
    room.properties = MakeTable({{Value(std::uint8_t{253}), Value(false)}});
    SetPropertiesRequest back;
    ASSERT_TRUE(Decode(Encode(room), back));
    EXPECT_FALSE(back.IsForActor());
    EXPECT_FALSE(back.actorNr.has_value());

    room.actorNr = -1;
    ASSERT_TRUE(Decode(Encode(room), back));
    EXPECT_FALSE(back.IsForActor());

    // A string-keyed integer array travels as its own graph and comes back as the array; an empty
    // expected table is not sent.
    SetPropertiesRequest actor;
    actor.actorNr = 4;
    actor.properties = MakeTable({{Value("ids"), Value(std::vector<std::int32_t>{1, 2})}});
    actor.expectedValues = Table{};
    ASSERT_TRUE(Decode(Encode(actor), back));
    EXPECT_TRUE(back.IsForActor());
    EXPECT_EQ(back.properties, actor.properties);
    EXPECT_FALSE(back.expectedValues.has_value());
}

TEST(DictionaryBodies, JoinAnswerOptionalEntries)
{
    JoinAnswer a;
    a.roomName = "r";
    a.userId = "u";
    a.actorList = {1};
    JoinAnswer back;
    ASSERT_TRUE(Decode(Encode(a), back));
    EXPECT_TRUE(back.actorProperties.empty());
    EXPECT_FALSE(back.externalIp.has_value());

    a.externalIp = "0.0.0.0";
    a.externalPort = 0;
    ASSERT_TRUE(Decode(Encode(a), back));
    EXPECT_EQ(back.externalIp, "0.0.0.0");
    EXPECT_EQ(back.externalPort, 0);
}

TEST(OperationCode, NamesFollowDeclarationOrder)
{
    EXPECT_EQ(OperationCode::operationNames().at(31), "PropertiesChanged");
    EXPECT_EQ(OperationCode::Name(OperationCode::SendSerialize), "SendSerialize");
    EXPECT_EQ(OperationCode::Name(77), "");
    EXPECT_EQ(OperationCode::NameOrNumber(77), "77");
    EXPECT_EQ(OperationCode::NameOrNumber(10), "JoinRoom");
    EXPECT_EQ(OperationCode::operationNames().size(), 28u);
}

} // namespace
} // namespace Corvid::Network
