// A predicted one-dimensional command behaviour between a battle server and its owner's client in
// one process, over a fake network with latency and jitter: the server pushes the body once, the
// client corrects once (or blends over several steps) and replays the ticks it had predicted, with
// the bodies of correction listeners frozen meanwhile. Then a hostile client next to a fair one.
#include "engine/loop/EngineTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "net/objects/commands/CommandPhysicsController.h"
#include "net/objects/commands/CommandTestDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

namespace
{

// Records where a body stands when a correction starts and ends (registered after the body's
// correction callback, so it sees the bracket's effect).
class BodyProbe : public IOnCorrection
{
public:
    Engine::Rigidbody* body = nullptr;
    std::vector<std::pair<Engine::Vector3, Engine::Vector3>> brackets;
    void OnCorrectionStart() override { brackets.push_back({body->Position(), {}}); }
    void OnCorrectionEnd() override { brackets.back().second = body->Position(); }
};

class PredictedCommand : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Time::SetMaximumDeltaTime(1.0f);
        world = std::make_unique<Engine::PhysicsWorld>();
        world->SetGravity(Engine::Vector3::Zero());
        logHandle = Engine::Log::AddMainThreadListener(
            [this](std::string_view, std::string_view, Engine::LogKind kind)
            { exceptions += kind == Engine::LogKind::Exception ? 1 : 0; });
    }
    void TearDown() override
    {
        Engine::Log::RemoveListener(logHandle);
        EngineTest::TearDown();
        peers.clear();
        world.reset();
    }
    CommandPeer& AddPeer(int32_t actor)
    {
        peers.push_back(std::make_unique<CommandPeer>(link, actor));
        return *peers.back();
    }
    // A moving crate of the client whose body a correction must freeze.
    Engine::Rigidbody* AddCrate(CommandPeer& peer, BodyProbe& probe)
    {
        Engine::Rigidbody* body = nullptr;
        peer.tick->MakeObject("Crate", 2002, peer.network->local, true,
                              [&](Engine::SceneObject& o)
                              {
                                  o.GetTransform()->SetPosition({0.0f, 0.0f, 10.0f});
                                  body = o.AddComponent<Engine::Rigidbody>();
                                  o.AddComponent<Engine::BoxCollider>();
                                  o.AddComponent<CommandCorrectionCallback>();
                              });
        probe.body = body;
        peer.tick->master->Callbacks().RegisterCallbackInterfaces(probe, true);
        return body;
    }
    static float ServerResult(AxisBehaviour& server, int32_t f, int32_t s)
    {
        return server.CommandAt(f, s).Result.position;
    }

    std::unique_ptr<Engine::PhysicsWorld> world;
    DelayedLink link;
    std::vector<std::unique_ptr<CommandPeer>> peers;
    int logHandle = 0;
    int32_t exceptions = 0;
};

struct LinkCase
{
    int32_t delay;
    int32_t jitter;
    int32_t window;
    int32_t maxCorrections;
};

class PredictedCommandOverLink : public PredictedCommand, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(PredictedCommandOverLink, ConvergesAfterAServerPushWithTheExpectedReplays)
{
    const LinkCase c = GetParam();
    link.delay = c.delay;
    link.jitter = c.jitter;
    CommandPeer& server = AddPeer(1);
    CommandPeer& client = AddPeer(2);
    const auto setUp = [&](AxisBehaviour& b)
    {
        b.interpolationWindowSize = c.window;
        b.pushAfterServerTicks = 150;
    };
    AxisBehaviour* onServer = server.MakeCharacter(2, 2001, setUp);
    AxisBehaviour* onClient = client.MakeCharacter(2, 2001, setUp);
    BodyProbe probe;
    Engine::Rigidbody* crate = AddCrate(client, probe);
    Engine::Collider* crateCollider = crate->GetComponent<Engine::Collider>();
    Frames(1, 0.02f);
    crate->SetVelocity({1.0f, 0.0f, 0.0f});
    onClient->bodiesFrozen = [&] { return crate->IsKinematic() && !crateCollider->Enabled(); };

    // 3 s before the push: the prediction agrees with the server.
    Frames(149, 0.02f);
    EXPECT_EQ(client.scheduler->Corrections(), 0);
    EXPECT_GT(onServer->serverTicks, 100);
    Frames(350, 0.02f);
    const int64_t corrections = client.scheduler->Corrections();
    Frames(100, 0.02f);
    EXPECT_EQ(client.scheduler->Corrections(), corrections) << "converged: none in the last 2 s";
    EXPECT_GE(corrections, 1);
    EXPECT_LE(corrections, c.maxCorrections);

    // Every correction replayed exactly the ticks from the corrected to the latest executed one,
    // within the prediction window, with the crate frozen and IsResimulating set.
    ASSERT_EQ(onClient->replays.size(), static_cast<size_t>(corrections));
    EXPECT_EQ(onClient->replays, onClient->expectedReplays);
    for (const int32_t replay : onClient->replays)
    {
        EXPECT_GE(replay, 1);
        EXPECT_LE(replay, 2 * client.scheduler->AheadTicks() + 2);
    }
    // Without jitter the client stands a constant lead ahead of the newest result; the correction
    // replays exactly that lead (the step's own prediction adds one tick to what the statistics show).
    if (c.jitter == 0)
    {
        ASSERT_EQ(onClient->replays.size(), 1u);
        EXPECT_EQ(onClient->replays[0], client.scheduler->RealAheadTicks() - 1);
    }
    EXPECT_EQ(client.scheduler->ResimulatedTicks(), onClient->resimulated);
    EXPECT_EQ(onClient->resimulatedWhileFrozen, onClient->resimulated);
    EXPECT_EQ(onClient->resimulatedWhileFlagged, onClient->resimulated);
    EXPECT_FALSE(CommandScheduler::IsResimulating());
    ASSERT_EQ(probe.brackets.size(), static_cast<size_t>(corrections));
    for (const auto& [start, end] : probe.brackets)
        EXPECT_EQ(start, end) << "the crate moved inside a bracket";
    EXPECT_FALSE(crate->IsKinematic());
    EXPECT_TRUE(crateCollider->Enabled());
    EXPECT_GT(crate->Position().x, 5.0f) << "and moved outside them";

