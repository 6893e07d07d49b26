/*
 * Tests both flows by writing a small level, running frames until the wanted state is reached and
 * then calling the flow directly. The fixtures build on each other: the base one gives typed
 * access to the running pearl flow, one adds the content's cup template, and one writes a target
 * with three points. Touches are made by calling the trigger handler, not by moving bodies, so a
 * test decides exactly which frame a touch falls in. Results are read from the winner and loser
 * lists and from the flow's public counters.
 */
#include "modes/race/GameFlowManager_Pearl.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Renderer.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearComponents.h"
#include "gear/modes/party/Cup.h"
#include "modes/race/LevelFlowTestSupport.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "player/character/CharacterServices.h"
#include "player/character/Grabable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace Wobbly::Testing
{
namespace
{

class PearlTest : public LevelFlowFixture
{
protected:
    // The result is null until the level's flow exists, so a test has to wait for it before using
    // it.
    GameFlowManager_Pearl* Pearl() const { return FlowAs<GameFlowManager_Pearl>(); }
};

// One run of the clock test: the flow's type name and the bit that WriteFlowLevel takes along with
// it.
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
    // Four players and a two-second clock; nobody scores, so only the clock can end the level.
    WriteFlowLevel(GetParam().type, GetParam().flowBit, 4, 1, R"("gameDuration": 2)");
    StartLevel();
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners().size(), 4u) << "a level without rules eliminates nobody";
    EXPECT_TRUE(Losers().empty());
    // Settlement must have stamped each racer, so a quit time left at zero means that one was
    // skipped.
    for (PlayerBase* character : racers)
        EXPECT_GT(character->PlayerWrap()->QuitTime(), 0);
}

