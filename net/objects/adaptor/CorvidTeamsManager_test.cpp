// Teams through the "_pt" player property: the requests each operation sends and what the manager
// makes of the room's property updates.
#include "net/objects/adaptor/CorvidTeamsManager.h"

#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/scene/SceneObject.h"
#include "net/room/facade/FakeCorvidNetwork.h"
#include "net/room/model/Room.h"
#include "net/room/model/RoomModelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvid::Network
{
namespace
{

constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kRed = 2;

Utilities::Hashtable TeamChange(std::optional<Value> value)
{
    Utilities::Hashtable table;
    if (value)
        table.Set(Value(CorvidTeamsManager::TeamPlayerProp), *value);
    else
        table.Set(Value("other"), Value(1));
    return table;
}

class TeamsTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        room.NetworkingClient = &client;
        me = std::make_shared<Player>("me", 1, true);
        mate = std::make_shared<Player>("mate", 2, false);
        room.StorePlayer(me);
        room.StorePlayer(mate);
        facade.localPlayer = me.get();
        facade.networkingClient = &client;
        manager = Engine::SceneObject::Create("Teams")->AddComponent<CorvidTeamsManager>();
        ASSERT_EQ(CorvidTeamsManager::Instance(), manager);
        joined = CorvidTeamsManager::PlayerJoinedTeam.Add(
            [this](Player* p, const CorvidTeam& t)
            { events.push_back("joined " + p->NickName() + " " + t.Name); });
        left = CorvidTeamsManager::PlayerLeftTeam.Add(
            [this](Player* p, const CorvidTeam& t)
            { events.push_back("left " + p->NickName() + " " + t.Name); });
    }
    void TearDown() override
    {
        CorvidTeamsManager::PlayerJoinedTeam.Remove(joined);
        CorvidTeamsManager::PlayerLeftTeam.Remove(left);
        EngineTest::TearDown();
    }

    // The room's update of a player's properties, as every peer receives it.
    void Update(Player& player, const Utilities::Hashtable& changed)
    {
        player.InternalCacheProperties(&changed);
        manager->OnPlayerPropertiesUpdate(&player, changed);
    }
    void InTeam(Player& player, std::uint8_t code) { Update(player, TeamChange(Value(code))); }
    int Members(std::uint8_t code)
    {
        std::vector<Player*> members;
        manager->TryGetTeamMembers(code, members);
        return static_cast<int>(members.size());
    }

    FakeCorvidNetwork facade;
    RecordingRoomClient client;
    Room room{"WobblyRoom", nullptr};
    std::shared_ptr<Player> me;
    std::shared_ptr<Player> mate;
    CorvidTeamsManager* manager = nullptr;
    std::vector<std::string> events;
    int joined = 0;
    int left = 0;
    Engine::LogCapture log;
};

struct RequestCase
{
    const char* name;
    std::optional<std::uint8_t> startIn;
    std::function<bool(Player&)> operation;
    bool result;
    std::optional<Value> sent;     // the "_pt" value sent; none: nothing sent
    std::optional<Value> expected; // the expected "_pt" sent with it
    const char* warning;           // a warning that must be logged, or null
};

TEST_F(TeamsTest, EachOperationSendsTheTeamPropertyWithTheExpectedCurrentCode)
{
    const RequestCase cases[] = {
        {"join Red without a team", std::nullopt,
         [](Player& p) { return CorvidTeamExtensions::JoinTeam(p, "Red"); }, true, Value(kRed), std::nullopt,
         nullptr},
        {"join again", kRed, [](Player& p) { return CorvidTeamExtensions::JoinTeam(p, kBlue); }, false,
         std::nullopt, std::nullopt, "already joined to a team"},
        {"switch Blue to Red", kBlue, [](Player& p) { return CorvidTeamExtensions::SwitchTeam(p, "Red"); },
         true, Value(kRed), Value(kBlue), nullptr},
        {"switch to the own team", kRed, [](Player& p) { return CorvidTeamExtensions::SwitchTeam(p, kRed); },
         false, std::nullopt, std::nullopt, "already joined to the same team"},
        {"switch without a team", std::nullopt,
         [](Player& p) { return CorvidTeamExtensions::SwitchTeam(p, kRed); }, false, std::nullopt,
         std::nullopt, "was not joined to any team, call JoinTeam"},
        {"leave", kBlue, [](Player& p) { return CorvidTeamExtensions::LeaveCurrentTeam(p); }, true, Value(),
         Value(kBlue), nullptr},
        {"leave without a team", std::nullopt,
         [](Player& p) { return CorvidTeamExtensions::LeaveCurrentTeam(p); }, false, std::nullopt,
         std::nullopt, "LeaveCurrentTeam failed"},
        {"join an unknown team", std::nullopt,
         [](Player& p) { return CorvidTeamExtensions::JoinTeam(p, "Green"); }, false, std::nullopt,
         std::nullopt, nullptr},
    };
    for (const RequestCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Update(*me, TeamChange(c.startIn ? Value(*c.startIn) : Value()));
        client.sent.clear();
        log.Clear();
        EXPECT_EQ(c.operation(*me), c.result);
        if (!c.sent)
        {
            EXPECT_TRUE(client.sent.empty());
        }
        else
        {
            ASSERT_EQ(client.sent.size(), 1u);
            EXPECT_EQ(client.sent[0].actorNr, 1);
            const Value* value = client.sent[0].properties.Find(Value(CorvidTeamsManager::TeamPlayerProp));
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(*value, *c.sent);
            EXPECT_EQ(client.sent[0].hasExpected, c.expected.has_value());
            if (c.expected)
            {
                const Value* expected =
                    client.sent[0].expected.Find(Value(CorvidTeamsManager::TeamPlayerProp));
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(*expected, *c.expected);
            }
        }
        if (c.warning)
        {
            EXPECT_TRUE(log.Contains(c.warning));
        }
    }
}

