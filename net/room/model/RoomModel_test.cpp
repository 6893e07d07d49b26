#include <gtest/gtest.h>

#include "net/room/facade/FakeCorvidNetwork.h"
#include "net/room/model/CorvidStringUtilities.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "net/room/model/EnterRoomParams.h"
#include "net/room/model/Extensions.h"
#include "net/room/model/Room.h"
#include "net/room/model/RoomModelFixture.h"
#include "net/room/protocol/ActorProperties.h"
#include "net/room/protocol/GamePropertyKey.h"

namespace Corvid::Network
{
namespace
{

using Utilities::Extensions;
using Utilities::Hashtable;

Hashtable Props(std::vector<ValuePair> entries)
{
    Table t;
    t.entries = std::move(entries);
    return Hashtable(std::move(t));
}

template <class T> bool Cache(T& target, const Hashtable& properties)
{
    return target.InternalCacheProperties(&properties);
}

class RoomModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client.registry.AddCallbackTarget(&recorder);
        room.NetworkingClient = &client;
        local = std::make_shared<Player>("me", 1, true);
        room.StorePlayer(local);
        remote = std::make_shared<Player>("", 2, false);
        room.StorePlayer(remote);
        facade.localPlayer = local.get();
        facade.networkingClient = &client;
        client.sent.clear();
    }

    FakeCorvidNetwork facade;
    RecordingRoomClient client;
    InRoomRecorder recorder;
    Room room{"WobblyRoom", nullptr};
    std::shared_ptr<Player> local;
    std::shared_ptr<Player> remote;
};

TEST_F(RoomModel, CustomPropertySetToNullIsDeleted)
{
    ASSERT_TRUE(Cache(room, Props({{Value("a"), Value(1)}, {Value("b"), Value(2)}})));
    ASSERT_TRUE(Cache(room, Props({{Value("a"), Value()}})));
    EXPECT_FALSE(room.CustomProperties().ContainsKey(Value("a")));
    EXPECT_EQ(room.CustomProperties()[Value("b")], Value(2));

    ASSERT_TRUE(Cache(*remote, Props({{Value("team"), Value(1)}})));
    ASSERT_TRUE(Cache(*remote, Props({{Value("team"), Value()}})));
    EXPECT_TRUE(remote->CustomProperties().Empty());
}

TEST_F(RoomModel, RoomOptionKeysSetFieldsAndStayOutOfCustomProperties)
{
    ASSERT_TRUE(Cache(room, Props({{Value(GamePropertyKey::MaxPlayers), Value(std::uint8_t{60})},
                                   {Value(GamePropertyKey::IsOpen), Value(false)},
                                   {Value(GamePropertyKey::PlayerTtl), Value(5000)},
                                   {Value(GamePropertyKey::CleanupCacheOnLeave), Value(false)}})));
    EXPECT_EQ(room.MaxPlayers(), 60);
    EXPECT_FALSE(room.IsOpen());
    EXPECT_EQ(room.PlayerTtl(), 5000);
    EXPECT_FALSE(room.AutoCleanUp());
    EXPECT_TRUE(room.CustomProperties().Empty());
    // Another type under an option key is a failure.
    EXPECT_FALSE(Cache(room, Props({{Value(GamePropertyKey::MaxPlayers), Value(60)}})));
}

TEST_F(RoomModel, RemovedFromListStopsTheReading)
{
    ASSERT_TRUE(Cache(room, Props({{Value(GamePropertyKey::Removed), Value(true)},
                                   {Value(GamePropertyKey::IsOpen), Value(false)},
                                   {Value("x"), Value(1)}})));
    EXPECT_TRUE(room.RemovedFromList());
    EXPECT_TRUE(room.IsOpen());
    EXPECT_TRUE(room.CustomProperties().Empty());
}

TEST_F(RoomModel, MasterSwitchFromZeroRaisesNothingALaterChangeDoes)
{
    ASSERT_TRUE(Cache(room, Props({{Value(GamePropertyKey::MasterClientId), Value(1)}})));
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_TRUE(Cache(room, Props({{Value(GamePropertyKey::MasterClientId), Value(1)}})));
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_TRUE(Cache(room, Props({{Value(GamePropertyKey::MasterClientId), Value(2)}})));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"master 2"});
    EXPECT_TRUE(remote->IsMasterClient());
}

