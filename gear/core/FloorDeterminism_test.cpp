// A scripted level of floors, fans and gates run twice with one seed: the same states and calls.
#include "gear/core/BrokenFloor.h"
#include "gear/core/BrokenFloorSeveral.h"
#include "gear/core/BrokenFloorUseAnim.h"
#include "gear/core/FanButton.h"
#include "gear/core/FanSwitch.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/Gate_TwoWay.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Play runs the whole script once and returns what it saw, so a test can compare runs value by
// value.
class ScriptedLevelTest : public FloorSceneTest
{
protected:
    struct Run
    {
        std::vector<std::vector<float>> states;
        std::vector<CallLog::Call> calls;
    };

    Run Play(uint32_t seed)
    {
        Run run;
        CallLog log;
        // The list is static and outlives a run. Entries left from the first run would make the
        // second start differently.
        BrokenFloor::IceNumber.clear();
        EXPECT_NE(Load("floors_field"), nullptr);
        for (const char* name : {"floors_fans", "floors_gates", "floors_ice"})
            EXPECT_NE(loader.LoadScene(name, Engine::LoadSceneMode::Additive), nullptr);
        Steps(1);
        // Seeding after the load and the first step means random draws made there can't shift the
        // script.
        Engine::Random::SetSeed(seed);
        GameEventAdapter::OnServerGameStart.Invoke();
        std::vector<GearCharacter> bots;
        // The bots start around (100, 0, 100), away from all the spots, so they touch no gear
        // before the first move.
        for (int i = 0; i < 6; ++i)
            bots.push_back(MakeCharacter("Bot" + std::to_string(i), Who::Bot, {100.0f + i, 0, 100}));
        const std::vector<Engine::Vector3> spots = {{0, 0.5f, 0},    {3, 0.5f, 0},     {6, 0.5f, 0},
                                                    {0, 0.5f, 3},    {3, 0.5f, 6},     // tiles
                                                    {5, 0, -5},                        // the fan button
                                                    {0, 0.5f, 0.1f}, {0, -0.5f, 0.1f}, // the gate's sides
                                                    {1, 0.5f, 0},    {40, 0, 40}};     // ice, away
        auto* fanSwitch = Find<FanSwitch>("FanSwitch");
        for (int second = 0; second < 30; ++second)
        {
            // The script draws one spot for each of the six bots, then one pad action. Changing
            // that order or the number of bots or spots gives a different script for the same
            // seed. The upper bound must be exclusive, as spots.size() is one past the end.
            for (GearCharacter& bot : bots)
                bot.object->GetTransform()->SetPosition(
                    spots[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(spots.size())))]);
            // Actions are drawn freely, so an exit can come without an entry; the switch keeps its
            // counts from going below 0.
            const int pad = Engine::Random::Range(0, 4);
            if (pad == 0)
                fanSwitch->PlusEnter();
            else if (pad == 1)
                fanSwitch->PlusExit();
            else if (pad == 2)
                fanSwitch->MinusEnter();
            else
                fanSwitch->MinusExit();
            Steps(50);
            run.states.push_back(Snapshot());
        }
        run.calls = log.calls;
        // Bots left in place would still be standing in the next run.
        for (GearCharacter& bot : bots)
            Engine::Object::DestroyImmediate(bot.object);
        return run;
    }
    // Puts everything into one list of floats in a fixed order, with flags as 0 or 1, so two
    // snapshots compare with a single ==.
    std::vector<float> Snapshot()
    {
        std::vector<float> state;
        for (const char* tile : {"Storey6/Tile00", "Storey6/Tile01", "Storey6/Tile02"})
        {
            auto* floor = Find<BrokenFloorSeveral>(tile);
            state.push_back(static_cast<float>(floor->alreadyBrokenTimes));
            state.push_back(floor->Visible());
        }
        // For these tiles the state is whether the object still exists, so a missing one counts as
        // 0 and is not an error.
        for (const char* tile : {"Storey6/Tile10", "Storey6/Tile20"})
            state.push_back(Object(tile) != nullptr);
        auto* button = Find<FanButton>("FanButton");
        state.push_back(static_cast<float>(button->index));
        state.push_back(button->currentDistance);
        auto* fan = Find<FanSwitch>("FanSwitch");
        state.push_back(static_cast<float>(fan->currentState));
        auto* gate = Find<Gate_TwoWay>("Gate");
        state.push_back(gate->curAngleX);
        state.push_back(gate->trigger);
        state.push_back(static_cast<float>(BrokenFloor::IceNumber.size()));
        return state;
    }
};

TEST_F(ScriptedLevelTest, TwoRunsWithOneSeedGiveTheSameStatesAndCalls)
{
    const Run first = Play(1234);
    const Run second = Play(1234);
    // Two empty runs would also be equal, so the counts here and below make sure there is
    // something to compare.
    ASSERT_EQ(first.states.size(), 30u);
    EXPECT_GT(first.calls.size(), 20u) << "the script exercises the gear";
    EXPECT_EQ(first.states, second.states);
    // Must stop the test on a mismatch, because the loop uses the first run's length to index the
    // second.
    ASSERT_EQ(first.calls.size(), second.calls.size());
    for (size_t i = 0; i < first.calls.size(); ++i)
        ASSERT_EQ(first.calls[i], second.calls[i]) << "call " << i << " " << first.calls[i].method;
    // A script that ignored its seed would pass everything above; a different seed has to give
    // different states.
    const Run other = Play(99);
    EXPECT_NE(other.states, first.states) << "the seed drives the script";
}

} // namespace
} // namespace Wobbly::Testing
