// The door switch on the battle server: head counts, the timed tilt, panels and warnings, on the
// lever scene (two pads, three trap panels a side).
#include "gear/core/DoorSwitch.h"

#include "engine/rendering/Renderer.h"
#include "framework/audio/SoundTestSupport.h"
#include "gear/core/DoorTestSupport.h"
#include "gear/core/TrapDoors.h"
#include "gear/core/TriggerComponent.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class DoorSwitchTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        Engine::MaterialLibrary::Clear();
        RegisterDoorSceneComponents();
        ASSERT_NE(LoadDoorScene("doors_lever"), nullptr)
            << ::testing::PrintToString(log.Lines(Engine::LogKind::Error));
        lever = Find<DoorSwitch>("Lever");
        ASSERT_NE(lever, nullptr);
        // The panel lists are filled when the gear starts on the server, so a frame has to pass
        // before they can be counted.
        Steps(1);
        ASSERT_EQ(lever->minusTraps.size(), 3u);
        ASSERT_EQ(lever->plusTraps.size(), 3u);
    }
    float Tilt() const
    {
        // Brings the angle from 0..360 to a signed one: a minus tilt reads as 350 and becomes 350
        // - 360 = -10.
        float z = lever->GetTransform()->LocalEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // Whether every panel of a side was swung open by the lever.
    static bool Opened(const std::vector<Trap_Rectangle*>& panels)
    {
        for (const Trap_Rectangle* panel : panels)
            if (panel->originalState)
                return false;
        return true;
    }
    // This is not the opposite of Opened: a side with one panel open and two shut fails both.
    // Either one would pass on an empty list, which the size checks in SetUp rule out.
    static bool Closed(const std::vector<Trap_Rectangle*>& panels)
    {
        for (const Trap_Rectangle* panel : panels)
            if (!panel->originalState)
                return false;
        return true;
    }
    std::string PanelMaterial(bool plus) const
    {
        Trap_Rectangle* panel = (plus ? lever->plusTraps : lever->minusTraps).front();
        return panel->GetComponentInChildren<Engine::Renderer>()->GetSharedMaterial()->name;
    }
    // Frames of 0.02 s up to `seconds` after the call.
    static void For(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    DoorSwitch* lever = nullptr;
    RecordingSoundOutput sounds;
};

TEST_F(DoorSwitchTest, AMinusEntryTiltsAtOnceOpensItsPanelsAfterTheDelayAndReturnsASecondAfterTheExit)
{
    EXPECT_EQ(PanelMaterial(false), "PanelMinus") << "the normal material is taken at start";
    lever->TriggerMinusEnter();
    EXPECT_NEAR(Tilt(), -10.0f, 1e-3f);
    EXPECT_EQ(lever->minusMesh->GetSharedMaterial()->name, "Highlight");
    EXPECT_EQ(sounds.Count(SoundType::Button_Push), 1u);
    EXPECT_EQ(PanelMaterial(false), "Warning");
    EXPECT_FALSE(lever->canTrigger);
    // 0.18 s is 9 frames and 0.04 s two more, so the two checks lie just before and just after the
    // delay of 0.2 s. The waits of 0.98 s and 0.04 s below enclose the return time of 1 s in the
    // same way.
    For(0.18f);
    EXPECT_TRUE(Closed(lever->minusTraps)) << "not before 0.2 s";
    For(0.04f);
    EXPECT_TRUE(Opened(lever->minusTraps));
    EXPECT_TRUE(lever->minusOpen);
    EXPECT_EQ(PanelMaterial(false), "PanelMinus") << "warnings off once they opened";
    EXPECT_TRUE(Closed(lever->plusTraps));
    For(0.3f);
    EXPECT_TRUE(lever->canTrigger) << "tilts allowed again at 0.5 s";

    lever->TriggerMinusExit();
    For(0.98f);
    EXPECT_NEAR(Tilt(), -10.0f, 1e-3f);
    For(0.04f);
    EXPECT_NEAR(Tilt(), 0.0f, 1e-3f);
    EXPECT_EQ(lever->state, DoorSwitch::SwitchState::Normal);
    EXPECT_TRUE(Closed(lever->minusTraps));
    EXPECT_EQ(lever->minusMesh->GetSharedMaterial()->name, "PadMinus") << "the pad's own material is back";
    EXPECT_EQ(sounds.Count(SoundType::Button_Push), 1u) << "no sound for the middle";
}

TEST_F(DoorSwitchTest, ASideChangeInTheCoolDownTiltsOnceItEndsAndSwapsThePanels)
{
    lever->TriggerMinusEnter();
    For(0.3f);
    ASSERT_TRUE(Opened(lever->minusTraps));
    lever->TriggerMinusExit();
    // The plus entry comes 0.3 s after the tilt and stops the return timer the exit has just
    // started. The cool-down lasts to 0.5 s, so the lever is still on minus at 0.48 s and on plus
    // at 0.52 s; the plus panels follow 0.2 s after that tilt.
    lever->TriggerPlusEnter();
    EXPECT_EQ(PanelMaterial(true), "Warning");
    For(0.18f);
    EXPECT_NEAR(Tilt(), -10.0f, 1e-3f) << "still in the cool-down";
    For(0.04f);
    EXPECT_NEAR(Tilt(), 10.0f, 1e-3f);
    EXPECT_TRUE(Closed(lever->minusTraps)) << "the other side closes at once";
    EXPECT_TRUE(Closed(lever->plusTraps));
    For(0.22f);
    EXPECT_TRUE(Opened(lever->plusTraps));
    EXPECT_EQ(lever->plusMesh->GetSharedMaterial()->name, "Highlight");
    EXPECT_EQ(lever->minusMesh->GetSharedMaterial()->name, "PadMinus");
}

TEST_F(DoorSwitchTest, TheOneReturnTimerEndsOnlyOnAnEmptyPadAndAPlusExitReplacesAPendingMinusReturn)
{
    // Two characters on the minus pad, one leaves.
    lever->TriggerMinusEnter();
    lever->TriggerMinusEnter();
    For(0.3f);
    lever->TriggerMinusExit();
    // Longer than the return time, so the timer has ended and found one character still counted.
    For(1.2f);
    EXPECT_NEAR(Tilt(), -10.0f, 1e-3f) << "the pad is not empty";
    lever->TriggerMinusExit();
    lever->TriggerMinusExit();
    EXPECT_EQ(lever->minusHC, 0) << "an unpaired exit keeps the count at 0";
    For(1.1f);
    EXPECT_NEAR(Tilt(), 0.0f, 1e-3f);

    // B waits on the plus pad, A steps on and off the minus pad, then B leaves.
    lever->TriggerPlusEnter();
    // The return to the middle began a cool-down about 0.1 s ago, so the plus tilt comes about 0.4
    // s into this wait. Its own cool-down then delays the minus tilt by about 0.3 s, and the minus
    // panels open 0.2 s later, still within the next 0.6 s.
    For(0.6f);
    lever->TriggerMinusEnter();
    For(0.6f);
    ASSERT_NEAR(Tilt(), -10.0f, 1e-3f);
    lever->TriggerMinusExit();
    For(0.5f);
    // Half a second into the minus return, this exit stops that timer and starts one for plus.
    lever->TriggerPlusExit();
    For(2.0f);
    EXPECT_NEAR(Tilt(), -10.0f, 1e-3f) << "the plus return found the lever on the minus side";
    EXPECT_EQ(lever->state, DoorSwitch::SwitchState::Minus);
    EXPECT_TRUE(Opened(lever->minusTraps)) << "its panels as they are";
}

TEST_F(DoorSwitchTest, ReEnteringTheActiveSideReopensItsPanelsWithoutANewTilt)
{
    lever->TriggerMinusEnter();
    // Leaves in the frame of the entry: the lever has tilted already, but the count is 0 when the
    // panel delay ends. The return timer has 0.7 s left when the next entry cancels it.
    lever->TriggerMinusExit();
    For(0.3f);
    EXPECT_TRUE(Closed(lever->minusTraps)) << "the pad was empty at the end of the delay";
    const size_t clicks = sounds.Count(SoundType::Button_Push);
    lever->TriggerMinusEnter();
    For(0.22f);
    EXPECT_TRUE(Opened(lever->minusTraps));
    // The lever still leans to minus, so the second entry goes straight to the panel delay and
    // Rotate, which plays the sound, is not called.
    EXPECT_EQ(sounds.Count(SoundType::Button_Push), clicks);
}

TEST_F(DoorSwitchTest, ThePadsLevelEventsReachTheLeverByName)
{
    auto* pad = Find<TriggerComponent>("MinusPad");
    ASSERT_NE(pad, nullptr);
    // Invoke reaches the lever within the call, so the count and the tilt are checked without
    // stepping a frame.
    pad->triggerEnter.Invoke();
    EXPECT_EQ(lever->minusHC, 1);
    EXPECT_NEAR(Tilt(), -10.0f, 1e-3f);
    pad->triggerExit.Invoke();
    EXPECT_EQ(lever->minusHC, 0);
    // Rotate is a public method of the lever, yet OnSignal compares fixed names and refuses it.
    EXPECT_FALSE(lever->OnSignal("Rotate")) << "only the four entry points";
}

} // namespace
} // namespace Wobbly::Testing
