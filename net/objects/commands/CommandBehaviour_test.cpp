#include "net/objects/commands/CommandBehaviour.h"

#include "engine/loop/EngineTest.h"
#include "net/objects/commands/CommandTestDoubles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;
using Corvid::Compression::ArraySerializeExt;
using Engine::Vector3;

namespace
{

// One peer (the server unless `local` says otherwise) holding a character of actor 2.
class CommandBehaviourTest : public Engine::EngineTest
{
protected:
    void Build(int32_t local)
    {
        peer.reset();
        link.peers.clear();
        peer = std::make_unique<CommandPeer>(link, local);
        behaviour = peer->MakeCharacter(2, 2001);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        peer.reset();
    }

    // A section as a client writes it: active, no result, the three inputs of a frame.
    static std::array<uint8_t, 256> InputSection(const std::array<AxisInput, 3>& inputs)
    {
        std::array<uint8_t, 256> buffer{};
        int32_t position = 0;
        ArraySerializeExt::WriteBool(buffer, true, position);
        ArraySerializeExt::WriteBool(buffer, false, position);
        ArraySerializeExt::WriteBool(buffer, true, position);
        for (const AxisInput& input : inputs)
        {
            if (&input != &inputs[0])
                ArraySerializeExt::WriteBool(buffer, false, position); // whole, not as repeated words
            input.Serialize(buffer, position);
        }
        return buffer;
    }
    static std::array<uint8_t, 256> InputSection(Vector3 force)
    {
        std::array<AxisInput, 3> inputs;
        for (AxisInput& input : inputs)
            input.force = force;
        return InputSection(inputs);
    }
    // A section as the server writes it: active, a result, no inputs.
    static std::array<uint8_t, 256> ResultSection(float position)
    {
        std::array<uint8_t, 256> buffer{};
        int32_t bit = 0;
        ArraySerializeExt::WriteBool(buffer, true, bit);
        ArraySerializeExt::WriteBool(buffer, true, bit);
        AxisResult result;
        result.position = position;
        result.Serialize(buffer, bit);
        ArraySerializeExt::WriteBool(buffer, false, bit);
        return buffer;
    }
    void Deliver(const std::array<uint8_t, 256>& section, int32_t frameId, int32_t subFrameId = 0)
    {
        int32_t position = 0;
        behaviour->OnNetDeserialize(frameId, subFrameId, section, position);
    }
    int32_t RunServerStep()
    {
        ICommandCallback& c = behaviour->Callback();
        const int32_t due = c.ServerTicksDue(0, 0);
        int32_t ran = 0;
        while (c.ServerExecuteTick())
            ++ran;
        EXPECT_EQ(ran, due);
        return ran;
    }

