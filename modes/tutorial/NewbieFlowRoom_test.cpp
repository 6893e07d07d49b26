// The tutorial level on a dedicated battle server: no local player, so the flow never leaves its first
// wait (no guide, no step), while the level's state machine runs on as for any level.
#include "modes/race/LevelFlowTestSupport.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/NewbieRoom.h"
#include "modes/tutorial/TutorialServices.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class NewbieServerTest : public LevelFlowFixture
{
protected:
    void TearDown() override
    {
        NewbieNetwork::Reset();
        CorvidGameFlowManager_Newbie::OnStepReported = nullptr;
        LevelFlowFixture::TearDown();
    }
};

TEST_F(NewbieServerTest, ABattleServerPeerWithTheLevelCreatesNoGuideAndStaysInTheFirstWait)
{
    std::vector<std::string> created;
    NewbieNetwork::Instantiate = [&](const std::string& name, Engine::Vector3, Engine::Quaternion)
    {
        created.push_back(name);
        return static_cast<Engine::SceneObject*>(nullptr);
    };
    int reports = 0;
    CorvidGameFlowManager_Newbie::OnStepReported = [&](int32_t, const std::string&) { ++reports; };
    WriteFlowLevel(CorvidGameFlowManager_Newbie::TypeName, static_cast<int32_t>(GameFlowType::Newbie), 1, 1,
                   "");
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return FlowAs<CorvidGameFlowManager_Newbie>() != nullptr; }, kFrame));
    auto* flow = FlowAs<CorvidGameFlowManager_Newbie>();
    // A start room with a guide start point: only the missing local player keeps the guide away.
    Engine::SceneObject* object = Engine::SceneObject::Create("Room0");
    auto* room = object->AddComponent<NewbieRoom>();
    room->guidePoints.emplace_back(Engine::SceneObject::Create("GuideStart")->GetTransform());
    flow->rooms.emplace_back(room);

    ASSERT_TRUE(FramesUntil([&] { return flow->State() == GameState::Gaming; }, kFrame));
    Frames(200, kFrame);
    EXPECT_EQ(flow->State(), GameState::Gaming) << "the tutorial never finishes here";
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(flow->guideObject.Get(), nullptr);
    EXPECT_EQ(flow->currentIndex, 0);
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace Wobbly::Testing
