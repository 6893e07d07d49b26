// The ball pitch as authored: its goals under "red" and "blue", the team boxes, the emitter with its
// start positions, clips and timetable, and the ball templates with their emission clips.
#include "gear/modes/ball/BallTestSupport.h"
#include "gear/modes/ball/SpeedBallEmitter.h"
#include "gear/modes/ball/SpeedBallGate.h"

#include "bots/BotComponents.h"
#include "engine/assets/SceneLoader.h"
#include "modes/LevelSceneComponents.h"
#include "net/objects/interest/ReadyMadeObservables.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Wobbly::Testing
{
namespace
{

// Loads the real level and templates from the content root, with the registrations they need on
// top of BallTest's.
class BallLevelTest : public BallTest
{
protected:
    void SetUp() override
    {
        BallTest::SetUp();
        // The pitch also holds components from outside the ball gear, and the loader finds classes
        // by registered name, so these calls come before any load.
        Wobbly::Testing::RegisterCharacterTestComponents();
        Corvid::Network::RegisterReadyMadeObservables();
        RegisterLevelSceneComponents();
        RegisterBotComponents();
    }
    // Declared before the loader, which is constructed with it; members are initialised in
    // declaration order.
    Engine::AssetStore content{ContentRoot()};
    Engine::SceneLoader contentLoader{content};
};

TEST_F(BallLevelTest, ThePitchHasItsGoalsBoxesAndEmitter)
{
    ASSERT_NE(contentLoader.LoadScene("level_4_art"), nullptr);
    // After the load: loading the level removes what the previous scene held.
    Flow();
    Steps(2);
    auto goals = Engine::Object::FindObjectsOfType<SpeedBallGateCmd>(true);
    ASSERT_EQ(goals.size(), 2u);
    std::vector<int32_t> sides;
    for (SpeedBallGateCmd* goal : goals)
        sides.push_back(goal->Side());
    // Sorted so that the check asks for one goal per side without relying on the order of the
    // search.
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Engine::Object::FindObjectsOfType<SpeedBallBox>(true).size(), 2u);

    auto emitters = Engine::Object::FindObjectsOfType<SpeedBallEmitter>(true);
    ASSERT_EQ(emitters.size(), 1u);
    SpeedBallEmitter& emitter = *emitters[0];
    EXPECT_TRUE(emitter.isEmitNewBall);
    EXPECT_EQ(emitter.startPosList.size(), 3u);
    EXPECT_EQ(emitter.startAnimList.size(), 3u);
    EXPECT_EQ(flow->handlers.size(), 1u) << "the emitter answers the flow's requests";
    const auto& queue = emitter.Queue();
    // Asserted before indexing, since entries 5 and 6 are read below and a shorter timetable would
    // be read out of bounds.
    ASSERT_EQ(queue.size(), 9u);
    EXPECT_EQ(queue[5].SpeedBallType, BallType::Gold);
    EXPECT_EQ(queue[5].SpeedBallDirection, BallDirection::Right);
    EXPECT_EQ(queue[6].SpeedBallDirection, BallDirection::Left);
    EXPECT_FALSE(log.Contains("emission clips for"));
}

TEST_F(BallLevelTest, TheBallTemplatesCarryTheirPartsAndClips)
{
    for (const char* name : {"SpeedBallSmall", "SpeedBallMedium", "SpeedBallGold", "SpeedBallPlain"})
    {
        // Names the template in any failure, as all four go through the same checks.
        SCOPED_TRACE(name);
        auto loaded = content.LoadTemplate(std::string("templates/") + name + ".json");
        ASSERT_NE(loaded, nullptr);
        Engine::SceneObject* ball = loaded->Instantiate();
        ASSERT_NE(ball, nullptr);
        Steps(1);
        auto* base = ball->GetComponent<SpeedBallBase>();
        ASSERT_NE(base, nullptr);
        auto* clips = ball->GetComponent<Engine::ClipAnimation>();
        ASSERT_NE(clips, nullptr);
        // The plain ball is the exception: one clip and no check for a SpeedBallController,
        // whereas the other three carry three clips and the controller.
        const bool plain = std::string(name) == "SpeedBallPlain";
        EXPECT_EQ(clips->GetClipCount(), plain ? 1 : 3);
        if (plain)
        {
            const auto* state = clips->GetState("SpeedBallPlainEmit");
            ASSERT_NE(state, nullptr);
            // Exactly one event, and it names its method by text, so renaming the method would
            // break the clip without a compile error.
            ASSERT_EQ(state->clip->events.size(), 1u);
            EXPECT_EQ(state->clip->events[0].functionName, "OnAnimationFinished") << "the server's end event";
        }
        else
        {
            EXPECT_NE(ball->GetComponent<SpeedBallController>(), nullptr);
            // Clips are looked up by name, so the count alone would not show a misnamed one.
            EXPECT_NE(clips->GetState("SpeedBallEmit2"), nullptr);
        }
    }
}

} // namespace
} // namespace Wobbly::Testing
