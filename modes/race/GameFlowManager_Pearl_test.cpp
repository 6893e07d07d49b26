#include "modes/race/GameFlowManager_Pearl.h"

#include "modes/race/LevelFlowTestSupport.h"
#include "player/character/CharacterServices.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class PearlTest : public LevelFlowFixture
{
protected:
    GameFlowManager_Pearl* Pearl() const { return FlowAs<GameFlowManager_Pearl>(); }
};

struct RulelessCase
{
    const char* type;
    int32_t flowBit;
};

class RulelessLevelTest : public PearlTest, public ::testing::WithParamInterface<RulelessCase>
{
};

TEST_P(RulelessLevelTest, TheClockEndsTheLevelWithEveryoneStillPlayingAWinner)
{
    WriteFlowLevel(GetParam().type, GetParam().flowBit, 4, 1, R"("gameDuration": 2)");
    StartLevel();
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners().size(), 4u) << "a level without rules eliminates nobody";
    EXPECT_TRUE(Losers().empty());
    for (PlayerBase* character : racers)
        EXPECT_GT(character->PlayerWrap()->QuitTime(), 0);
}

INSTANTIATE_TEST_SUITE_P(Flows, RulelessLevelTest,
                         ::testing::Values(RulelessCase{GameFlowManager_Pearl::TypeName, 16},
                                           RulelessCase{GameFlowManager_GrabTarget::TypeName, 4}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(PearlTest, ADeliveryIsTakenOnlyForTheSendersOwnCharacterAndAGroupThatExists)
{
    WriteFlowLevel(GameFlowManager_Pearl::TypeName, 16, 3, 1, R"("gameDuration": 60)");
    Battle(RuntimeType::host);
    ASSERT_TRUE(FramesUntil([this] { return Pearl() != nullptr; }, kFrame));
    TestHuman* own = TestHuman::Join(7);
    ASSERT_TRUE(FramesUntil([this] { return Pearl()->State() == GameState::Gaming; }, kFrame));
    GiveViews();
    own->View()->SetIsMine(true);
    PlayerBase* other = racers[0] != own ? racers[0] : racers[1];
    struct Delivery
    {
        int32_t playerNr;
        int32_t group;
        bool taken;
    };
    const Delivery deliveries[] = {
        {own->GetPlayerNr(), 0, true},   {own->GetPlayerNr(), 3, true},    {own->GetPlayerNr(), 4, false},
        {own->GetPlayerNr(), -1, false}, {other->GetPlayerNr(), 1, false}, {12345, 1, false},
    };
    int32_t refused = 0;
    for (const Delivery& d : deliveries)
    {
        Pearl()->AccountPlayerPearl(d.playerNr, d.group);
        refused += d.taken ? 0 : 1;
        EXPECT_EQ(Pearl()->refusedDeliveries, refused) << d.playerNr << " group " << d.group;
    }
    EXPECT_EQ(Pearl()->deliveryWarnings, 1) << "two deliveries within a second: one warning";
    Run(1.1f, kFrame);
    // Through the character's delivery command, as the scoring area calls it.
    own->CmdAccountPlayerPearl(own->GetPlayerNr(), 2);
    EXPECT_EQ(Pearl()->deliveryWarnings, 2);
    EXPECT_EQ(Pearl()->GroupScore, (std::vector<float>{0, 0, 0, 0})) << "a delivery banks nothing";
    EXPECT_EQ(Pearl()->State(), GameState::Gaming);
}

TEST_F(PearlTest, TheGrabTargetFlowKeepsItsAuthoredValuesAndNoInstance)
{
    WriteFlowLevel(GameFlowManager_GrabTarget::TypeName, 4, 2, 1,
                   R"("gameDuration": 60, "TotalNum": 5, "hint": {"ref": 20})");
    StartLevel();
    auto* grab = FlowAs<GameFlowManager_GrabTarget>();
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->TotalNum, 5);
    EXPECT_NE(grab->hint.Get(), nullptr);
    EXPECT_EQ(GameFlowManager_GrabTarget::Instance(), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
