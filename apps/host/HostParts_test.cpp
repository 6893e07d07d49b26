// The host's own parts: the stand-ins of the lobby's user guide and of the analytics service, the stick
// axes of the pilot, and the finish report's line.
#include "apps/host/GatewayLink.h"
#include "apps/host/StepReports.h"
#include "apps/host/TutorialPilot.h"
#include "apps/host/UserGuideStandIn.h"
#include "engine/loop/EngineTest.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/sdk/AnalyticsManager.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/battle.msg.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly
{
namespace
{

class HostParts : public Engine::EngineTest
{
protected:
    void TearDown() override
    {
        // The installed callbacks capture the fixture and write into its lines, so they are
        // removed before it goes away, even when a test stops at a failed assertion.
        UserGuideStandIn::Uninstall();
        StepReports::Uninstall();
        EngineTest::TearDown();
    }
    std::vector<std::string> lines;
};

TEST_F(HostParts, TheUserGuideStandInAnswersTheBridgeAndKeepsEachSave)
{
    ASSERT_TRUE(UserGuideStandIn::Install(3, [this](const std::string& line) { lines.push_back(line); }));
    FrameWork::AppdomainManager* bridge = FrameWork::AppdomainManager::Instance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->GetCurrentProgress(), 3);
    // One save through the bridge has to show up in three places: the progress read back, the list
    // of saves and the written line.
    bridge->ServerSetUserGuideProgress(4);
    EXPECT_EQ(bridge->GetCurrentProgress(), 4) << "the saved room is the next start";
    EXPECT_EQ(UserGuideStandIn::Saves(), (std::vector<uint32_t>{4}));
    EXPECT_EQ(lines, (std::vector<std::string>{"progress saved 4"}));
    UserGuideStandIn::Uninstall();
    EXPECT_EQ(FrameWork::AppdomainManager::Instance(), nullptr) << "no bridge: no resume";
}

TEST_F(HostParts, OnlyTheTutorialsStepEventsBecomeLines)
{
    ASSERT_TRUE(StepReports::Install([this](const std::string& line) { lines.push_back(line); }));
    auto& analytics = FrameWork::Analytics::AnalyticsManager::Inst();
    // An event with another name comes first; it must add neither a step nor a line.
    analytics.LogEvent("100.0.0.0.13702").AddParam("OnOff", "1").Flush();
    analytics.LogEvent(StepReports::kStepEvent)
        .AddParam("userID", "1")
        .AddParam("NewStepNum", "11002")
        .Flush();
    analytics.LogEvent(StepReports::kStepEvent)
        .AddParam("userID", "1")
        .AddParam("NewStepNum", "15020")
        .Flush();
    // The steps keep only the step number, in the order flushed, while the lines add the user.
    EXPECT_EQ(StepReports::Steps(), (std::vector<std::string>{"11002", "15020"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"step 11002 user=1", "step 15020 user=1"}));
}

// Each case gives a world direction, the walker's yaw in degrees and the axes expected. Lengths
// such as 4, 3 and 2 all give a full push of 1, so only the direction counts. Height is ignored:
// with nothing left on the ground plane, both axes are 0.
TEST(HostPilot, StickAxesFollowTheWalkersHeading)
{
    struct Case
    {
        Engine::Vector3 direction;
        float yaw;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {{0, 0, 4}, 0.0f, 0.0f, 1.0f},   // ahead
        {{3, 0, 0}, 0.0f, 1.0f, 0.0f},   // to the right
        {{0, 0, 1}, 90.0f, -1.0f, 0.0f}, // world ahead is left of a walker facing +x
        {{1, 0, 0}, 90.0f, 0.0f, 1.0f},  {{0, 0, -2}, 180.0f, 0.0f, 1.0f},
        {{0, 5, 0}, 0.0f, 0.0f, 0.0f}, // straight up: no push
    };
    for (const Case& c : cases)
    {
        // 9 lies outside the axis range, so an output that StickAxes leaves unwritten fails the
        // check, also in the case that expects 0.
        float h = 9.0f;
        float v = 9.0f;
        TutorialPilot::StickAxes(c.direction, c.yaw, h, v);
        // The tolerance is needed because the sine and cosine of 90 or 180 degrees are not exact
        // in float.
        EXPECT_NEAR(h, c.horizontal, 1e-4f) << c.direction.x << " " << c.direction.z << " yaw " << c.yaw;
        EXPECT_NEAR(v, c.vertical, 1e-4f) << c.direction.x << " " << c.direction.z << " yaw " << c.yaw;
    }
}

TEST(HostGateway, TheFinishReportLineNamesTheBattleAndEachRecord)
{
    // The mode, and the record's rank and team, are left unset on purpose of the check below: they
    // must still appear in the line, as 0.
    Halberd::Battle::BattleFinishReq report;
    report.SetBattleId(77);
    report.SetLevelId(20);
    report.SetStartTime(1000);
    report.SetFinishTime(2000);
    auto record = FrameworkHotfix::MsgHelper::Acquire<Halberd::Battle::Record>();
    record->SetUid(1001);
    record->SetWin(1);
    record->SetAccomplishStatus(1);
    record->SetBattleGroup(255);
    report.Records().push_back(std::move(record));
    // Encoding first sends the check through the byte overload, which decodes and then calls the
    // report overload, so one comparison covers both.
    const std::vector<uint8_t> bytes = report.ToByteArray();
    EXPECT_EQ(DescribeFinishReport(bytes),
              "battle=77 level=20 mode=0 start=1000 finish=2000 record uid=1001 win=1 "
              "accomplish=1 rank=0 group=255 team=0");
    // Each byte has the continuation bit set, so the first protobuf tag never ends and decoding
    // fails. Only the size, 3, reaches the text.
    const std::vector<uint8_t> garbage{0xff, 0xff, 0xff};
    EXPECT_EQ(DescribeFinishReport(garbage), "undecodable (3 bytes)");
}

} // namespace
} // namespace Wobbly
