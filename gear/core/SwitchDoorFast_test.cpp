// Fast switch gates on the gate-row scene: the speed-up, the change cycle and its squeeze areas, the
// waiting test the bots ask, and a client's snap to the announced state.
#include "gear/core/SwitchDoorFast.h"

#include "engine/physics/Physics.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/DoorTestSupport.h"
#include "gear/core/LevelUtilities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

class SwitchDoorFastTest : public GearTest
{
protected:
    // ASSERT_NE needs a function that returns void, so the gates are handed over through the
    // fixture's members and not as a return value. The tests' timelines rest on the times placed
    // on Gate: 0.5 s start delay, 2 s to open or close, 3 s of stay.
    void Load(RuntimeType role = RuntimeType::server)
    {
        As(role);
        // Materials outlive a scene in the library, so it is emptied before loading; otherwise a
        // clip value written by one test could show up in the next.
        Engine::MaterialLibrary::Clear();
        RegisterDoorSceneComponents();
        ASSERT_NE(LoadDoorScene("doors_gates"), nullptr);
        gate = Find<SwitchDoorFast>("Gate");
        instant = Find<SwitchDoorFast>("InstantGate");
        ASSERT_NE(gate, nullptr);
        ASSERT_NE(instant, nullptr);
    }
    // The first panel stands for the whole row here: 1 is fully closed, 0 fully open.
    static float Scale(const SwitchDoorFast* g) { return g->doorTransformList.front()->LocalScale().y; }
    static float Clip(SwitchDoorFast* g)
    {
        return g->DoorRenderList().front()->GetMaterial()->GetFloat(SwitchDoorFast::kClipProperty);
    }
    // Rounds to the nearest step, because a float quotient that lands just under a whole number
    // would lose a step if it were cut off.
    static void For(float seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }

    SwitchDoorFast* gate = nullptr;
    SwitchDoorFast* instant = nullptr;
};

TEST_F(SwitchDoorFastTest, TheSpeedUpShortensTheTimesEveryIntervalUntilTheStayTimeFloor)
{
    Load();
    Steps(1);
    // The clock of the cases starts at this reset, so the one step run before it does not count
    // towards the first interval.
    gate->ResetGear();
    struct Case
    {
        float at;
        float opening, stay;
    };
    float now = 0.0f;
    for (const Case c : {Case{9.9f, 2.0f, 3.0f}, Case{10.1f, 1.5f, 2.0f}, Case{19.9f, 1.5f, 2.0f},
                         Case{20.1f, 1.0f, 1.0f}, Case{40.0f, 1.0f, 1.0f}})
    {
        // The cases hold absolute times, so the test advances by the difference from the previous
        // one.
        For(c.at - now);
        now = c.at;
        EXPECT_FLOAT_EQ(gate->openingTime, c.opening) << c.at;
        EXPECT_FLOAT_EQ(gate->closingTime, c.opening) << c.at;
        EXPECT_FLOAT_EQ(gate->openStayTime, c.stay) << c.at;
        EXPECT_FLOAT_EQ(gate->closeStayTime, c.stay) << c.at;
    }
}

// Follows one cycle from the start: delay until 0.5 s, opening until 2.5 s, open until 5.5 s, then
// closing. isOpen names the state being moved to, so it flips when a change starts and not when it
// ends.
TEST_F(SwitchDoorFastTest, TheServersGateWaitsItsStartDelayThenOpensAndShowsItsProgressOnEveryPanel)
{
    Load();
    Steps(1);
    ASSERT_FALSE(gate->isOpen) << "placed closed";
    EXPECT_FLOAT_EQ(Scale(gate), 1.0f);
    EXPECT_FLOAT_EQ(Clip(gate), SwitchDoorFast::kClipShown);
    EXPECT_EQ(gate->doorTransformList[1]->LocalPosition(), Engine::Vector3(0, 4, 0));
    for (auto& up : gate->squzzeAreaUpList)
        EXPECT_TRUE(up->ActiveSelf());
    // One material drives every panel.
    const auto& renderers = gate->DoorRenderList();
    ASSERT_EQ(renderers.size(), 3u);
    // Clip reads the first renderer alone, and this equality is what lets that value speak for the
    // last one too.
    EXPECT_EQ(renderers[2]->GetMaterial(), renderers[0]->GetMaterial());

    // The delay and half of the 2 s opening pass here. Halfway, the scale is 0.5 and the clip is
    // -0.1 + 0.5 * 1.1 = 0.45; the tolerances leave room for a step more or less.
    For(0.5f);
    For(1.0f);
    EXPECT_TRUE(gate->isOpen) << "opening";
    EXPECT_NEAR(Scale(gate), 0.5f, 0.03f);
    EXPECT_NEAR(Clip(gate), 0.45f, 0.04f);
    // The lower squeeze area follows the edge of the panel: its z is the scale times the 4 units
    // of travel, so about 2 at this point.
    EXPECT_NEAR(gate->squzzeAreaDownList[0]->LocalPosition().z, Scale(gate) * 4.0f, 1e-4f);
    EXPECT_FALSE(gate->squzzeAreaRefList[0]->isForward) << "the areas push only into a closing gap";
    EXPECT_TRUE(gate->IsWaiting(0.2f, 0.8f));

    // Reaches 2.6 s, just past the end of the opening, where the end values must be exact and no
    // longer within a tolerance.
    For(1.1f);
    EXPECT_FLOAT_EQ(Scale(gate), 0.0f);
    EXPECT_FLOAT_EQ(Clip(gate), SwitchDoorFast::kClipHidden);
    EXPECT_FALSE(gate->doorTransformList[0]->GetSceneObject()->ActiveSelf()) << "open panels are off";
    for (auto& up : gate->squzzeAreaUpList)
        EXPECT_FALSE(up->ActiveSelf());
    EXPECT_FALSE(gate->squzzeAreaRefList[0]->isForward);
    EXPECT_FALSE(gate->IsWaiting(0.2f, 0.8f));

    // Reaches 5.6 s, 0.1 s into the closing. The panels have to be active by now, or the growing
    // back could not be seen and would block nothing.
    For(3.0f);
    EXPECT_FALSE(gate->isOpen) << "closing after the open stay";
    EXPECT_TRUE(gate->doorTransformList[0]->GetSceneObject()->ActiveSelf())
        << "on again in the first closing frame";
    EXPECT_TRUE(gate->squzzeAreaRefList[0]->isForward);
}