TEST_F(RoomModel, LocalNickNameWinsRemoteFollowsTheServer)
{
    ASSERT_TRUE(Cache(*local, Props({{Value(ActorProperties::PlayerName), Value("server")}})));
    EXPECT_EQ(local->NickName(), "me");
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].actorNr, 1);
    EXPECT_EQ(client.sent[0].properties[ActorProperties::PlayerName], Value("me"));
    EXPECT_FALSE(client.sent[0].hasExpected);

    client.sent.clear();
    ASSERT_TRUE(Cache(*local, Props({{Value(ActorProperties::PlayerName), Value("me")}})));
    EXPECT_TRUE(client.sent.empty());

    ASSERT_TRUE(Cache(*remote, Props({{Value(ActorProperties::PlayerName), Value("bob")},
                                      {Value(ActorProperties::UserId), Value("42")},
                                      {Value(ActorProperties::IsInactive), Value(true)},
                                      {Value(ActorProperties::PunchInfo), Value("{}")}})));
    EXPECT_EQ(remote->NickName(), "bob");
    EXPECT_EQ(remote->UserId(), "42");
    EXPECT_TRUE(remote->IsInactive());
    EXPECT_EQ(remote->PunchInfo(), "{}");
    EXPECT_TRUE(client.sent.empty());
    EXPECT_TRUE(remote->CustomProperties().Empty());
}

TEST_F(RoomModel, GetPlayerFindsTheMasterOnlyWhenAsked)
{
    room.SetMasterClientIdLocal(2);
    EXPECT_EQ(room.GetPlayer(0, true), remote.get());
    EXPECT_EQ(room.GetPlayer(0), nullptr);
    EXPECT_EQ(room.PlayerCount(), 2);
    EXPECT_EQ(local->Get(2), remote.get());
}

TEST_F(RoomModel, SetMasterClientIsACompareAndSetAndWaitsForTheServer)
{
    room.SetMasterClientIdLocal(1);
    ASSERT_TRUE(room.SetMasterClient(*remote));
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].properties[GamePropertyKey::MasterClientId], Value(2));
    ASSERT_TRUE(client.sent[0].hasExpected);
    EXPECT_EQ(client.sent[0].expected[GamePropertyKey::MasterClientId], Value(1));
    EXPECT_EQ(room.MasterClientId(), 1);
}

TEST_F(RoomModel, OptionSettersSendOnChangeAndStoreAtOnce)
{
    room.SetIsOpen(true); // unchanged: nothing sent
    room.SetIsOpen(false);
    room.SetMaxPlayers(8);
    room.SetPlayerTtl(1000);
    ASSERT_EQ(client.sent.size(), 3u);
    EXPECT_EQ(client.sent[0].properties[GamePropertyKey::IsOpen], Value(false));
    EXPECT_EQ(client.sent[1].properties[GamePropertyKey::MaxPlayers], Value(std::uint8_t{8}));
    EXPECT_EQ(client.sent[2].properties[GamePropertyKey::PlayerTtl], Value(1000));
    EXPECT_FALSE(room.IsOpen());

    Room offline("offline room", nullptr, true);
    offline.NetworkingClient = &client;
    client.sent.clear();
    offline.SetIsVisible(false);
    offline.SetPlayerTtl(5);
    EXPECT_TRUE(client.sent.empty());
    EXPECT_FALSE(offline.IsVisible());
}

TEST_F(RoomModel, SetCustomPropertiesKeepsStringKeys)
{
    EXPECT_FALSE(room.SetCustomProperties(Hashtable()));
    ASSERT_TRUE(
        room.SetCustomProperties(Props({{Value("a"), Value(1)}, {Value(std::uint8_t{253}), Value(false)}})));
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].properties.Count(), 1u);
    EXPECT_TRUE(room.CustomProperties().Empty()); // applied only when the server forwards it back

    facade.offlineMode = true;
    client.sent.clear();
    client.sendResult = false;
    EXPECT_FALSE(room.SetCustomProperties(Props({{Value("a"), Value(1)}})));
    EXPECT_EQ(room.CustomProperties()[Value("a")], Value(1));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"room (String)a=(Int32)1"});
}

