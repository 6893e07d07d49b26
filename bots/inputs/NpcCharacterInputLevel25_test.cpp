// The territory bot's input on a small grid: it asks for a loop once a second while the level plays,
// follows loops of at least two cells, goes idle within 2.5 of the loop's end, and the grid and the
// level flow put it back to idle.
#include "bots/inputs/NpcCharacterInputLevel25.h"

#include "bots/AIProvider.h"
#include "gear/modes/territory/TerritoryTestSupport.h"
#include "player/walker/AdvancedWalkerController.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using Engine::Vector3;
using Testing::GearCharacter;
using Testing::Who;

class TerritoryBotTest : public Testing::TerritoryTest
{
protected:
    struct TerritoryBot
    {
        GearCharacter character;
        NpcCharacterInputLevel25* input = nullptr;
    };
    TerritoryBot MakeTerritoryBot(int32_t team, int32_t nr)
    {
        TerritoryBot b;
        b.character = Runner("Bot" + std::to_string(nr), team, nr, Who::Bot);
        b.input = b.character.object->AddComponent<NpcCharacterInputLevel25>();
        // Steering is not under test: the walker keeps its own input.
        return b;
    }
    // A 13 x 13 grid with one base cell of team 0 in the middle and one of team 1 at the side.
    void SmallGrid()
    {
        std::vector<std::string> map(13, std::string(13, '.'));
        map[6][6] = 'r';
        map[6][1] = 'b';
        Grid(map);
    }
};

TEST_F(TerritoryBotTest, AsksForALoopEverySecondOnlyWhileTheLevelPlays)
{
    flow->Play(GameState::Counting);
    SmallGrid();
    TerritoryBot bot = MakeTerritoryBot(0, 1);
    Seconds(2.5f);
    EXPECT_EQ(bot.input->State(), Level25State::Idle);
    EXPECT_FALSE(bot.input->HasPath());

    flow->Play(GameState::Gaming);
    Seconds(1.05f);
    ASSERT_EQ(bot.input->State(), Level25State::Create);
    ASSERT_GE(bot.input->Path().size(), 2u);
    // The loop starts at the team's border cell and goes round it.
    EXPECT_EQ(bot.input->Path().front().position, Cell(6, 6)->GetTransform()->Position());
    for (const NpcCharacterInput::Waypoint& w : bot.input->Path())
        EXPECT_EQ(w.roll, 0.0f);

    // Going idle while the level is over: idle until it plays again.
    flow->Play(GameState::Ending);
    bot.input->SetIdle();
    Seconds(2.5f);
    EXPECT_EQ(bot.input->State(), Level25State::Idle);
    flow->Play(GameState::Gaming);
    Seconds(1.05f);
    EXPECT_EQ(bot.input->State(), Level25State::Create);
}

TEST_F(TerritoryBotTest, ALoopOfFewerThanTwoCellsOrNoGridLeavesTheBotIdle)
{
    TerritoryBot before = MakeTerritoryBot(0, 1);
    Seconds(1.5f);
    EXPECT_EQ(before.input->State(), Level25State::Idle);
    // Team 2 has no ground on this grid: no loop.
    SmallGrid();
    TerritoryBot homeless = MakeTerritoryBot(2, 2);
    Seconds(2.5f);
    EXPECT_EQ(homeless.input->State(), Level25State::Idle);
    EXPECT_FALSE(homeless.input->HasPath());
    // The grid set up after the bot started is found.
    EXPECT_EQ(before.input->State(), Level25State::Create);
}

TEST_F(TerritoryBotTest, TheLoopEndsWithinTwoAndAHalfOfItsLastCell)
{
    SmallGrid();
    TerritoryBot bot = MakeTerritoryBot(0, 1);
    Seconds(1.05f);
    ASSERT_EQ(bot.input->State(), Level25State::Create);
    EXPECT_EQ(bot.input->CheckDistance(), 2.5f);
    const int32_t last = static_cast<int32_t>(bot.input->Path().size()) - 1;
    const Vector3 end = bot.input->Path().back().position;
    struct Case
    {
        float away;
        int32_t checkPoint;
        Level25State state;
    };
    for (const Case c : {Case{2.6f, last, Level25State::Create}, Case{2.4f, last - 1, Level25State::Create},
                         Case{2.4f, last, Level25State::Idle}})
    {
        SCOPED_TRACE(c.away);
        bot.input->_level25State = Level25State::Create;
        bot.input->setCurrentCheckPoint(c.checkPoint);
        const Vector3 at = c.checkPoint == last ? end : bot.input->target;
        bot.character.object->GetTransform()->SetPosition(at + Vector3(c.away, 0.0f, 0.0f));
        // Only the last waypoint ends the loop; a nearer one is passed.
        bot.input->CheckArrival();
        if (c.checkPoint != last)
        {
            EXPECT_GT(bot.input->CurrentCheckPoint(), c.checkPoint);
            continue;
        }
        EXPECT_EQ(bot.input->State(), c.state);
    }
}

TEST_F(TerritoryBotTest, TheGridAndTheLevelFlowPutTheBotBackToIdle)
{
    SmallGrid();
    TerritoryBot bot = MakeTerritoryBot(0, 1);
    Seconds(1.05f);
    ASSERT_EQ(bot.input->State(), Level25State::Create);
    // The cell it entered is told to it.
    Cell(5, 5)->TriggerEnter(*bot.character.collider);
    EXPECT_EQ(bot.input->currentIndex, Engine::Vector2(5, 5));

    // The bulb flow's game start: idle, attacks blocked.
    AIProvider::SetNpcState(Character(bot.character), NpcState::FindPath, true);
    EXPECT_EQ(bot.input->State(), Level25State::Idle);
    EXPECT_EQ(bot.input->GetNpcState(), NpcState::FindPath);
    EXPECT_FALSE(bot.character.walker->enableAttack);

    // Another flow's state leaves the loop alone.
    bot.input->_level25State = Level25State::Create;
    AIProvider::SetNpcState(Character(bot.character), NpcState::FindPath, false);
    EXPECT_EQ(bot.input->State(), Level25State::Create);
}

} // namespace
} // namespace Wobbly
