/*
 * Checks how a save group picks points and what a crossing sets off. The picking tests repeat over
 * twelve seeds, because the result must hold whichever points the random draws hit. The crossing
 * test calls OnTriggerEnter directly, first as a client and then as the server.
 */
#include "player/respawn/SavePointGroup.h"

#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/respawn/RespawnTestSupport.h"
#include "player/roster/PlayerBasicInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

class SavePointGroupTest : public RespawnTest
{
protected:
    void SetUp() override
    {
        RespawnTest::SetUp();
        Floor(0.0f);
    }
    // Turns seconds into whole physics steps; adding 0.5 rounds to the nearest step instead of
    // cutting off.
    static void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
    static bool Available(SavePointGroup* group, int32_t id) { return group->GetSavePoint(id)->isAvailable; }
};

TEST_F(SavePointGroupTest, APickedPointIsReservedForTwoSecondsAndSkippedMeanwhile)
{
    SavePointGroup* group = Group({0.0f, kStandHeight, 0.0f}, 1, {{-4.0f, 0, 0}, {4.0f, 0, 0}});
    Steps(1);
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE(seed);
        Engine::Random::SetSeed(seed);
        // Two characters reset onto the group at once land on different points.
        const int32_t a = group->GetRandomAvailablePoint();
        const int32_t b = group->GetRandomAvailablePoint();
        // Say a is 0 and only that point is taken. Drawing 1 returns it; drawing 0 ends the search
        // only if the first draw was 1, which is then the answer. Otherwise it draws again, so b
        // cannot be 0.
        EXPECT_NE(a, b);
        // Stops just short of the two-second reservation; the 0.14 s further down carries the time
        // to 2.04 s.
        Seconds(1.9f);
        EXPECT_FALSE(Available(group, a));
        // The stop rule hands out the first draw, free or not, without a reservation.
        const int32_t c = group->GetRandomAvailablePoint();
        EXPECT_TRUE(c == 0 || c == 1);
        Seconds(0.14f);
        EXPECT_TRUE(Available(group, 0) && Available(group, 1)) << "available again 2 s after the pick";
    }
}

TEST_F(SavePointGroupTest, APointWithACharacterBelowIsSkippedAndAFullGroupStillAnswers)
{
    // The points hang at y = 2, so the sphere swept down from point 0 meets the character standing
    // at x = -3.
    SavePointGroup* group = Group({0.0f, 2.0f, 0.0f}, 1, {{-3.0f, 0, 0}, {3.0f, 0, 0}});
    auto standing = MakeCharacter({-3.0f, kStandHeight, 0.0f});
    Steps(1);
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        Engine::Random::SetSeed(seed);
        EXPECT_EQ(group->GetRandomAvailablePoint(), 1) << "seed " << seed;
        // No step runs inside this loop, so the reservation timer cannot free the point; it is
        // done by hand for the next seed.
        group->GetSavePoint(1)->isAvailable = true;
    }
    // Now both points are taken, point 0 by the character below it and point 1 by its flag, so the
    // search has to end through the stop rule.
    group->GetSavePoint(1)->isAvailable = false;
    const int32_t fallback = group->GetRandomAvailablePoint();
    EXPECT_TRUE(fallback == 0 || fallback == 1) << "a character still comes back";
    EXPECT_TRUE(Available(group, 0)) << "the fallback is not reserved";
}

TEST_F(SavePointGroupTest, RoundRobinAndAnEmptyGroup)
{
    SavePointGroup* group = Group({0.0f, 2.0f, 0.0f}, 1, {{-3.0f, 0, 0}, {0, 0, 0}, {3.0f, 0, 0}});
    SavePointGroup* empty = Group({20.0f, 2.0f, 0.0f}, 2, {});
    Steps(1);
    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(group->GetNextPointId());
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(empty->GetRandomAvailablePoint(), -1);
    EXPECT_EQ(empty->GetNextPointId(), -1);
    // Child 0 does not exist in an empty group, so the range check gives null.
    EXPECT_EQ(empty->GetSavePoint(0), nullptr);
}

TEST_F(SavePointGroupTest, ThePhonesOwnHumanRaisesTheFlagsOnceAndPlayIsLoggedForHumansOnly)
{
    As(RuntimeType::client);
    SavePointGroup* group = Group({0.0f, 1.0f, 0.0f}, 3, {{0, 0, 0}});
    Engine::Collider& volume = *group->GetSceneObject()->GetComponent<Engine::Collider>();
    // Filled by the helper for each character; this test does not read it.
    PlayerResetBehaviour* reset = nullptr;
    auto other = NetworkCharacter({20.0f, kStandHeight, 0.0f}, &reset, false);
    other->object->AddComponent<Player>();
    auto mine = NetworkCharacter({30.0f, kStandHeight, 0.0f}, &reset, true);
    mine->object->AddComponent<Player>();
    Steps(1);

    // Both characters are humans on a client and differ in who controls them, so authority is what
    // decides here.
    group->OnTriggerEnter(*other->object->GetComponent<Engine::Collider>());
    EXPECT_FALSE(group->flagTriggered) << "another phone's character";
    group->OnTriggerEnter(*mine->object->GetComponent<Engine::Collider>());
    EXPECT_TRUE(group->flagTriggered);
    // A second crossing returns early on flagTriggered, so sound 22, the victory stage sound, is
    // still counted once.
    group->OnTriggerEnter(*mine->object->GetComponent<Engine::Collider>());
    EXPECT_EQ(std::count(presentation.sounds.begin(), presentation.sounds.end(), "22"), 1);
    (void)volume;

    // The server logs humans with a profile during play; bots are not logged.
    As(RuntimeType::server);
    // A new group is needed: the first has its flags up and would return before it reaches the
    // log.
    SavePointGroup* serverGroup = Group({0.0f, 1.0f, 20.0f}, 4, {{0, 0, 0}});
    auto human = NetworkCharacter({40.0f, kStandHeight, 0.0f}, &reset, false);
    PlayerBase* humanCharacter = human->object->AddComponent<PlayerBase>();
    auto bot = NetworkCharacter({50.0f, kStandHeight, 0.0f}, &reset, false, CharacterKind::Bot);
    PlayerBase* botCharacter = bot->object->AddComponent<PlayerBase>();
    Steps(1);
    // Both characters get a profile, since a record without one is skipped. The bot's silence
    // below is then due to its being a bot.
    for (PlayerBase* character : {humanCharacter, botCharacter})
        character->PlayerWrap()->UpdateUserPlayerInfo(std::make_shared<PlayerBasicInfo>(), nullptr);
    level.state = GameState::Counting;
    serverGroup->OnTriggerEnter(*human->object->GetComponent<Engine::Collider>());
    EXPECT_TRUE(eventLog.records.empty()) << "only during play";
    level.state = GameState::Gaming;
    serverGroup->OnTriggerEnter(*bot->object->GetComponent<Engine::Collider>());
    serverGroup->OnTriggerEnter(*human->object->GetComponent<Engine::Collider>());
    // The bot crossed first and left nothing; the one record is the human's and carries the
    // group's index, 4.
    EXPECT_EQ(eventLog.records, (std::vector<std::string>{"savepoint 4"}));
}

} // namespace
} // namespace Wobbly::Testing