TEST_F(SwitchDoorFastTest, AClosedGatesPanelsBlockWithTheirWholeHeightAgain)
{
    Load();
    Steps(1);
    // The panels span 2 to 6 above the gate's root at z = 10; the ray crosses their lower part.
    const auto blocked = []
    {
        // Triggers are ignored, so a hit means a solid collider. The ray runs from z = 5 to z = 15
        // and so passes the gate at z = 10.
        return Engine::Physics::Raycast({0, 3.0f, 5}, {0, 0, 1}, 10.0f,
                                        Engine::Physics::kDefaultRaycastLayers,
                                        Engine::QueryTriggerInteraction::Ignore);
    };
    struct Case
    {
        float at;
        bool closed;
    };
    float now = 0.0f;
    // Open from 2.5 s to 5.5 s, closing until 7.5 s: the panels come back with the closing animation.
    for (const Case c : {Case{0.2f, true}, Case{4.0f, false}, Case{8.0f, true}})
    {
        For(c.at - now);
        now = c.at;
        EXPECT_EQ(blocked(), c.closed) << c.at;
    }
}

TEST_F(SwitchDoorFastTest, IsWaitingHoldsOnlyStrictlyBetweenItsBounds)
{
    Load();
    Steps(1);
    struct Case
    {
        float scale;
        bool waiting;
    };
    for (const Case c :
         {Case{0.2f, false}, Case{0.21f, true}, Case{0.5f, true}, Case{0.8f, false}, Case{1.0f, false}})
    {
        // The scale is written by hand and read back with no step in between, so the running cycle
        // cannot overwrite it. Both bounds are excluded: exactly 0.2 and exactly 0.8 do not count
        // as waiting.
        gate->doorTransformList.front()->SetLocalScale({1, c.scale, 1});
        EXPECT_EQ(gate->IsWaiting(0.2f, 0.8f), c.waiting) << c.scale;
    }
}

TEST_F(SwitchDoorFastTest, AChangeWithoutDurationCompletesAtOnce)
{
    Load();
    Steps(2);
    EXPECT_TRUE(instant->isOpen);
    EXPECT_FLOAT_EQ(Scale(instant), 0.0f);
    // Progress is a share of the duration, and with a duration of zero a plain division would give
    // NaN or infinity, which would end up in the material.
    EXPECT_TRUE(std::isfinite(Clip(instant)));
    For(1.02f);
    EXPECT_FALSE(instant->isOpen);
    EXPECT_FLOAT_EQ(Scale(instant), 1.0f);
}

TEST_F(SwitchDoorFastTest, AClientSnapsToTheAnnouncedStateAndAnimatesTheChangeFromThere)
{
    Load(RuntimeType::client);
    Steps(1);
    EXPECT_FALSE(gate->Changing()) << "a client waits for the server";
    // A scale of 0.3 fits neither end, so the check for 1 below proves that the announcement
    // snapped the panel and did not merely find it closed.
    gate->doorTransformList.front()->SetLocalScale({1, 0.3f, 1});
    // The argument is the state before the change: false means closed and about to open. The first
    // announcement still waits out the 0.5 s delay, which is why isOpen stays false until the 0.52
    // s below have passed.
    gate->RpcInit(false);
    EXPECT_FALSE(gate->isOpen) << "its first run waits the start delay";
    EXPECT_FLOAT_EQ(Scale(gate), 1.0f) << "snapped closed";
    For(0.52f);
    EXPECT_TRUE(gate->isOpen);
    gate->RpcInit(true);
    EXPECT_FALSE(gate->isOpen) << "a second announcement starts its change at once";
    EXPECT_FLOAT_EQ(Scale(gate), 0.0f) << "snapped open, the closing at its start";
    For(2.1f);
    EXPECT_FLOAT_EQ(Scale(gate), 1.0f);
    // Five seconds exceed the 3 s stay after which a server would open the gate again.
    For(5.0f);
    EXPECT_FALSE(gate->isOpen) << "clients stay until the next announcement";
}

} // namespace
} // namespace Wobbly::Testing
