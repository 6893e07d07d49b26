#include "net/objects/sync/SyncTransform.h"

#include "engine/loop/EngineTest.h"
#include "engine/scene/Transform.h"
#include "net/objects/sync/ElementCompressor.h"
#include "net/objects/sync/TickTestDoubles.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;
using namespace Corvid::Compression;
using Engine::Vector3;

namespace
{

class SyncTransformTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        peer = std::make_unique<TickPeer>(network);
        senderObj =
            peer->MakeObject("Sender", 1001, 1, true,
                             [&](Engine::SceneObject& o) { sender = o.AddComponent<SyncTransform>(); });
        receiverObj =
            peer->MakeObject("Receiver", 2001, 2, false,
                             [&](Engine::SceneObject& o) { receiver = o.AddComponent<SyncTransform>(); });
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        peer.reset();
    }

    // Captures and writes frame f of the sender; the bits written.
    int32_t Send(int32_t f, SerializationFlags writeFlags = SerializationFlags::None)
    {
        sender->OnCaptureCurrentState(f);
        written = {};
        int32_t position = 0;
        lastFlags = sender->OnNetSerialize(f, written, position, writeFlags);
        return position;
    }
    // Hands the last written section to the receiver's networked object as frame f.
    void Receive(int32_t f)
    {
        int32_t position = 0;
        receiverObj->OnDeserialize(1, f, written, position, true, 0);
    }
    void SendAt(int32_t f, Vector3 position)
    {
        sender->GetTransform()->SetPosition(position);
        Send(f);
        Receive(f);
    }
    SyncTransformFrame& Frame(int32_t f) { return *receiver->frames[static_cast<size_t>(f)]; }
    bool Valid(int32_t f) const { return receiverObj->FrameValidMask().Get(f); }
    void Snapshot(int32_t target)
    {
        const int32_t snap = (target + 29) % 30;
        const int32_t prev = (target + 28) % 30;
        receiver->OnSnapshot(prev, snap, target, Valid(prev), Valid(snap), Valid(target));
    }
    Vector3 ReceiverPosition() const { return receiver->GetTransform()->Position(); }

    FakeNetwork network;
    std::unique_ptr<TickPeer> peer;
    NetObject* senderObj = nullptr;
    NetObject* receiverObj = nullptr;
    SyncTransform* sender = nullptr;
    SyncTransform* receiver = nullptr;
    std::array<uint8_t, 64> written{};
    SerializationFlags lastFlags = SerializationFlags::None;
};

TEST_F(SyncTransformTest, AStandingCharacterIsSentOnceMoreThenOnlyOnKeyframes)
{
    sender->keyframeRate = 5;
    const int32_t transform = sender->transformCompressor.TotalBits();
    ASSERT_EQ(transform, 92);
    sender->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(Send(1), 2 + transform);
    EXPECT_FALSE(written[0] & 2) << "no extra transform while it changes";
    // Unchanged: once more with the repeat, then a single 0 bit until the keyframe.
    EXPECT_EQ(Send(2), 2 + 2 * transform);
    EXPECT_TRUE(written[0] & 2);
    EXPECT_EQ(Send(3), 1);
    EXPECT_EQ(lastFlags, SerializationFlags::None);
    EXPECT_EQ(Send(4), 1);
    EXPECT_EQ(Send(5), 2 + 2 * transform);
    EXPECT_EQ(Send(6), 1);
    EXPECT_EQ(Send(7, SerializationFlags::NewConnection), 2 + 2 * transform);
    // A repeat reads back as a teleport to the same place.
    Receive(7);
    EXPECT_TRUE(Frame(7).hasTeleported);
    EXPECT_EQ(Frame(7).telem.position, Frame(7).m.position);
    EXPECT_EQ(Frame(7).m.position, Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(SyncTransformTest, ATeleportTravelsAsTheExtraTransform)
{
    sender->teleportReliable = true;
    sender->GetTransform()->SetPosition({1.0f, 0.0f, 0.0f});
    sender->FlagTeleport();
    sender->GetTransform()->SetPosition({30.0f, 0.0f, 0.0f});
    // A second flag before the capture keeps the first transform.
    sender->FlagTeleport();
    sender->GetTransform()->SetPosition({40.25f, 0.0f, 0.0f});
    EXPECT_EQ(Send(1), 2 + 2 * 92);
    EXPECT_EQ(lastFlags, SerializationFlags::HasContent | SerializationFlags::ForceReliable);
    EXPECT_FALSE(sender->HasTeleported());
    Receive(1);
    EXPECT_EQ(Frame(1).content, FrameContents::Complete);
    EXPECT_TRUE(Frame(1).hasTeleported);
    EXPECT_EQ(Frame(1).m.position, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Frame(1).telem.position, Vector3(40.25f, 0.0f, 0.0f));
    // Only the controller can flag one.
    receiver->FlagTeleport();
    EXPECT_FALSE(receiver->HasTeleported());
}

TEST_F(SyncTransformTest, PeersSnapAcrossJumpsBeyondTheThresholdAndBlendBelowIt)
{
    ASSERT_FLOAT_EQ(receiver->TeleportThresholdSqrMag(), 25.0f);
    struct Case
    {
        float jump;
        bool teleported;
        bool skips;
        float halfway; // where the blend from frame 1 to frame 2 puts the receiver at t = 0.5
    };
    for (const Case c :
         {Case{4.0f, false, false, 2.0f}, Case{6.0f, false, true, 0.0f}, Case{20.0f, true, false, 0.0f}})
    {
        SendAt(0, {-0.5f, 0.0f, 0.0f});
        SendAt(1, {0.0f, 0.0f, 0.0f});
        if (c.teleported)
            sender->FlagTeleport();
        SendAt(2, {c.jump, 0.0f, 0.0f});
        Snapshot(1);
        Snapshot(2);
        EXPECT_EQ(receiver->SkipInterpolation(), c.skips) << c.jump;
        EXPECT_EQ(receiver->OnInterpolate(1, 2, 0.5f), !c.skips) << c.jump;
        // A teleport holds at the frame before it (its transform is the pre-teleport one).
        EXPECT_EQ(ReceiverPosition().x, c.halfway) << c.jump;
        // At the next snapshot every case stands at the jump's end.
        SendAt(3, {c.jump, 0.0f, 0.0f});
        Snapshot(3);
        EXPECT_EQ(ReceiverPosition().x, c.jump) << c.jump;
    }
}

TEST_F(SyncTransformTest, AFrameThatIsNotFiniteIsRefused)
{
    struct Case
    {
        Vector3 position;
        bool teleport;
    };
    // Beyond the range of a half float a position reads as infinite; not a number stays one; a
    // teleport target counts as much as the transform.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{{70000.0f, 0.0f, 0.0f}, false}, Case{{0.0f, nan, 0.0f}, false},
                         Case{{1e6f, 0.0f, 0.0f}, true}})
    {
        SendAt(1, {1.0f, 2.0f, 3.0f});
        if (c.teleport)
            sender->FlagTeleport();
        SendAt(2, c.position);
        EXPECT_EQ(Frame(2).content, FrameContents::Empty) << c.position.x;
        EXPECT_FALSE(Frame(2).hasTeleported);
        Snapshot(1);
        Snapshot(2);
        receiver->OnInterpolate(1, 2, 0.5f);
        EXPECT_EQ(ReceiverPosition(), Vector3(1.0f, 2.0f, 3.0f)) << c.position.x;
    }
    EXPECT_EQ(receiver->RefusedFrames(), 3u);
}

