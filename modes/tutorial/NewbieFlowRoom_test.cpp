// The tutorial level on a dedicated battle server: no local player, so the flow never leaves its first
// wait (no guide, no step), while the level's state machine runs on as for any level.
#include "bots/BotCharacter.h"
#include "modes/race/LevelFlowTestSupport.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/NewbieRoom.h"
#include "modes/tutorial/TutorialServices.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"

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
        // The hooks are static and hold lambdas that capture a test's locals by reference. Left in
        // place, they would be called after those locals are gone.
        NewbieNetwork::Reset();
        CorvidGameFlowManager_Newbie::OnStepReported = nullptr;
        LevelFlowFixture::TearDown();
    }
};

TEST_F(NewbieServerTest, ABattleServerPeerWithTheLevelCreatesNoGuideAndStaysInTheFirstWait)
{
    std::vector<std::string> created;
    // Records each request and creates nothing, so even an attempt to make a guide would show up
    // in the list.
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
    // The room is added by hand once the flow exists. With the guide point in place, an empty list
    // of created objects cannot be put down to a missing start position.
    flow->rooms.emplace_back(room);

    ASSERT_TRUE(FramesUntil([&] { return flow->State() == GameState::Gaming; }, kFrame));
    // Nothing is expected to happen, so the flow gets 200 more frames in which a late guide, step
    // or report could still appear.
    Frames(200, kFrame);
    EXPECT_EQ(flow->State(), GameState::Gaming) << "the tutorial never finishes here";
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(flow->guideObject.Get(), nullptr);
    EXPECT_EQ(flow->currentIndex, 0);
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

struct StayCase
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must differ between cases.
    const char* name;
    GameFlowType level;
    // Whether the bot is expected in the roster after StartServer().
    bool stays;
};

class NewbieBotStayTest : public NewbieServerTest, public ::testing::WithParamInterface<StayCase>
{
};

TEST_P(NewbieBotStayTest, ABotCharacterStartingAfterWaitingStaysOnlyInTheTutorialWithTheTutorialsRole)
{
    WriteFlowLevel(CorvidGameFlowManager_Newbie::TypeName, static_cast<int32_t>(GameFlowType::Newbie), 1, 1,
                   "");
    Battle(RuntimeType::server);
    // The bot is started only once the flow has reached Gaming, that is, after the waiting phase.
    ASSERT_TRUE(FramesUntil(
        [this]
        {
            auto* flow = FlowAs<CorvidGameFlowManager_Newbie>();
            return flow != nullptr && flow->State() == GameState::Gaming;
        },
        kFrame));
    // Both cases load the same tutorial level and differ only in this value, so the flow type
    // alone decides whether the bot stays.
    FlowAs<CorvidGameFlowManager_Newbie>()->FlowType = GetParam().level;
    Engine::SceneObject* object = Engine::SceneObject::Create("Player_Guide");
    object->SetTag("Player");
    auto* bot = object->AddComponent<Player_AI>();
    // As on the tutorial's host, where the avatars are the phone's (no table needed here).
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::host;
    BotCharacter::StartServer(*bot);
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    const std::shared_ptr<PlayerBasicInfo>& profile = bot->PlayerWrap()->BasicInfo();
    ASSERT_TRUE(profile);
    // The profile exists in both cases; what differs is whether the roster knows its UID. Role and
    // AI mark are checked only for a bot that stays.
    EXPECT_EQ(roster->HasPlayerByUid(profile->UID), GetParam().stays);
    if (GetParam().stays)
    {
        EXPECT_EQ(profile->RoleId, BotCharacter::kTutorialRole);
        EXPECT_TRUE(profile->IsAI);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewbieBotStayTest,
                         ::testing::Values(StayCase{"tutorial", GameFlowType::Newbie, true},
                                           StayCase{"other_level", GameFlowType::Goal, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Wobbly::Testing