    // Client and server agree on the newest result and on the server's latest tick, push included.
    const int32_t f = onClient->latestReceivedClientFrameId;
    const int32_t s = onClient->latestReceivedClientSubFrameId;
    EXPECT_NEAR(onClient->CommandAt(f, s).Result.position, ServerResult(*onServer, f, s), 1e-4f);
    // The later of the two peers' latest ticks that both ran (the client's simulation may stand behind
    // the server when the link is slow: its lead over the newest result is capped).
    int32_t tf = onServer->latestExecuteServerFrameId;
    int32_t ts = onServer->latestExecuteServerSubFrameId;
    if (onClient->Ticks().LooseCompareFrames(onClient->latestExecuteClientFrameId,
                                             onClient->latestExecuteClientSubFrameId, tf, ts) < 0)
    {
        tf = onClient->latestExecuteClientFrameId;
        ts = onClient->latestExecuteClientSubFrameId;
    }
    EXPECT_NEAR(onClient->CommandAt(tf, ts).Result.position, ServerResult(*onServer, tf, ts), 1e-4f);
    EXPECT_NEAR(onServer->x, onServer->serverTicks * AxisBehaviour::speed * AxisBehaviour::dt + 1.0f, 1e-3f);
    EXPECT_EQ(exceptions, 0);
}

// One correction when it takes the server's result at once; a blend over six steps corrects at
// every result until the error is gone.
INSTANTIATE_TEST_SUITE_P(Links, PredictedCommandOverLink,
                         testing::Values(LinkCase{2, 0, 1, 1}, LinkCase{5, 3, 1, 1}, LinkCase{5, 3, 6, 60}));

TEST_F(PredictedCommand, AHostileClientMovesNoFasterThanAFairOne)
{
    link.delay = 3;
    link.jitter = 2;
    CommandPeer& server = AddPeer(1);
    CommandPeer& fair = AddPeer(2);
    CommandPeer& hostile = AddPeer(3);
    AxisBehaviour* fairOnServer = server.MakeCharacter(2, 2001);
    AxisBehaviour* hostileOnServer = server.MakeCharacter(3, 3001);
    fair.MakeCharacter(2, 2001);
    AxisBehaviour* cheat = hostile.MakeCharacter(3, 3001);

    // Its frame ids claim a lead of 100 ticks (34 frames); later they jump about at random.
    std::mt19937 random(99);
    bool jumping = false;
    hostile.network->rewrite = [&](uint8_t code, std::vector<uint8_t>& content)
    {
        if (code != NetMsgSends::SERVER_CLIENT_MSG_ID || content.empty())
            return;
        int32_t position = 0;
        const auto frame =
            static_cast<int32_t>(Corvid::Compression::ArraySerializeExt::Read(content, position, 5));
        const int32_t offset = jumping ? std::uniform_int_distribution<int32_t>(0, 33)(random) : 34;
        position = 0;
        Corvid::Compression::ArraySerializeExt::Write(content, static_cast<uint64_t>((frame + offset) % 30),
                                                      position, 5);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float fairAt4s = 0.0f;
    for (int32_t step = 0; step < 500; ++step)
    {
        jumping = step >= 200;
        cheat->nextForce =
            step % 5 == 0 ? Engine::Vector3{nan, 0.0f, 0.0f} : Engine::Vector3{50.0f, 0.0f, 0.0f};
        cheat->nextFacing =
            step % 7 == 0 ? Engine::Quaternion{0.0f, 0.0f, 0.0f, 0.0f} : Engine::Quaternion::Identity();
        Frames(1, 0.02f);
        if (step == 399)
            fairAt4s = fairOnServer->x;
    }
    // The fair client runs at its full speed of 5 units per second...
    EXPECT_NEAR(fairOnServer->x - fairAt4s, 100 * AxisBehaviour::speed * AxisBehaviour::dt, 0.2f);
    // ... and the hostile one no faster, however much force and lead it claims.
    const float slack = 2 * hostileOnServer->maxDejitterBuffer * AxisBehaviour::speed * AxisBehaviour::dt;
    EXPECT_LE(hostileOnServer->x, fairOnServer->x + slack);
    EXPECT_GT(hostileOnServer->ClampedInputs(), 100u);
    EXPECT_GT(hostileOnServer->RefusedInputs(), 20u);
    EXPECT_GT(hostileOnServer->RefusedLeads(), 0u);
    EXPECT_EQ(fairOnServer->RefusedInputs() + fairOnServer->ClampedInputs() + fairOnServer->RefusedLeads(),
              0u);
    EXPECT_TRUE(std::isfinite(hostileOnServer->x));
    EXPECT_EQ(exceptions, 0);
}

} // namespace