TEST_F(RoomModel, PlayerSetCustomPropertiesByState)
{
    // In a room: sent for the player's actor, expected values reduced to string keys.
    const Hashtable expected = Props({{Value("t"), Value(0)}, {Value(std::uint8_t{1}), Value(2)}});
    ASSERT_TRUE(remote->SetCustomProperties(Props({{Value("t"), Value(1)}}), &expected));
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].actorNr, 2);
    EXPECT_EQ(client.sent[0].expected.Count(), 1u);

    // Offline: applied, announced for the facade's local player.
    facade.offlineMode = true;
    ASSERT_TRUE(remote->SetCustomProperties(Props({{Value("t"), Value(3)}})));
    EXPECT_EQ(remote->CustomProperties()[Value("t")], Value(3));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"player 1 (String)t=(Int32)3"});

    // Neither: only the local player, only without expected values, keeps them for the next join.
    facade.offlineMode = false;
    Player alone("", -1, true);
    EXPECT_TRUE(alone.SetCustomProperties(Props({{Value("k"), Value(1)}, {Value("gone"), Value()}})));
    EXPECT_EQ(alone.CustomProperties().Count(), 1u);
    const Hashtable withExpected = Props({{Value("k"), Value(1)}});
    EXPECT_FALSE(alone.SetCustomProperties(Props({{Value("k"), Value(2)}}), &withExpected));
    Player other("", 5, false);
    EXPECT_FALSE(other.SetCustomProperties(Props({{Value("k"), Value(1)}})));
}

TEST_F(RoomModel, ChangeLocalIdMovesThePlayerInItsRoom)
{
    local->ChangeLocalID(7);
    EXPECT_EQ(room.GetPlayer(1), nullptr);
    EXPECT_EQ(room.GetPlayer(7), local.get());
    EXPECT_EQ(local->RoomReference, &room);
    remote->ChangeLocalID(9); // not local: unchanged
    EXPECT_EQ(remote->ActorNumber(), 2);
}

TEST_F(RoomModel, LeaveNoticeRemovesOrMarksAndSwitchesMasterFirst)
{
    room.SetMasterClientIdLocal(2);
    auto outcome = room.ApplyLeaveNotice(LeaveNotice{2, true, 1, false, DisconnectCause::ClientTimeout});
    EXPECT_TRUE(outcome.knownPlayer);
    EXPECT_TRUE(outcome.destroyPlayerObjects);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"master 1", "left 2"}));
    EXPECT_EQ(room.GetPlayer(2), nullptr);
    EXPECT_EQ(remote->RoomReference, nullptr);
    EXPECT_EQ(remote->LeaveReason, static_cast<std::uint8_t>(DisconnectCause::ClientTimeout));
    EXPECT_EQ(room.MasterClientId(), 1);

    auto third = std::make_shared<Player>("", 3, false);
    room.StorePlayer(third);
    recorder.events.clear();
    outcome = room.ApplyLeaveNotice(LeaveNotice{3, false, 1, true, DisconnectCause::None});
    EXPECT_FALSE(outcome.destroyPlayerObjects);
    EXPECT_EQ(room.GetPlayer(3), third.get());
    EXPECT_TRUE(third->IsInactive());
    EXPECT_EQ(recorder.events, std::vector<std::string>{"left 3"});
}

TEST_F(RoomModel, LeaveNoticeForUnknownActorAppliesOnlyTheMasterSwitch)
{
    LogCatcher log;
    room.SetMasterClientIdLocal(9);
    const auto outcome =
        room.ApplyLeaveNotice(LeaveNotice{9, true, 2, false, DisconnectCause::DisconnectByClientLogic});
    EXPECT_FALSE(outcome.knownPlayer);
    EXPECT_EQ(room.MasterClientId(), 2);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"master 2"});
    EXPECT_TRUE(log.Contains("actorNr:9", Engine::LogKind::Warning));
    EXPECT_EQ(room.PlayerCount(), 2);
}

TEST_F(RoomModel, SpectatorFlagIsSentForTheLocalPlayerOnly)
{
    EXPECT_FALSE(local->IsSpectator());
    local->SetIsSpectator(true);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].properties[Value("IsSpectator")], Value(true));
    remote->SetIsSpectator(true);
    EXPECT_EQ(client.sent.size(), 1u);
    ASSERT_TRUE(Cache(*local, Props({{Value("IsSpectator"), Value(true)}})));
    EXPECT_TRUE(local->IsSpectator());
    local->SetIsSpectator(true);
    EXPECT_EQ(client.sent.size(), 1u);
}

