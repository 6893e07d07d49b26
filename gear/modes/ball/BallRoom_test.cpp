// The predicted ball end to end: a battle server and two phones over the real room stack, each with its
// own tick engine and command scheduler. The server spawns a predicted ball through the gear factory and
// a goal; the first phone's character runs the ball into the goal. The flow double hears the goal with
// that player's uid, and both phones' predictions of the ball agree with the server's results.
#include "gear/modes/ball/BallComponents.h"
#include "gear/modes/ball/BallTestSupport.h"
#include "gear/modes/ball/SpeedBallGate.h"

#include "gear/core/GearComponents.h"
#include "gear/core/GearFactory.h"
#include "player/character/CharacterTestSupport.h"
#include "player/commands/PredictedCharacterRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace Wobbly::Testing
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

// The ball's controller that measures every comparison of a phone's result with the server's.
class MeasuringBallController : public SpeedBallController
{
public:
    // One peer's figures. The two errors are overwritten by each comparison, so the test judges
    // where the prediction ends up, not its worst moment.
    struct Stats
    {
        int64_t comparisons = 0;
        int64_t corrections = 0;
        float lastError = 0.0f;
        float lastClockError = 0.0f;
    };
    // Static, so the figures outlive the ball, which is removed after the goal; keyed by net
    // master because the peers' copies of the ball run in one process.
    static inline std::map<const Corvid::Network::NetMaster*, Stats> stats;

    bool LocalAndRemoteResultEqual(const CommandType& command) override
    {
        Stats& s = stats[MasterOf()];
        ++s.comparisons;
        s.lastError = Vector3::Distance(command.Result.RigidBodyResult.Position.Vector3,
                                        command.Correction.CorrectionTo.RigidBodyResult.Position.Vector3);
        s.lastClockError =
            std::fabs(command.Result.TimeSinceStart - command.Correction.CorrectionTo.TimeSinceStart);
        // The base class still decides, so measuring changes nothing about when a phone corrects
        // itself.
        return SpeedBallController::LocalAndRemoteResultEqual(command);
    }
    void BeforeCorrection() override
    {
        SpeedBallController::BeforeCorrection();
        ++stats[MasterOf()].corrections;
    }
};

class BallRoomTest : public Corvid::Network::Testing::FacadeProcessTest
{
protected:
    void TearDown() override
    {
        // These process-wide pointers refer to the flow double and to members of this fixture, so
        // they are cleared before the rig stops and its world goes.
        CorvidGameFlowManager::instance = nullptr;
        IWalkerPresentation::SetCurrent(nullptr);
        ICharacterPresentation::SetCurrent(nullptr);
        rig.Stop();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        Engine::Runtime::Reset();
        rig.world.reset();
        FacadeProcessTest::TearDown();
    }
    void Templates()
    {
        Engine::AssetStore store{ContentRoot() + "/gear_test"};
        for (const char* file : {"ball_room", "ball_goal_room"})
        {
            auto loaded = store.LoadTemplate(std::string("templates/") + file + ".json");
            ASSERT_NE(loaded, nullptr) << file;
            // Registered under the root object's name, not the file name: the test spawns
            // "BallRoom" and "BallGoalRoom".
            rig.harness->RegisterTemplate(loaded->Root().name, loaded);
        }
    }
    SpeedBallCmd* BallOn(size_t peer, int32_t viewId)
    {
        // Each peer holds its own copy under the same view id; the result is null before the spawn
        // arrives and after the removal.
        Corvid::Network::CorvidNetworkView* view = rig.ticks[peer].peer->View(viewId);
        return view != nullptr ? view->GetComponent<SpeedBallCmd>() : nullptr;
    }

    PredictedCharacterRig rig{PredictedCharacterRig::Options{}};
    ScriptedJoystick joystick;
    FakeCharacterPresentation presentation;
};