    DelayedLink link;
    std::unique_ptr<CommandPeer> peer;
    AxisBehaviour* behaviour = nullptr;
};

TEST_F(CommandBehaviourTest, TheJitterBufferRunsTheBufferedTicks)
{
    Build(1);
    // The server has stepped a while, so that the pace allows a catch-up.
    for (int32_t step = 0; step < 20; ++step)
        RunServerStep();
    struct Case
    {
        int32_t received;
        int32_t run;
        int32_t firstFrame, firstSub;
        int32_t sample;
    };
    // S = 3, latest executed (4, 2), buffer 3: B = 3 runs (5, 0) and leaves 2; B = 9 runs six at once.
    for (const Case c : {Case{5, 1, 5, 0, 2}, Case{7, 6, 5, 0, 3}, Case{4, 0, -1, -1, 0}})
    {
        behaviour->latestExecuteServerFrameId = 4;
        behaviour->latestExecuteServerSubFrameId = 2;
        behaviour->latestReceivedServerFrameId = c.received;
        behaviour->dejitterSampleSum = 0;
        behaviour->dejitterSampleCount = 0;
        const int32_t before = behaviour->serverTicks;
        EXPECT_EQ(RunServerStep(), c.run) << c.received;
        EXPECT_EQ(behaviour->serverTicks - before, c.run);
        EXPECT_EQ(behaviour->dejitterSampleSum, c.sample) << c.received;
        if (c.run > 0)
        {
            int32_t f = c.firstFrame;
            int32_t s = c.firstSub;
            behaviour->Ticks().StepXSubFrames(c.run - 1, f, s);
            EXPECT_EQ(behaviour->latestExecuteServerFrameId, f);
            EXPECT_EQ(behaviour->latestExecuteServerSubFrameId, s);
        }
    }
}

TEST_F(CommandBehaviourTest, TwentySamplesMoveTheBufferTowardItsMinimum)
{
    Build(1);
    struct Case
    {
        int32_t startBuffer;
        int32_t received; // with latest executed (4, 2): B = 3 or 4
        int32_t endBuffer;
    };
    // B = 3 with buffer 3 leaves 2 buffered: the average 2 is below the minimum 3. B = 4 with buffer 4
    // leaves 3: unchanged.
    for (const Case c : {Case{3, 5, 4}, Case{4, 5, 4}})
    {
        behaviour->dejitterBuffer = c.startBuffer;
        for (int32_t i = 0; i < 20; ++i)
        {
            behaviour->latestExecuteServerFrameId = 4;
            behaviour->latestExecuteServerSubFrameId = c.startBuffer == 3 ? 2 : 1;
            behaviour->latestReceivedServerFrameId = c.received;
            EXPECT_EQ(behaviour->dejitterBuffer, c.startBuffer) << i;
            RunServerStep();
        }
        EXPECT_EQ(behaviour->dejitterBuffer, c.endBuffer) << c.startBuffer;
        EXPECT_EQ(behaviour->dejitterSampleCount, 0);
    }
}

TEST_F(CommandBehaviourTest, TheServerClampsAndRefusesClientInputs)
{
    Build(1);
    std::array<AxisInput, 3> inputs;
    inputs[0].force = {50.0f, 0.0f, 0.0f};
    inputs[1].force = {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f};
    inputs[2].force = {0.3f, 0.0f, 0.4f};
    inputs[2].facing = {0.0f, 2.0f, 0.0f, 0.0f};
    Deliver(InputSection(inputs), 7);
    EXPECT_EQ(behaviour->latestReceivedServerFrameId, 7);
    EXPECT_EQ(behaviour->CommandAt(7, 0).Input.force, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(behaviour->CommandAt(7, 1).Input.force, Vector3::Zero()) << "refused: a neutral input";
    EXPECT_EQ(behaviour->CommandAt(7, 2).Input.force, Vector3(0.3f, 0.0f, 0.4f));
    EXPECT_EQ(behaviour->CommandAt(7, 2).Input.facing, Engine::Quaternion(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(behaviour->ClampedInputs(), 2u);
    EXPECT_EQ(behaviour->RefusedInputs(), 1u);
    // The first frame of a stream starts the server at its first tick.
    EXPECT_EQ(RunServerStep(), 1);
    EXPECT_EQ(behaviour->latestExecuteServerFrameId, 7);
    EXPECT_EQ(behaviour->latestExecuteServerSubFrameId, 0);
    EXPECT_FLOAT_EQ(behaviour->x, AxisBehaviour::speed * AxisBehaviour::dt);
}

TEST_F(CommandBehaviourTest, InputsTooFarAheadAreRefusedAndLateOnesDropped)
{
    Build(1);
    Deliver(InputSection({1, 0, 0}), 10);
    RunServerStep();
    ASSERT_EQ(behaviour->latestExecuteServerFrameId, 10);
    // Frame 9 ran already; frame 18 is 8 frames (more than the 21 acceptable ticks) ahead.
    Deliver(InputSection({1, 0, 0}), 9);
    EXPECT_EQ(behaviour->LateInputs(), 1u);
    EXPECT_EQ(behaviour->latestReceivedServerFrameId, 10);
    behaviour->CommandAt(18, 0).Input.force = {0.5f, 0.0f, 0.0f};
    Deliver(InputSection({1, 0, 0}), 18);
    EXPECT_EQ(behaviour->RefusedLeads(), 1u);
    EXPECT_EQ(behaviour->CommandAt(18, 0).Input.force.x, 0.5f) << "not stored";
    EXPECT_EQ(behaviour->latestExecuteServerFrameId, -1) << "out of step: the stream starts again";
    EXPECT_EQ(RunServerStep(), 0);
    Deliver(InputSection({1, 0, 0}), 19);
    EXPECT_EQ(RunServerStep(), 1);
    EXPECT_EQ(behaviour->latestExecuteServerFrameId, 19);
    // Frames within reach are taken, also out of order.
    Deliver(InputSection({1, 0, 0}), 21);
    Deliver(InputSection({1, 0, 0}), 20);
    EXPECT_EQ(behaviour->latestReceivedServerFrameId, 21);
}

TEST_F(CommandBehaviourTest, LostInputFramesRunOnTheNewestInputHeldNotOnALapOld)
{
    Build(1);
    std::array<AxisInput, 3> newest;
    newest[0].force = {0.1f, 0.0f, 0.0f};
    newest[1].force = {0.2f, 0.0f, 0.0f};
    newest[2].force = {0.3f, 0.0f, 0.0f};
    Deliver(InputSection({1, 0, 0}), 29);
    Deliver(InputSection(newest), 0);
    // Frames 1 and 2 never come; their slots still hold what a lap ago left in them.
    for (const int32_t f : {1, 2})
        for (int32_t s = 0; s < 3; ++s)
            behaviour->CommandAt(f, s).Input.force = {-1.0f, 0.0f, 0.0f};
    Deliver(InputSection({0, 0, 1}), 3);
    for (const int32_t f : {1, 2})
        for (int32_t s = 0; s < 3; ++s)
            EXPECT_EQ(behaviour->CommandAt(f, s).Input.force, Vector3(0.3f, 0.0f, 0.0f)) << f << "," << s;
    EXPECT_EQ(behaviour->HeldFrames(), 2u);
    EXPECT_EQ(behaviour->CommandAt(3, 0).Input.force, Vector3(0.0f, 0.0f, 1.0f));
    // A late copy of frame 2 before its ticks run is the real input again; one in order fills nothing.
    Deliver(InputSection({0, 1, 0}), 2);
    EXPECT_EQ(behaviour->CommandAt(2, 1).Input.force, Vector3(0.0f, 1.0f, 0.0f));
    Deliver(InputSection({0, 1, 0}), 4);
    EXPECT_EQ(behaviour->HeldFrames(), 2u);
    EXPECT_EQ(behaviour->latestReceivedServerFrameId, 4);
}

TEST_F(CommandBehaviourTest, ABacklogRunsNoFasterThanTheServerSteps)
{
    Build(1);
    Deliver(InputSection({1, 0, 0}), 0);
    int32_t ran = RunServerStep();
    // A client that claims frames far faster than real time: every step the next four frames.
    for (int32_t step = 0; step < 60; ++step)
    {
        const int32_t frame = (behaviour->latestReceivedServerFrameId + 4) % 30;
        Deliver(InputSection({1, 0, 0}), frame);
        ran += RunServerStep();
    }
    // No more ticks than steps.
    EXPECT_LE(ran, 61);
    EXPECT_GT(behaviour->DroppedTicks() + behaviour->RefusedLeads(), 0u);
}

TEST_F(CommandBehaviourTest, OverAnyWindowOfTwoSecondsTheCharacterRunsNoMoreTicksThanTheServerStepped)
{
    // Floods of a frame, of four and of ten frames a step, each after a stall of a second; frame ids
    // that step forward as far as the ring allows or that wrap back.
    const int32_t window =
        static_cast<int32_t>(AxisBehaviour::PaceWindowSeconds / Engine::Time::FixedDeltaTime());
    for (const int32_t framesPerStep : {1, 4, 10})
        for (const int32_t stride : {1, 7, 29})
        {
            Build(1);
            std::vector<int32_t> ran;
            int32_t frame = 0;
            for (int32_t step = 0; step < 6 * window; ++step)
            {
                const bool stalled = step % (3 * window) < window / 2;
                for (int32_t i = 0; !stalled && i < framesPerStep; ++i)
                {
                    frame = (frame + stride) % 30;
                    Deliver(InputSection({1, 0, 0}), frame);
                }
                ran.push_back(RunServerStep());
            }
            for (size_t first = 0; first + static_cast<size_t>(window) <= ran.size(); ++first)
            {
                int32_t sum = 0;
                for (size_t i = first; i < first + static_cast<size_t>(window); ++i)
                    sum += ran[i];
                ASSERT_LE(sum, window)
                    << framesPerStep << " frames a step, stride " << stride << ", from step " << first;
            }
        }
}

TEST_F(CommandBehaviourTest, AStalledClientCatchesUpInsideTheWindow)
{
    Build(1);
    int32_t frame = 0;
    int32_t ran = 0;
    // Steady: a frame every third step.
    for (int32_t step = 0; step < 150; ++step)
    {
        if (step % 3 == 0)
            Deliver(InputSection({1, 0, 0}), frame++ % 30);
        ran += RunServerStep();
    }
    // Twelve steps without input, then the four frames that were held back at once.
    for (int32_t step = 0; step < 12; ++step)
        ran += RunServerStep();
    for (int32_t i = 0; i < 4; ++i)
        Deliver(InputSection({1, 0, 0}), frame++ % 30);
    for (int32_t step = 0; step < 30; ++step)
    {
        if (step % 3 == 0)
            Deliver(InputSection({1, 0, 0}), frame++ % 30);
        ran += RunServerStep();
    }
    // Every tick the client sent ran, but the jitter buffer's few.
    EXPECT_GE(ran, 3 * frame - 2 * behaviour->maxDejitterBuffer);
    EXPECT_EQ(behaviour->DroppedTicks(), 0u);
}

TEST_F(CommandBehaviourTest, RestartingTheStreamEarnsNoTicks)
{
    Build(1);
    int32_t ran = 0;
    int32_t start = 0;
    // A client that forces a restart before every step: a frame out of reach, then a fresh stream
    // of seven frames from there.
    for (int32_t step = 0; step < 20; ++step)
    {
        Deliver(InputSection({1, 0, 0}), start);
        for (int32_t i = 0; i < 7; ++i)
            Deliver(InputSection({1, 0, 0}), (start + i) % 30);
        ran += RunServerStep();
        start = (start + 10) % 30;
    }
    EXPECT_GT(behaviour->RefusedLeads(), 10u);
    // No more ticks than steps.
    EXPECT_LE(ran, 20);
}

TEST_F(CommandBehaviourTest, ResultsAreTakenOnlyOnClientsInOrder)
{
    Build(2);
    Frames(1, 0.02f);
    ASSERT_GE(behaviour->latestCollectedClientFrameId, 0);
    const int32_t f = behaviour->latestCollectedClientFrameId;
    const int32_t s = behaviour->latestCollectedClientSubFrameId;
    Deliver(ResultSection(4.0f), f, s);
    EXPECT_EQ(behaviour->latestReceivedClientFrameId, f);
    EXPECT_EQ(behaviour->CommandAt(f, s).Correction.CorrectionTo.position, 4.0f);
    EXPECT_EQ(behaviour->CommandAt(f, s).Correction.SmoothSize, behaviour->interpolationWindowSize);
    // The same tick again is out of order; a sub-frame id outside the ring is refused.
    Deliver(ResultSection(5.0f), f, s);
    Deliver(ResultSection(6.0f), (f + 1) % 30, 9);
    EXPECT_EQ(behaviour->DroppedResults(), 2u);
    EXPECT_EQ(behaviour->CommandAt(f, s).Correction.CorrectionTo.position, 4.0f);
    EXPECT_EQ(behaviour->latestReceivedClientFrameId, f);

    // On the server a result section from a client is read past and dropped.
    Build(1);
    Deliver(ResultSection(7.0f), 3, 1);
    EXPECT_EQ(behaviour->DroppedResults(), 1u);
    EXPECT_EQ(behaviour->latestReceivedClientFrameId, -1);
}

TEST_F(CommandBehaviourTest, AfterAResetTheServerRunsAStreamAsAFreshBehaviourDoes)
{
    // Clamped and refused inputs, a flood that fills the pace window and moves the jitter buffer, a
    // lead out of reach: what the server keeps between steps. Each step: ticks run, latest tick.
    const auto run = [&]
    {
        std::vector<int32_t> trace;
        int32_t frame = 0;
        for (int32_t step = 0; step < 60; ++step)
        {
            for (int32_t i = 0; i < (step < 20 ? 4 : 1); ++i)
            {
                frame = (frame + 1) % 30;
                std::array<AxisInput, 3> inputs;
                inputs[0].force = {step % 3 == 0 ? 50.0f : 1.0f, 0.0f, 0.0f};
                inputs[1].force = {step % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.5f, 0.0f,
                                   0.0f};
                Deliver(InputSection(inputs), frame);
            }
            if (step == 40)
                Deliver(InputSection({1, 0, 0}), (frame + 15) % 30);
            trace.push_back(RunServerStep());
            trace.push_back(behaviour->latestExecuteServerFrameId * 3 +
                            behaviour->latestExecuteServerSubFrameId);
        }
        for (const uint32_t count :
             {behaviour->ClampedInputs(), behaviour->RefusedInputs(), behaviour->RefusedLeads(),
              behaviour->LateInputs(), behaviour->DroppedTicks()})
            trace.push_back(static_cast<int32_t>(count));
        return trace;
    };
    Build(1);
    const int32_t buffer = behaviour->dejitterBuffer;
    const std::vector<int32_t> fresh = run();
    EXPECT_NE(run(), fresh) << "the first run left its ticks behind";
    behaviour->ResetCommands();
    behaviour->dejitterBuffer = buffer;
    EXPECT_EQ(run(), fresh);

    // A client takes a result for a tick it had taken before the reset, into a blank ring.
    Build(2);
    Frames(1, 0.02f);
    const int32_t f = behaviour->latestCollectedClientFrameId;
    const int32_t s = behaviour->latestCollectedClientSubFrameId;
    Deliver(ResultSection(4.0f), f, s);
    Deliver(ResultSection(5.0f), f, s);
    ASSERT_EQ(behaviour->DroppedResults(), 1u);
    behaviour->ResetCommands();
    EXPECT_EQ(behaviour->DroppedResults(), 0u);
    EXPECT_EQ(behaviour->latestReceivedClientFrameId, -1);
    EXPECT_EQ(behaviour->CommandAt(f, s).Correction.CorrectionTo.position, 0.0f);
    Deliver(ResultSection(6.0f), f, s);
    EXPECT_EQ(behaviour->DroppedResults(), 0u);
    EXPECT_EQ(behaviour->latestReceivedClientFrameId, f);
    EXPECT_EQ(behaviour->CommandAt(f, s).Correction.CorrectionTo.position, 6.0f);
}

TEST_F(CommandBehaviourTest, TheSectionCarriesWhatThisPeerMayWrite)
{
    struct Case
    {
        int32_t local;
        bool collected;
        int32_t bits;
        int32_t origin;
    };
    // A client that does not control the object writes no inputs; the server writes a result only
    // once it collected a new one; the controller writes its three inputs (224 bits, then the two
    // repeats of it as a form bit and a bit for each of their seven words).
    for (const Case c : {Case{3, false, 3, -1}, Case{1, false, 3, -1}, Case{1, true, 3 + 64, 6},
                         Case{2, false, 3 + 224 + 2 * (1 + 7), -1}})
    {
        Build(c.local);
        if (c.collected)
        {
            behaviour->latestExecuteServerFrameId = 6;
            behaviour->latestExecuteServerSubFrameId = 1;
            behaviour->Callback().CollectServerResult();
        }
        std::array<uint8_t, 256> buffer{};
        int32_t position = 0;
        int32_t originFrame = 99;
        int32_t originSub = 99;
        behaviour->OnNetSerialize(buffer, position, SerializationFlags::None, 4, originFrame, originSub);
        EXPECT_EQ(position, c.bits) << c.local;
        EXPECT_EQ(originFrame, c.origin) << c.local;
        if (c.collected)
        {
            EXPECT_EQ(originSub, 1);
            position = 0;
            behaviour->OnNetSerialize(buffer, position, SerializationFlags::None, 4, originFrame, originSub);
            EXPECT_EQ(position, 3) << "sent once";
        }
    }
}

} // namespace