TEST_F(RoomModel, PunchInfoOnlyForTheConnectedLocalPlayer)
{
    LogCatcher log;
    EXPECT_FALSE(remote->SetPunchInfo("{}"));
    EXPECT_TRUE(log.Contains("Could not set punch info for other players", Engine::LogKind::Warning));
    ASSERT_TRUE(local->SetPunchInfo("{\"a\":1}"));
    EXPECT_TRUE(log.Contains("Publishing self punch info {\"a\":1}", Engine::LogKind::Log));
    EXPECT_EQ(client.sent.back().properties[ActorProperties::PunchInfo], Value("{\"a\":1}"));
    Player alone("", -1, true);
    facade.localPlayer = &alone;
    EXPECT_FALSE(alone.SetPunchInfo("{}"));
    EXPECT_TRUE(log.Contains("Could not set punch info when not connected", Engine::LogKind::Warning));
}

TEST(Hashtable, MissingKeysReadNullAndAddRefusesDuplicates)
{
    Hashtable t;
    EXPECT_TRUE(t[std::uint8_t{5}].IsNull());
    EXPECT_TRUE(t.Add(5, Value(1)));
    EXPECT_FALSE(t.Add(5, Value(2)));
    EXPECT_EQ(t[std::uint8_t{5}], Value(1));
    // A byte key and an int key of the same number are different keys.
    EXPECT_TRUE(t[Value(5)].IsNull());
    t.Set(Value("n"), Value());
    EXPECT_EQ(t.ToString(), "(Byte)5=(Int32)1, n=");
    EXPECT_EQ(Extensions::ToStringFull(nullptr), "");
    EXPECT_TRUE(t.Remove(5));
    EXPECT_FALSE(t.ContainsKey(5));
}

TEST(Extensions, MergeAndStrip)
{
    Hashtable target = Props({{Value("a"), Value(1)}, {Value(std::uint8_t{1}), Value(1)}});
    const Hashtable addition =
        Props({{Value("a"), Value(2)}, {Value(std::uint8_t{2}), Value(2)}, {Value("b"), Value()}});
    Hashtable merged = target.Clone();
    Extensions::Merge(merged, &addition);
    EXPECT_EQ(merged.Count(), 4u);
    Extensions::Merge(merged, &merged);
    EXPECT_EQ(merged.Count(), 4u);
    Extensions::MergeStringKeys(target, &addition);
    EXPECT_EQ(target[Value("a")], Value(2));
    EXPECT_FALSE(target.ContainsKey(2));
    Extensions::StripKeysWithNullValues(target);
    EXPECT_FALSE(target.ContainsKey(Value("b")));
    EXPECT_EQ(Extensions::StripToStringKeys(&addition).Count(), 2u);
    EXPECT_TRUE(Extensions::StripToStringKeys(nullptr).Empty());
    const std::vector<std::int32_t> ids{1, 2};
    EXPECT_TRUE(Extensions::Contains(&ids, 2));
    EXPECT_FALSE(Extensions::Contains(nullptr, 2));
    const Value items[] = {Value(1), Value(), Value("x")};
    EXPECT_EQ(Extensions::ToStringFull(items), "1, null, x");
    EXPECT_EQ(Extensions::GetStableHashCode("a"), 810);
    EXPECT_EQ(Extensions::GetStableHashCode(""), 23);
}

TEST(EnterRoomParams, StripsInvalidCharactersWithTheLoggedMessage)
{
    LogCatcher log;
    EnterRoomParams p;
    p.SetRoomName("WobblyRoom");
    EXPECT_EQ(p.RoomName(), "WobblyRoom");
    EXPECT_TRUE(log.lines.empty());
    p.SetRoomName("Wobbly Room");
    EXPECT_EQ(p.RoomName(), "WobblyRoom");
    EXPECT_TRUE(log.Contains(
        "There is invalid character in the RoomName: Wobbly Room (could be invisible character). "
        "Automatically stripping to WobblyRoom",
        Engine::LogKind::Error));
    p.SetUserId("u\xF0\x9F\x98\x80"
                "1"); // an emoji: two surrogate units
    EXPECT_EQ(p.UserId(), "u1");
    p.SetPassword("pa ss");
    EXPECT_EQ(p.Password(), "pass");
    EXPECT_TRUE(
        log.Contains("There is invalid character in the Password: xxxxx (could be invisible character). "
                     "Automatically stripping to xxxxx",
                     Engine::LogKind::Error));
    EXPECT_FALSE(log.Contains("pa ss", Engine::LogKind::Error));
}