TEST_F(TeamsTest, UpdatesMoveThePlayerBetweenTheSetsLeftBeforeJoined)
{
    InTeam(*me, kBlue);
    EXPECT_EQ(events, (std::vector<std::string>{"joined me Blue"}));
    events.clear();
    InTeam(*me, kRed);
    EXPECT_EQ(events, (std::vector<std::string>{"left me Blue", "joined me Red"}));
    EXPECT_EQ(Members(kBlue), 0);
    EXPECT_EQ(Members(kRed), 1);

    events.clear();
    Update(*me, TeamChange(std::nullopt));
    EXPECT_TRUE(events.empty()) << "an update without the team property changes nothing";
    EXPECT_EQ(Members(kRed), 1);

    std::vector<Player*> mates{mate.get()};
    EXPECT_TRUE(manager->TryGetTeamMatesOfPlayer(me.get(), mates));
    EXPECT_TRUE(mates.empty()) << "the only member has no team mates";
    InTeam(*mate, kRed);
    EXPECT_TRUE(CorvidTeamExtensions::TryGetTeamMates(*me, mates));
    EXPECT_EQ(mates, std::vector<Player*>{mate.get()});

    events.clear();
    Update(*me, TeamChange(Value()));
    EXPECT_EQ(events, (std::vector<std::string>{"left me Red"}));
    EXPECT_FALSE(manager->TryGetTeamMatesOfPlayer(me.get(), mates));
}

TEST_F(TeamsTest, AnUnknownCodeCountsAsNoTeamAndAWronglyTypedOneIsIgnored)
{
    InTeam(*me, kBlue);
    events.clear();
    InTeam(*me, 9);
    EXPECT_EQ(events, (std::vector<std::string>{"left me Blue"}));
    EXPECT_EQ(Members(kBlue), 0);
    EXPECT_EQ(CorvidTeamExtensions::GetCorvidTeam(*me), std::nullopt);
    EXPECT_TRUE(log.Contains("unknown team code 9"));

    InTeam(*me, kRed);
    events.clear();
    Update(*me, TeamChange(Value(std::int32_t{1})));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Members(kRed), 1);
    EXPECT_TRUE(log.Contains("should have of type byte"));
}

TEST_F(TeamsTest, JoiningARoomFillsTheSetsAndPlayersLeavingAreTakenOut)
{
    Utilities::Hashtable red = TeamChange(Value(kRed));
    mate->InternalCacheProperties(&red);
    manager->RefillTeams(&room);
    EXPECT_EQ(Members(kRed), 1);
    manager->OnPlayerLeftRoom(mate.get());
    EXPECT_EQ(Members(kRed), 0);
    auto newcomer = std::make_shared<Player>("new", 3, false);
    newcomer->InternalCacheProperties(&red);
    room.StorePlayer(newcomer);
    manager->OnPlayerEnteredRoom(newcomer.get());
    EXPECT_EQ(Members(kRed), 1);
    EXPECT_TRUE(events.empty()) << "entering and leaving raise no team event";
    manager->OnLeftRoom();
    EXPECT_EQ(Members(kRed), 0);
}

} // namespace
} // namespace Corvid::Network
