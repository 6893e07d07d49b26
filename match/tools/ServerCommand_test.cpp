/*
 * Runs the keyboard commands inside a battle on a dedicated server and checks both their effect
 * and the phases in which they must do nothing. The fixture puts the component on an object kept
 * across loads and slips a counting wrapper in front of the battle's bot provider, so a test can
 * tell a request that went out from a bot that was added or removed. Keys are simulated by setting
 * the input state, running frames and clearing it again.
 */
#include "match/tools/ServerCommand.h"

#include <gtest/gtest.h>

#include "engine/services/Input.h"
#include "match/GameFlowTestSupport.h"

namespace Wobbly
{
namespace
{

constexpr float kFrame = 0.25f;

// Counts what the commands ask of the bots, then lets the battle's test bots do it.
class CountingBots : public IAIProvider
{
public:
    // Makes itself the current provider on construction and puts the wrapped one back on
    // destruction, so the wrapped bots must outlive it.
    explicit CountingBots(IAIProvider& bots) : _bots(bots) { IAIProvider::SetCurrent(this); }
    ~CountingBots() override { IAIProvider::SetCurrent(&_bots); }

    void SpawnAI() override
    {
        ++spawns;
        _bots.SpawnAI();
    }
    bool DeSpawnOneAI() override
    {
        ++despawns;
        return _bots.DeSpawnOneAI();
    }
    void SetAvailableAIInfo(std::deque<std::shared_ptr<PlayerBasicInfo>> profiles) override
    {
        _bots.SetAvailableAIInfo(std::move(profiles));
    }
    void SetNpcState(PlayerBase& character, NpcState state, bool bulbFlow) override
    {
        _bots.SetNpcState(character, state, bulbFlow);
    }
    void Accelerate(PlayerBase& character) override { _bots.Accelerate(character); }

    int spawns = 0;
    int despawns = 0;

private:
    IAIProvider& _bots;
};

// A dedicated server whose battle fills only through the commands: two places, no bots of its own.
class ServerCommandTest : public Testing::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Engine::Input::Reset();
        // With automatic bots off the battle keeps waiting until Z fills it, which keeps the
        // counts exact.
        config().relaxConfig.autoAddAI = false;
        WriteLevel("timed_level", R"("animationDuration": 1.0, "countDuration": 1.0, "gameDuration": 30)");
        Battle(RuntimeType::server);
        Engine::SceneObject* debug = Engine::SceneObject::Create("DebugManager");
        // The commands are tested before and during the level, so their object has to live through
        // the loads in between.
        Engine::Object::KeepAcrossLoads(debug);
        debug->AddComponent<ServerCommand>();
        // The tests read Flow() directly, so set-up ends only once it exists.
        ASSERT_TRUE(FramesUntil([this] { return Flow() != nullptr; }));
    }
    void TearDown() override
    {
        Engine::Input::Reset();
        BattleFixture::TearDown();
    }

    // A key pressed for one frame, then released.
    void Press(Engine::KeyCode key)
    {
        Engine::Input::SetKey(key, true);
        Frames(1, kFrame);
        Engine::Input::SetKey(key, false);
        // This frame runs with the key up, so the next Press of the same key counts as a new
        // key-down.
        Frames(1, kFrame);
    }
    // The key is down for exactly `frames` frames; the trailing frame already runs with it
    // released.
    void Hold(Engine::KeyCode key, int frames)
    {
        Engine::Input::SetKey(key, true);
        Frames(frames, kFrame);
        Engine::Input::SetKey(key, false);
        Frames(1, kFrame);
    }

    CountingBots counting{bots};
};

TEST_F(ServerCommandTest, ZAddsAndCRemovesABotOnlyWhileTheBattleWaits)
{
    ASSERT_TRUE(controller->IsWaiting());
    Press(Engine::KeyCode::Z);
    EXPECT_EQ(counting.spawns, 1);
    EXPECT_EQ(roster->AiCount(), 1);
    Press(Engine::KeyCode::C);
    EXPECT_EQ(counting.despawns, 1);
    EXPECT_EQ(roster->AiCount(), 0);
    Press(Engine::KeyCode::C);
    EXPECT_EQ(counting.despawns, 2) << "with no bot left the request still goes out, and nothing happens";

    // Two bots fill the two places: the battle starts.
    Press(Engine::KeyCode::Z);
    Press(Engine::KeyCode::Z);
    ASSERT_TRUE(FramesUntil([this] { return !controller->IsWaiting(); }));
    // Both presses come after the waiting has ended, so the counters stay at 3 spawns (one, then
    // two) and 2 removals.
    Press(Engine::KeyCode::Z);
    Press(Engine::KeyCode::C);
    EXPECT_EQ(counting.spawns, 3);
    EXPECT_EQ(counting.despawns, 2);
    EXPECT_EQ(roster->AiCount(), 2);
}

TEST_F(ServerCommandTest, NCutsThePlayTimeAndVAndBMoveTheGoalOnlyWhileTheLevelPlays)
{
    Engine::SceneObject* goal = Engine::SceneObject::Create(ServerCommand::kGoalName);
    goal->GetTransform()->SetPosition({2.0f, 1.0f, 10.0f});
    Press(Engine::KeyCode::Z);
    Press(Engine::KeyCode::Z);
    ASSERT_TRUE(FramesUntil([this] { return !controller->IsWaiting(); }));

    // Before play: the level's own waiting, introduction, ready and count-down.
    ASSERT_NE(Flow()->State(), GameState::Gaming);
    // The level exists here but is not gaming yet, so the time stays 30 and the goal keeps its
    // place.
    Press(Engine::KeyCode::N);
    Hold(Engine::KeyCode::V, 3);
    EXPECT_EQ(Flow()->gameDuration, 30);
    EXPECT_EQ(goal->GetTransform()->Position(), Engine::Vector3(2.0f, 1.0f, 10.0f));

    ASSERT_TRUE(FramesUntil([this] { return Flow()->State() == GameState::Gaming; }));
    const double start = Engine::Time::TimeSinceStartAsDouble();
    Press(Engine::KeyCode::N);
    EXPECT_EQ(Flow()->gameDuration, 10);
    // Three held frames take z from 10 to 7, and five frames of B then take it to 12.
    Hold(Engine::KeyCode::V, 3);
    EXPECT_EQ(goal->GetTransform()->Position(), Engine::Vector3(2.0f, 1.0f, 7.0f)) << "one unit back a frame";
    Hold(Engine::KeyCode::B, 5);
    EXPECT_EQ(goal->GetTransform()->Position(), Engine::Vector3(2.0f, 1.0f, 12.0f))
        << "one unit forward a frame";

    // The level ends 10 s into play instead of 30 s.
    ASSERT_TRUE(FramesUntil([this] { return Flow()->State() != GameState::Gaming; }));
    // The bound leaves a second of slack over the 10 s that remain after the cut, and is far below
    // the uncut 30.
    EXPECT_LT(Engine::Time::TimeSinceStartAsDouble() - start, 11.0);
    ASSERT_NE(Flow(), nullptr);
    Press(Engine::KeyCode::N);
    EXPECT_EQ(Flow()->gameDuration, 10) << "after play, N does nothing";
}

} // namespace
} // namespace Wobbly
