// The survive track's stage notices reach the level-9 bots: each laid-out stage's end point, a little
// after the stage is placed, shifted to a side.
#include "bots/inputs/NpcCharacterInputLevel9.h"

#include "gear/modes/survive/SurviveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

class SurviveBotTest : public Testing::SurviveTest
{
};

TEST_F(SurviveBotTest, EachLaidOutStageSendsItsBotsToItsEndPointShiftedToASide)
{
    Testing::GearCharacter bot = Member("Bot", 0, 1, Testing::Who::Bot, {0.0f, 0.75f, 5.0f});
    auto* input = bot.object->AddComponent<NpcCharacterInputLevel9>();
    Steps(1);
    Flow<Testing::SurviveFlowDouble>(GameState::Counting);
    Hotstage* start = StartStage({{"stage_obstacle", 1}, {"stage_obstacle", 1}});
    // Not before the notice delay.
    Steps(2);
    EXPECT_EQ(input->currTarget, Vector3::Zero());
    Steps(6);
    Hotstage* notifying = start->NextStage() != nullptr ? start->NextStage() : start;
    const Vector3 end = input->currTarget;
    EXPECT_FLOAT_EQ(std::fabs(end.x - notifying->endPoint.x), 2.0f);
    EXPECT_EQ(end.z, notifying->endPoint.z);

    // The next stage, laid out when the leader passes the door, moves the bots on.
    Enter(*start);
    Steps(8);
    ASSERT_NE(start->NextStage()->NextStage(), nullptr);
    const Vector3 further = input->currTarget;
    EXPECT_EQ(further.z, start->NextStage()->NextStage()->endPoint.z);
    EXPECT_FLOAT_EQ(std::fabs(further.x - start->NextStage()->NextStage()->endPoint.x), 2.0f);
}

} // namespace
} // namespace Wobbly