TEST_F(SyncTransformTest, AMissingFrameIsRebuiltFromItsNeighbours)
{
    struct Case
    {
        int32_t laterFrame; // a Complete frame after the missing frame 3, or -1
        float expected;
    };
    // Frame 5 at x = 5: blended at 1/2 from frame 2; nothing later: extrapolated at 1.5 from 1 to 2.
    for (const Case c : {Case{5, 3.5f}, Case{-1, 2.5f}})
    {
        for (int32_t f = 0; f < 30; ++f)
            Frame(f).Clear();
        SendAt(0, {0.0f, 0.0f, 0.0f});
        SendAt(1, {1.0f, 0.0f, 0.0f});
        SendAt(2, {2.0f, 0.0f, 0.0f});
        if (c.laterFrame >= 0)
            SendAt(c.laterFrame, {5.0f, 0.0f, 0.0f});
        Snapshot(1);
        Snapshot(2);
        ASSERT_FALSE(Valid(3));
        Snapshot(3);
        EXPECT_NE(Frame(3).content, FrameContents::Empty) << c.laterFrame;
        EXPECT_FLOAT_EQ(Frame(3).m.position.x, c.expected) << c.laterFrame;
        EXPECT_EQ(Frame(3).cm, receiver->transformCompressor.Compress(Frame(3).m));
    }
}

TEST_F(SyncTransformTest, ARebuiltFrameThatWouldOverflowKeepsAKnownEndAndIsCountedOnce)
{
    // Raw 32-bit channels (a position axis, or a uniform scale) carry values whose extrapolation (nothing
    // later) or blend towards a later frame leaves the float range.
    struct Case
    {
        bool scale;
        bool laterFrame;
    };
    const ElementCompressor rawPosition(TRSType::Position,
                                        FloatCompressor::Uncompressed(TRSType::Position, Axis::X),
                                        FloatCompressor::Uncompressed(TRSType::Position, Axis::Y),
                                        FloatCompressor::Uncompressed(TRSType::Position, Axis::Z), false);
    const ElementCompressor rawScale =
        ElementCompressor::Uniform(FloatCompressor::Uncompressed(TRSType::Scale, Axis::Uniform));
    uint32_t expectedCount = 0;
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}})
    {
        for (SyncTransform* side : {sender, receiver})
        {
            if (c.scale)
                side->transformCompressor.sclCompressor = rawScale;
            else
                side->transformCompressor.posCompressor = rawPosition;
            side->transformCompressor.Initialize();
        }
        const auto sendAt = [&](int32_t f, float v)
        {
            if (c.scale)
                sender->GetTransform()->SetLocalScale({v, v, v});
            SendAt(f, {c.scale ? 0.0f : v, 0.0f, 0.0f});
        };
        const auto shown = [&](const SyncTransformFrame& frame)
        { return c.scale ? frame.m.scale.x : frame.m.position.x; };
        for (int32_t f = 0; f < 30; ++f)
            Frame(f).Clear();
        sendAt(1, -3e38f);
        sendAt(2, 3e38f);
        if (c.laterFrame)
            sendAt(5, -3e38f);
        Snapshot(1);
        Snapshot(2);
        ASSERT_FALSE(Valid(3));
        Snapshot(3);
        EXPECT_NE(Frame(3).content, FrameContents::Empty) << c.scale << c.laterFrame;
        // The snapshot when extrapolated, the later frame when blended.
        EXPECT_EQ(shown(Frame(3)), c.laterFrame ? -3e38f : 3e38f) << c.scale << c.laterFrame;
        EXPECT_EQ(Frame(3).cm, receiver->transformCompressor.Compress(Frame(3).m)) << c.scale << c.laterFrame;
        EXPECT_EQ(receiver->OverflowedRebuilds(), ++expectedCount) << c.scale << c.laterFrame;
    }
    EXPECT_EQ(receiver->RefusedFrames(), 0u);
}

} // namespace