// The last argument names each case after its flow type, so a failure shows which flow broke.
INSTANTIATE_TEST_SUITE_P(Flows, RulelessLevelTest,
                         ::testing::Values(RulelessCase{GameFlowManager_Pearl::TypeName, 16}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(PearlTest, ADeliveryIsTakenOnlyForTheSendersOwnCharacterAndAGroupThatExists)
{
    WriteFlowLevel(GameFlowManager_Pearl::TypeName, 16, 3, 1, R"("gameDuration": 60)");
    Battle(RuntimeType::host);
    // The flow has to exist before the next wait, which calls State() on it without a null check.
    ASSERT_TRUE(FramesUntil([this] { return Pearl() != nullptr; }, kFrame));
    // A human has to join, because the flow refuses deliveries for characters that are not a
    // Player.
    TestHuman* own = TestHuman::Join(7);
    ASSERT_TRUE(FramesUntil([this] { return Pearl()->State() == GameState::Gaming; }, kFrame));
    GiveViews();
    // The test calls the flow outside a received call, so there is no sender and IsMine alone
    // decides whose character it is.
    own->View()->SetIsMine(true);
    // Picks a racer that is not the human, wherever the human stands in the list.
    PlayerBase* other = racers[0] != own ? racers[0] : racers[1];
    struct Delivery
    {
        int32_t playerNr;
        int32_t group;
        bool taken;
    };
    // Groups 0 and 3 are the two ends of the valid range, and 4 and -1 lie just outside it. The
    // last two rows use a valid group but name someone else's character and a player number nobody
    // has.
    const Delivery deliveries[] = {
        {own->GetPlayerNr(), 0, true},   {own->GetPlayerNr(), 3, true},    {own->GetPlayerNr(), 4, false},
        {own->GetPlayerNr(), -1, false}, {other->GetPlayerNr(), 1, false}, {12345, 1, false},
    };
    int32_t refused = 0;
    for (const Delivery& d : deliveries)
    {
        Pearl()->AccountPlayerPearl(d.playerNr, d.group);
        refused += d.taken ? 0 : 1;
        // Compared after each delivery, so a wrong answer is pinned to its row; the count ends at
        // 4.
        EXPECT_EQ(Pearl()->refusedDeliveries, refused) << d.playerNr << " group " << d.group;
    }
    EXPECT_EQ(Pearl()->deliveryWarnings, 1) << "two deliveries within a second: one warning";
    // Goes past the one-second warning interval, so the next delivery from the same sender is
    // logged again.
    Run(1.1f, kFrame);
    // Through the character's delivery command, as the scoring area calls it.
    own->CmdAccountPlayerPearl(own->GetPlayerNr(), 2);
    EXPECT_EQ(Pearl()->deliveryWarnings, 2);
    EXPECT_EQ(Pearl()->GroupScore, (std::vector<float>{0, 0, 0, 0})) << "a delivery banks nothing";
    EXPECT_EQ(Pearl()->State(), GameState::Gaming);
}

// The pearl level with the content's cup, which the flow hands out over the network.
class PearlCupsTest : public PearlTest
{
protected:
    void SetUp() override
    {
        // The base set-up and the component registrations come before the template is loaded,
        // since the cup is built from registered component types.
        PearlTest::SetUp();
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        RegisterGearComponents();
        content =
            std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        auto cup = content->LoadTemplate(FrameWork::ResourceLoader::Resolve("Level10_Cup"));
        ASSERT_NE(cup, nullptr);
        // Registered under the same name that the level below gives as cupTemplate; the two must
        // match for the cups to be made.
        Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate("Level10_Cup", cup);
    }
    void TearDown() override
    {
        PearlTest::TearDown();
        // The loader holds a plain pointer to the store, which dies with this fixture, so it is
        // cleared to keep later tests from reaching a destroyed store.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
    }
    std::unique_ptr<Engine::AssetStore> content;
};

TEST_F(PearlCupsTest, EveryoneGetsACupAtTheStartOfPlayAndBankedPointsGoToTheAreasGroup)
{
    WriteFlowLevel(GameFlowManager_Pearl::TypeName, 16, 3, 1,
                   R"("gameDuration": 60, "groupNum": 2, "cupTemplate": "Level10_Cup")");
    // Stops at the intro, so the absence of cups can be checked before play starts.
    UntilIntro();
    for (PlayerBase* character : racers)
        EXPECT_EQ(Cup::Of(*character), nullptr) << "no cup before play";
    ASSERT_TRUE(FramesUntil([this] { return Pearl()->State() == GameState::Gaming; }, kFrame));
    Frames(1, kFrame);
    EXPECT_EQ(Pearl()->cupsGiven, 3);
    for (PlayerBase* character : racers)
    {
        Cup* cup = Cup::Of(*character);
        // An assertion that ends the test, since the next lines read the cup's position through
        // this pointer.
        ASSERT_NE(cup, nullptr);
        EXPECT_LT(Engine::Vector3::Distance(cup->GetTransform()->Position(),
                                            character->GetTransform()->Position() + cup->cupPosOffset),
                  0.01f)
            << "the cup rides on its owner";
    }

    IPearlBank* bank = Pearl();
    // Group 1 receives 3 and then 2 points, which makes 5, and group 0 receives 1. The pearl
    // counts differ from the points in the first two calls, so adding pearls by mistake would give
    // other totals.
    EXPECT_TRUE(bank->BankPearls(*racers[0], 1, 2, 3));
    EXPECT_TRUE(bank->BankPearls(*racers[1], 1, 1, 2));
    EXPECT_TRUE(bank->BankPearls(*racers[1], 0, 1, 1));
    // GroupScore has four entries, but groupNum is 2 here, so index 2 is already out of range.
    EXPECT_FALSE(bank->BankPearls(*racers[2], 2, 1, 1)) << "the level has two groups";
    EXPECT_FALSE(bank->BankPearls(*racers[2], -1, 1, 1));
    EXPECT_EQ(Pearl()->GroupScore, (std::vector<float>{1, 5, 0, 0}));
}

class GrabTargetTest : public PearlTest
{
protected:
    void SetUp() override
    {
        PearlTest::SetUp();
        Engine::RegisterPhysicsComponents();
        // The level's target is this component, so its type must be known before the level is
        // loaded.
        Engine::ComponentRegistry::Register<GrabableEgg>("GrabableEgg");
    }
    // A target (object 30) with its touch volume and three points (objects 40 to 42) along x.
    void Write(int32_t players, int32_t totalNum, int32_t seconds)
    {
        // The target refers to the grabable component, id 31, and not to its object 30, while the
        // points refer to whole objects. The touch volume sits on the same object as the grabable,
        // where Touch looks for it.
        WriteFlowLevel(
            GameFlowManager_GrabTarget::TypeName, 4, players, 1,
            R"("gameDuration": )" + std::to_string(seconds) + R"(, "TotalNum": )" + std::to_string(totalNum) +
                R"(, "target": {"ref": 31}, "targetPoints": [{"ref": 40}, {"ref": 41}, {"ref": 42}])",
            R"(, {"id": 30, "name": "Target", "components": [)"
            R"({"type": "SphereCollider", "fields": {"isTrigger": true}, "id": 32},)"
            R"({"type": "GrabableEgg", "id": 31}, {"type": "GrabTargetArea", "id": 33}]})"
            R"(, {"id": 40, "name": "Point0", "transform": {"position": [10, 0, 0]}})"
            R"(, {"id": 41, "name": "Point1", "transform": {"position": [20, 0, 0]}})"
            R"(, {"id": 42, "name": "Point2", "transform": {"position": [30, 0, 0]}})");
    }
    GameFlowManager_GrabTarget* Grab() const { return FlowAs<GameFlowManager_GrabTarget>(); }
    Engine::Vector3 TargetPosition() const { return Grab()->target->GetTransform()->Position(); }
    // The character's body touches the target's volume.
    void Touch(PlayerBase* character)
    {
        // The collider must be on the character's own object, because the area looks for
        // PlayerBase there. A racer without one gets a sphere.
        Engine::Collider* body = character->GetComponent<Engine::Collider>();
        if (body == nullptr)
            body = character->GetSceneObject()->AddComponent<Engine::SphereCollider>();
        Grab()->target->GetComponent<GrabTargetArea>()->OnTriggerEnter(*body);
    }
};

TEST_F(GrabTargetTest, EachTouchWhilePlayingGrabsOnceAndTheLastGrabEndsTheLevelWithTheRestLosing)
{
    // Four players, two grabs and sixty seconds, so that the second grab and not the clock ends
    // the level.
    Write(4, 2, 60);
    UntilIntro();
    EXPECT_EQ(TargetPosition(), Engine::Vector3(10, 0, 0)) << "the target starts on its first point";
    Touch(racers[0]);
    EXPECT_EQ(Grab()->grabs, 0) << "no grab before play";
    ASSERT_TRUE(FramesUntil([this] { return Grab()->State() == GameState::Gaming; }, kFrame));

    Touch(racers[0]);
    EXPECT_EQ(Grab()->grabs, 1);
    EXPECT_EQ(racers[0]->PlayerWrap()->State(), PlayerState::Finished);
    EXPECT_FALSE(racers[0]->GetSceneObject()->ActiveSelf()) << "the grabber leaves the field";
    EXPECT_EQ(TargetPosition(), Engine::Vector3(20, 0, 0)) << "the target moves on";
    // No frame has run since the first grab, so the frame number is unchanged and the flow must
    // refuse this touch.
    Touch(racers[1]);
    EXPECT_EQ(Grab()->grabs, 1) << "a touch in the frame the target moved away is stale";
    EXPECT_EQ(racers[1]->PlayerWrap()->State(), PlayerState::Playing);

    // A single frame is enough to raise the frame number, after which the same racer's touch
    // counts.
    Run(kFrame, kFrame);
    Touch(racers[1]);
    EXPECT_EQ(Grab()->grabs, 2);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Winners(), (std::vector<uint64_t>{Uid(racers[0]), Uid(racers[1])}))
        << "in the order they grabbed";
    // The losers follow the roster's order, as settlement walks the playing list.
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(racers[2]), Uid(racers[3])}));
    for (PlayerBase* character : racers)
        EXPECT_GT(character->PlayerWrap()->QuitTime(), 0);
}

