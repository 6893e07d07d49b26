// The lobby guide's records: defaults, the authored sample, and the two battle-entry events that the
// controller's hooks raise only for attached handlers.
#include "modes/tutorial/UserGuideData.h"

#include "engine/assets/AssetStore.h"
#include "engine/loop/EngineTest.h"
#include "framework/loading/ResourceLoader.h"
#include "match/GameFlowController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Game::Data;

namespace
{
// The asset store, the catalog and the controller's hooks are all static state, so each test hands
// them back empty.
class UserGuideDataTest : public Engine::EngineTest
{
protected:
    void TearDown() override
    {
        // The loading test owns its store in a local variable, which is gone by the time this
        // runs. The loader must drop its pointer before another test loads anything.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        // Removes the hooks that Install set, so that no later test finds them.
        Wobbly::GameFlowController::UserGuide = {};
        Engine::EngineTest::TearDown();
    }
};
} // namespace

TEST_F(UserGuideDataTest, RecordsStartFromTheirDefaults)
{
    const UserGuideData step;
    EXPECT_TRUE(step.isActive);
    EXPECT_EQ(step.guideType, EUserGuideType::GuideClick);
    // One check for all three: it fails as soon as any optional part has a value.
    EXPECT_FALSE(step.dramaData || step.clickData || step.waitEnterGameData);
    EXPECT_EQ(step.enterTrigger, UserGuideTriggerData::TriggerType::None);
    EXPECT_EQ(step.waitTime, 5.0f);
    EXPECT_EQ(step.levelLimit, -1);
    EXPECT_FALSE(step.HasNextStep());
    UserGuideData next;
    // Covers both signs, since the rule is "not zero" and not "greater than zero".
    for (int n : {1, -1})
    {
        next.nextStepNum = n;
        EXPECT_TRUE(next.HasNextStep()) << n;
    }

    const UserGuideDramaData drama;
    EXPECT_EQ(drama.direction, UserGuideDramaData::Direction::Left);
    EXPECT_EQ(static_cast<int>(UserGuideDramaData::Direction::Right), 1);
    EXPECT_EQ(drama.delayTime, 0.5f);
    EXPECT_EQ(drama.blinkInterval, 1.0f);
    EXPECT_EQ(drama.nameText, "NoviceDialogue_39");

    const UserGuideClickData click;
    EXPECT_EQ(click.effectTime, 2.0f);
    EXPECT_EQ(click.scaleFinger, Engine::Vector3(1, 1, 1));
    EXPECT_EQ(click.scaleFrom, Engine::Vector3(40, 40, 40));
    EXPECT_EQ(click.scaleTo, Engine::Vector3(1, 1, 1));
    // Exact comparison works here because both sides come from the same float literal.
    EXPECT_EQ(click.scaleTime, 0.8f);
    EXPECT_EQ(click.wh, Engine::Vector2(8000, 8000));
    EXPECT_EQ(UserGuideSO().userGuideDatas.size(), 0u);
}

TEST_F(UserGuideDataTest, TheAuthoredSampleLoadsWithOnlyItsNamedPartsMade)
{
    // CORVID_SOURCE_DIR must be set before the run, as the result of getenv goes straight into a
    // string.
    auto store =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    // The loader gets a plain pointer; `store` keeps ownership and has to live until the last load
    // of this test.
    FrameWork::ResourceLoader::SetAssetStore(store.get());
    const std::shared_ptr<const UserGuideSO> guide = UserGuideSO::Load();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->currentStep, 1u);
    // An assertion that ends the test, as the code below indexes steps 0 to 3.
    ASSERT_EQ(guide->userGuideDatas.size(), 4u);
    const UserGuideData& first = guide->userGuideDatas[0];
    EXPECT_EQ(first.guideType, EUserGuideType::Drama);
    // Asserted before the part is dereferenced. The next check shows the other side: a part the
    // step does not name stays empty.
    ASSERT_TRUE(first.dramaData);
    EXPECT_FALSE(first.clickData);
    EXPECT_EQ(first.dramaData->direction, UserGuideDramaData::Direction::Right);
    EXPECT_EQ(first.dramaData->nameText, "NoviceDialogue_39"); // absent keys keep the defaults
    EXPECT_EQ(first.enterTrigger, UserGuideTriggerData::TriggerType::EnterLobby);
    ASSERT_TRUE(guide->userGuideDatas[1].clickData);
    EXPECT_EQ(guide->userGuideDatas[1].clickData->offsetFinger, Engine::Vector2(10, -20));
    EXPECT_EQ(guide->userGuideDatas[1].clickData->wh, Engine::Vector2(8000, 8000));
    ASSERT_TRUE(guide->userGuideDatas[2].waitEnterGameData);
    EXPECT_EQ(guide->userGuideDatas[2].waitEnterGameData->failStepNum, 2);
    EXPECT_EQ(guide->userGuideDatas[2].exitTrigger, UserGuideTriggerData::TriggerType::WaitEnterGame);
    EXPECT_TRUE(guide->userGuideDatas[3].isFinalStep);
    // The last step has nextStepNum 0, which HasNextStep reads as the end.
    EXPECT_FALSE(guide->userGuideDatas[3].HasNextStep());
}

TEST_F(UserGuideDataTest, TheControllersHooksRaiseTheEventsOnlyForAttachedHandlers)
{
    UserGuideDataUtil::Install();
    auto& hooks = Wobbly::GameFlowController::UserGuide;
    // An empty std::function throws when called, so both hooks must be set before the calls below.
    ASSERT_TRUE(hooks.enterGameSucceedOrFailed && hooks.waitEnterGame);
    hooks.enterGameSucceedOrFailed(); // nobody listens: nothing to raise, nothing fails
    hooks.waitEnterGame(true);

    // The handlers below capture this by reference, so they have to be removed before it goes out
    // of scope.
    std::vector<std::string> heard;
    const auto a = UserGuideDataUtil::EnterGameSucceedOrFailed.Add([&] { heard.push_back("result"); });
    const auto b = UserGuideDataUtil::WaitEnterGame.Add(
        [&](bool entered) { heard.push_back(entered ? "wait true" : "wait false"); });
    hooks.enterGameSucceedOrFailed();
    hooks.waitEnterGame(false);
    // Two entries only: the calls made before the handlers were attached are not delivered later,
    // and the flag reaches the handler as the controller passed it.
    EXPECT_EQ(heard, (std::vector<std::string>{"result", "wait false"}));
    // The events are static and outlive this test; a handler left attached would write to a
    // destroyed vector the next time its event is raised.
    UserGuideDataUtil::EnterGameSucceedOrFailed.Remove(a);
    UserGuideDataUtil::WaitEnterGame.Remove(b);
}