TEST(CorvidStringUtilities, UnicodeCategoriesPerUnit)
{
    struct Case
    {
        char16_t unit;
        bool valid;
    };
    const Case cases[] = {
        {u'a', true},       {u'Z', true},       {u'0', true},      {u'_', true},
        {u'-', true},       {u'!', true},       {u'\u4E2D', true}, // CJK letter
        {u'\u00BD', true},                                         // other number: one half
        {u'\u2160', true},                                         // letter number: Roman one
        {u'+', false},      {u'$', false},      {u' ', false},     {u'\t', false},
        {u'\u00A0', false}, {u'\u200B', false}, // zero-width space (format)
        {u'\xD83D', false},                     // a surrogate unit
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CorvidStringUtilities::IsValid(c.unit), c.valid) << static_cast<int>(c.unit);
    }
    EXPECT_FALSE(CorvidStringUtilities::ContainsInvalidCharacter("WobblyRoom"));
    EXPECT_TRUE(CorvidStringUtilities::ContainsInvalidCharacter("a+b"));
    EXPECT_EQ(CorvidStringUtilities::StripInvalidChars("a+b $c"), "abc");
}

TEST(RoomOptions, GamePropertiesOfTheRequest)
{
    RoomOptions options;
    Hashtable table = options.ToGameProperties();
    EXPECT_EQ(table[GamePropertyKey::GameId], Value("!none"));
    EXPECT_FALSE(table.ContainsKey(GamePropertyKey::MaxPlayers));
    EXPECT_EQ(table[GamePropertyKey::PropsListedInLobby], Value(std::vector<std::string>{}));

    options.GameId = "wobbly";
    options.MaxPlayers = 60;
    options.CustomRoomProperties = Props({{Value("mode"), Value(3)}});
    table = options.ToGameProperties();
    EXPECT_EQ(table[GamePropertyKey::MaxPlayers], Value(std::uint8_t{60}));
    EXPECT_EQ(table[Value("mode")], Value(3));

    EnterRoomParams params;
    params.RoomOptions = options;
    const struct
    {
        std::int32_t ttl;
        bool sent;
    } ttls[] = {{0, false}, {-1, true}, {-2, false}, {5000, true}};
    for (const auto& c : ttls)
    {
        params.RoomOptions.PlayerTtl = c.ttl;
        EXPECT_EQ(params.ToRequest(std::nullopt).playerTtl.has_value(), c.sent) << c.ttl;
    }
    EXPECT_FALSE(params.ToRequest(std::nullopt).playerProperties.has_value());
    params.PlayerProperties = Props({{Value("playerMode"), Value("server")}});
    EXPECT_TRUE(params.ToRequest(std::nullopt).playerProperties.has_value());
}

TEST(TypedLobby, TextAndDefault)
{
    EXPECT_TRUE(TypedLobby::Default.IsDefault());
    EXPECT_EQ(TypedLobby("main", LobbyType::SqlLobby).ToString(), "lobby 'main'[SqlLobby]");
}

TEST(CorvidVectorConversion, KeepsComponentOrder)
{
    const CorvidQuaternion q = ToCorvidQuaternion(Engine::Quaternion(1, 2, 3, 4));
    EXPECT_EQ(q, (CorvidQuaternion{1, 2, 3, 4}));
    EXPECT_EQ(ToEngine(q).w, 4.0f);
    EXPECT_EQ(ToCorvidVector3(Engine::Vector3(1, 2, 3)), (CorvidVector3{1, 2, 3}));
    EXPECT_EQ(ToEngine(CorvidVector3{1, 2, 3}).z, 3.0f);
}

} // namespace
} // namespace Corvid::Network