TEST_F(GrabTargetTest, TheClockEndsTheLevelAndWhoeverDidNotGrabLoses)
{
    // All three players would have to grab to end the level early, but only one does, so the
    // two-second clock ends it.
    Write(3, 3, 2);
    StartLevel();
    // The last racer grabs, so a winner chosen by roster order would not pass.
    Touch(racers[2]);
    ASSERT_TRUE(UntilLevelOver());
    EXPECT_EQ(Grab()->grabs, 1);
    EXPECT_EQ(Winners(), (std::vector<uint64_t>{Uid(racers[2])}));
    EXPECT_EQ(Losers(), (std::vector<uint64_t>{Uid(racers[0]), Uid(racers[1])}));
}

TEST_F(PearlTest, TheGrabTargetFlowKeepsItsAuthoredValuesAndNoInstance)
{
    // No target or points are given, so placing the target has nothing to move and the level must
    // still start.
    WriteFlowLevel(GameFlowManager_GrabTarget::TypeName, 4, 2, 1,
                   R"("gameDuration": 60, "TotalNum": 5, "hint": {"ref": 20})");
    StartLevel();
    auto* grab = FlowAs<GameFlowManager_GrabTarget>();
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->TotalNum, 5);
    EXPECT_NE(grab->hint.Get(), nullptr);
    // Instance() stays null even while this flow runs; Current() is the way to reach it.
    EXPECT_EQ(GameFlowManager_GrabTarget::Instance(), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
