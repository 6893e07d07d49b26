// The pilot's attack without a battle screen: the attack key, pressed for one frame.
#include "apps/client/ScriptedPilot.h"

#include "engine/services/Input.h"
#include "player/character/CharacterTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Wobbly
{
namespace
{

// Each test calls the pilot by hand with explicit times in seconds, so no real clock or frame loop
// decides when a key goes down or up. The pilot's effect is checked twice: in its own attack count
// and in the engine's shared input state.
class ScriptedPilotTest : public Testing::CharacterTest
{
protected:
    static constexpr Engine::Vector3 kAt{0.0f, 0.75f, 0.0f};
    // What the walker reads in the next frame.
    static bool AttackHeld()
    {
        // Input has to move on a frame before the read, so each call uses up one input frame and
        // is not a plain query.
        Engine::Input::NewFrame();
        return Engine::Input::GetButton("Attack");
    }
};

// On a level without routes the stick points along +z, so ahead is +z.
TEST_F(ScriptedPilotTest, OnlyACharacterWithinReachAheadDrawsAnAttack)
{
    struct Case
    {
        const char* name;
        Engine::Vector3 other;
        bool attacks;
    };
    // Offsets are from kAt: a character 1.5 ahead and 0.3 to the side is attacked, one 2.5 ahead
    // is not. The last case is 0.2 ahead, too close to count as a direction.
    const std::vector<Case> cases{{"ahead", {0.3f, 0.75f, 1.5f}, true},
                                  {"too far ahead", {0.0f, 0.75f, 2.5f}, false},
                                  {"beside", {1.5f, 0.75f, 1.0f}, false},
                                  {"behind", {0.0f, 0.75f, -1.5f}, false},
                                  {"on the same spot", {0.0f, 0.75f, 0.2f}, false}};
    for (const Case& c : cases)
    {
        // A fresh pilot per case starts its count at zero and carries no waiting time over from
        // the case before.
        ScriptedPilot pilot;
        pilot.Drive(true);
        Character self = MakeCharacter(kAt);
        Character other = MakeCharacter(c.other, false);
        pilot.Steer(kAt);
        pilot.Attack(1.0, *self.player);
        EXPECT_EQ(pilot.Attacks(), c.attacks ? 1 : 0) << c.name;
        EXPECT_EQ(AttackHeld(), c.attacks) << c.name;
        pilot.Frame(1.02);
        EXPECT_FALSE(AttackHeld()) << c.name << ": pressed for one frame";
        // Both characters must go at once; otherwise the one left ahead by the first case could
        // draw attacks in later ones.
        Engine::Object::DestroyImmediate(self.object);
        Engine::Object::DestroyImmediate(other.object);
    }
}

TEST_F(ScriptedPilotTest, TheNextAttackWaitsForTheIntervalAndAStopReleasesTheKey)
{
    ScriptedPilot pilot;
    pilot.Drive(true);
    Character self = MakeCharacter(kAt);
    MakeCharacter({0.0f, 0.75f, 1.5f}, false);
    pilot.Steer(kAt);
    pilot.Attack(1.0, *self.player);
    pilot.Frame(1.02);
    // The wait runs from the first attack at 1.0: 0.05 s short of the interval is refused, and
    // exactly the interval is enough.
    pilot.Attack(1.0 + ScriptedPilot::kAttackInterval - 0.05, *self.player);
    EXPECT_EQ(pilot.Attacks(), 1);
    pilot.Attack(1.0 + ScriptedPilot::kAttackInterval, *self.player);
    EXPECT_EQ(pilot.Attacks(), 2);
    EXPECT_TRUE(AttackHeld());
    // No Frame call has run since the second attack, so the key is still down and Drive(false)
    // itself has to release it.
    pilot.Drive(false);
    EXPECT_FALSE(AttackHeld());
    pilot.Attack(10.0, *self.player);
    EXPECT_EQ(pilot.Attacks(), 2) << "a stopped pilot does not attack";
}

} // namespace
} // namespace Wobbly
