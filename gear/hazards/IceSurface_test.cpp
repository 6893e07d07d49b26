// Two adjacent ice surfaces: the self hooks of the simulating peer, the server's check of human players,
// the level's end and surfaces that go away with their level.
#include "gear/hazards/IceSurface.h"
#include "gear/hazards/StatusTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Loads one scene with two ice gears, whose trigger hooks the tests then drive by hand. LoadAs
// returns void because gtest's ASSERT macros need that, and it sets the role before the scene
// loads.
class IceSurfaceTest : public StatusGearTest
{
protected:
    void LoadAs(RuntimeType role)
    {
        As(role);
        Load("status_ice_surface");
        a = Gear<IceSurface>("IceSurfaceA");
        b = Gear<IceSurface>("IceSurfaceB");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    IceSurface* a = nullptr;
    IceSurface* b = nullptr;
};

TEST_F(IceSurfaceTest, ABotCrossingOntoTheNextSurfaceKeepsIceUntilItLeavesTheSecond)
{
    LoadAs(RuntimeType::server);
    GearCharacter bot = Walker("Bot", Who::Bot, {1.5f, 0.25f, 0.0f});
    a->TriggerEnter(*bot.collider);
    Steps(3);
    ASSERT_EQ(Status(bot), PlayerConfigStatus::Ice);
    EXPECT_FALSE(a->careStay);
    // B is entered before A is left, so the shared count goes 1, 2, 1 and does not touch zero,
    // where Normal would be requested.
    b->TriggerEnter(*bot.collider);
    a->TriggerExit(*bot.collider);
    // Checking after each single step catches a Normal that lasts a moment, which one check at the
    // end would miss.
    for (int step = 0; step < 10; ++step)
    {
        Steps(1);
        EXPECT_EQ(Status(bot), PlayerConfigStatus::Ice);
    }
    EXPECT_EQ(IceSurface::IceNumberOf(*bot.walker), 1);
    b->TriggerExit(*bot.collider);
    Steps(3);
    EXPECT_EQ(Status(bot), PlayerConfigStatus::Normal);
    // Leaving the last surface erases the entry; it is not kept with a count of 0.
    EXPECT_EQ(IceSurface::IceNumberEntries(), 0u);
}

TEST_F(IceSurfaceTest, TheServersCopyOfAPlayerOnBothSurfacesStaysOnIceUntilItLeavesBoth)
{
    LoadAs(RuntimeType::server);
    GearCharacter human = Walker("Human", Who::Command, {2.0f, 0.25f, 0.0f});
    a->TriggerEnter(*human.collider);
    b->TriggerEnter(*human.collider);
    Steps(3);
    ASSERT_EQ(Status(human), PlayerConfigStatus::Ice);
    // Ice together with a count of 0 shows that the status came from ServerCheckPlayers and not
    // from Enter.
    EXPECT_EQ(IceSurface::IceNumberOf(*human.walker), 0) << "the server keeps humans in its own tables";

    // A drops the player from its own table, then finds it in B's and requests nothing.
    a->TriggerExit(*human.collider);
    for (int step = 0; step < 10; ++step)
    {
        Steps(1);
        EXPECT_EQ(Status(human), PlayerConfigStatus::Ice) << "B still lists the player";
    }
    b->TriggerExit(*human.collider);
    Steps(3);
    EXPECT_EQ(Status(human), PlayerConfigStatus::Normal);
    EXPECT_FALSE(IceSurface::AnyServerTableLists(*human.walker));
}

TEST_F(IceSurfaceTest, ThePlayersOwnPhoneKeepsIceOnTheSecondSurface)
{
    LoadAs(RuntimeType::client);
    GearCharacter own = Walker("Own", Who::Own, {2.0f, 0.25f, 0.0f});
    a->TriggerEnter(*own.collider);
    b->TriggerEnter(*own.collider);
    a->TriggerExit(*own.collider);
    Steps(3);
    EXPECT_EQ(Status(own), PlayerConfigStatus::Ice);
    EXPECT_EQ(IceSurface::IceNumberOf(*own.walker), 1);
    // Another player's copy on this phone is not this phone's to set.
    GearCharacter remote = Walker("Remote", Who::Remote, {2.0f, 0.25f, 1.0f});
    a->TriggerEnter(*remote.collider);
    Steps(3);
    EXPECT_EQ(Status(remote), PlayerConfigStatus::Normal);
}

TEST_F(IceSurfaceTest, ACharacterEnteringWhileTheLevelEndsGetsNormal)
{
    LoadAs(RuntimeType::server);
    GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 0.25f, 0.0f});
    // Ice is set directly, without any surface, so the Normal expected below has to come from a
    // real change and not from a status that never moved.
    bot.walker->UpdatePlayerConfigStatus(PlayerConfigStatus::Ice);
    level.state = GameState::Ending;
    a->TriggerEnter(*bot.collider);
    Steps(3);
    EXPECT_EQ(Status(bot), PlayerConfigStatus::Normal);
}

TEST_F(IceSurfaceTest, ASurfaceThatGoesWithItsLevelUndoesItsEntriesAndDestroyedWalkersLeaveTheCount)
{
    LoadAs(RuntimeType::server);
    GearCharacter bot = Walker("Bot", Who::Bot, {1.5f, 0.25f, 0.0f});
    GearCharacter human = Walker("Human", Who::Command, {1.5f, 0.25f, 1.0f});
    a->TriggerEnter(*bot.collider);
    a->TriggerEnter(*human.collider);
    Steps(3);
    ASSERT_EQ(Status(bot), PlayerConfigStatus::Ice);
    ASSERT_EQ(Status(human), PlayerConfigStatus::Ice);
    // The test triggers no exit: OnDestroyed has to undo the bot through the shared count and the
    // human through the surface's own table.
    Engine::Object::DestroyImmediate(a->GetSceneObject());
    Steps(3);
    EXPECT_EQ(Status(bot), PlayerConfigStatus::Normal);
    EXPECT_EQ(Status(human), PlayerConfigStatus::Normal);
    EXPECT_EQ(IceSurface::IceNumberEntries(), 0u);

    GearCharacter other = Walker("Other", Who::Bot, {5.0f, 0.25f, 0.0f});
    b->TriggerEnter(*other.collider);
    ASSERT_EQ(IceSurface::IceNumberEntries(), 1u);
    // The walker goes while the surface stays, and no exit is triggered here; IceNumberEntries
    // purges the dead entry itself before it counts, so the size falls from 1 to 0.
    Engine::Object::DestroyImmediate(other.object);
    EXPECT_EQ(IceSurface::IceNumberEntries(), 0u);
}

} // namespace
} // namespace Wobbly::Testing