TEST_F(BallRoomTest, APhoneRunsAPredictedBallIntoAGoalAndBothPhonesAgreeWithTheServer)
{
    ASSERT_TRUE(rig.Start()) << rig.error;
    RegisterGearComponents();
    RegisterBallComponents();
    // Takes over the name that RegisterBallComponents has just bound, so it must come after it. In
    // the other order the spawned ball would carry the plain controller and the comparison count
    // would stay 0.
    Engine::ComponentRegistry::Register<MeasuringBallController>("SpeedBallController");
    MeasuringBallController::stats.clear();
    Templates();
    IWalkerPresentation::SetCurrent(&joystick);
    ICharacterPresentation::SetCurrent(&presentation);
    BallFlowDouble* flow = rig.ticks[0].peer->Run(
        []
        {
            auto* f = Engine::SceneObject::Create("LevelFlow")->AddComponent<BallFlowDouble>();
            f->Play(GameState::Gaming);
            return f;
        });
    // IBallFlow::Current and BallFlow::IsGaming find the double only through this pointer, so it
    // is set before the ball is spawned.
    CorvidGameFlowManager::instance = flow;

    // Character at z = -5, ball at 0 and goal at 8 lie on one line, so holding the stick forward
    // is enough to push the ball in.
    const int32_t characterId = rig.SpawnOnPhone({0.0f, 0.75f, -5.0f});
    ASSERT_NE(characterId, 0);
    ASSERT_TRUE(rig.WaitForCharacter(characterId));

    // Three net masters share the process; the server's is made the current one before the server
    // spawns the goal and the ball.
    Corvid::Network::NetMaster::single = rig.ticks[0].master.get();
    const int32_t ballId = rig.ticks[0].peer->Run(
        []
        {
            CorvidNetwork::Instantiate("BallGoalRoom", {0.0f, 0.0f, 8.0f}, Engine::Quaternion::Identity());
            Engine::SceneObject* ball = GearFactory::Instance()->Generate("BallRoom", {0.0f, 0.3f, 0.0f},
                                                                          Engine::Quaternion::Identity());
            // Hands back the view id rather than the object, since the id is what finds the ball
            // on the other peers; 0 stands for a failed spawn.
            return ball != nullptr ? Corvid::Network::CorvidNetworkView::Get(*ball)->ViewID() : 0;
        });
    ASSERT_NE(ballId, 0);
    ASSERT_TRUE(
        rig.FrameUntil([&] { return BallOn(1, ballId) != nullptr && BallOn(2, ballId) != nullptr; }, 200))
        << "both phones hold the ball";

    // The kicker's team scores with the goal; its character runs through the ball towards the goal.
    rig.Copy(0, characterId)->groupId = 0;
    joystick.vertical = 1.0f;
    // Stops at the first goal, or gives up after 600 frames.
    const bool scored = rig.FrameUntil([&] { return !flow->goals.empty(); }, 600);
    joystick.vertical = 0.0f;
    ASSERT_TRUE(scored) << "ball at "
                        << rig.ticks[0].peer->Run([&]
                                                  { return BallOn(0, ballId)->GetTransform()->Position(); });
    ASSERT_EQ(flow->goals.size(), 1u);
    const PlayerBase* kicker = rig.Copy(0, characterId);
    EXPECT_EQ(std::get<1>(flow->goals[0]), 0);
    EXPECT_EQ(std::get<2>(flow->goals[0]), SpeedBallBase::UidOf(*kicker)) << "the kicking phone's player";
    // Uid 0 means nobody, so the equality above would also hold if neither side knew the player.
    EXPECT_NE(std::get<2>(flow->goals[0]), 0u);

    for (size_t phone = 1; phone <= 2; ++phone)
    {
        const auto& s = MeasuringBallController::stats[rig.ticks[phone].master.get()];
        SCOPED_TRACE(phone);
        // Guards the two checks below: a phone that never compared would have zero errors and pass
        // them.
        EXPECT_GT(s.comparisons, 50) << "the phone compared the server's results";
        EXPECT_LT(s.lastError, 0.01f) << "and ends within the position tolerance";
        EXPECT_LT(s.lastClockError, 0.001f);
    }
    // The server's removal reaches the phones.
    EXPECT_TRUE(
        rig.FrameUntil([&] { return BallOn(1, ballId) == nullptr && BallOn(2, ballId) == nullptr; }, 100));
}

} // namespace
} // namespace Wobbly::Testing
