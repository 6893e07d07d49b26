// Transform synchroniser frames: arbitrary bits into a receiving SyncTransform under a compressor
// configuration picked by the input, and round trips of the compressors and of a whole section.
//
// Modes, from the first byte:
// - record / message: sections handed to the receiver's networked object directly, or whole state
//   frames (event 215) through the tick engine, each optionally followed by a snapshot and a blend.
//   A received frame holds finite values or none (it is refused); the receiver's transform stays
//   finite (configurations without raw 32-bit channels, whose extrapolation may overflow);
// - round trip: every float channel returns its input within half a step (a half float within its
//   precision), a quaternion within its channel precision, the writer and reader of a transform agree
//   bit for bit, and a section written by a controller reads back to the controller's own frame.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/loop/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "fuzz/FuzzInput.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/sync/TickTestDoubles.h"

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;
using namespace Corvid::Compression;
using Engine::Quaternion;
using Engine::Vector3;
using FuzzSupport::Input;

namespace
{

using FuzzSupport::SameBits;

bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quaternion q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool Finite(const TransformValues& v)
{
    return Finite(v.position) && Finite(v.rotation) && Finite(v.scale);
}
bool SameBits(Vector3 a, Vector3 b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(Quaternion a, Quaternion b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}
bool SameBits(const TransformValues& a, const TransformValues& b)
{
    return SameBits(a.position, b.position) && SameBits(a.rotation, b.rotation) && SameBits(a.scale, b.scale);
}

// A compressor configuration as a template could hold it, and what it allows.
struct Config
{
    TransformCompressor compressor;
    // Some channel carries raw 32-bit floats (any value, also one a blend overflows).
    bool raw = false;
    // Some ranged channel keeps out-of-range codes (their high bits do not travel).
    bool allow = false;
};

FloatCompressor Channel(Input& in, TRSType type, Axis axis, Config& config)
{
    switch (in.Byte() % 4)
    {
    case 0:
        return FloatCompressor::HalfFloat(type, axis);
    case 1:
        config.raw = true;
        return FloatCompressor::Uncompressed(type, axis);
    default:
    {
        const int32_t bits = in.InRange(1, 32);
        const float min = static_cast<int16_t>(in.U16()) / 64.0f;
        const float max = static_cast<int16_t>(in.U16()) / 64.0f;
        const bool accurateCenter = in.Bool();
        const auto handling = static_cast<OutOfBoundsHandling>(in.Byte() % 3);
        config.allow = config.allow || handling == OutOfBoundsHandling::Allow;
        return FloatCompressor(type, axis, bits, min, max, accurateCenter, handling);
    }
    }
}

ElementCompressor Axes(Input& in, TRSType type, Config& config)
{
    const FloatCompressor x = Channel(in, type, Axis::X, config);
    const FloatCompressor y = Channel(in, type, Axis::Y, config);
    const FloatCompressor z = Channel(in, type, Axis::Z, config);
    return ElementCompressor(type, x, y, z, in.Bool());
}

Config MakeConfig(Input& in)
{
    Config config;
    const uint8_t kind = in.Byte();
    if (kind % 4 == 0)
        return config; // the default: half-float position, 44-bit quaternion, no scale
    ElementCompressor position =
        kind & 4 ? Axes(in, TRSType::Position, config) : ElementCompressor::Disabled(TRSType::Position);
    ElementCompressor rotation = ElementCompressor::Disabled(TRSType::Quaternion);
    if (kind & 8)
        rotation = ElementCompressor::QuaternionRotation(
            in.InRange(QuatCompressor::kMinBits, QuatCompressor::kMaxBits), in.Bool());
    else if (kind & 16)
        rotation = Axes(in, TRSType::Euler, config);
    ElementCompressor scale = ElementCompressor::Disabled(TRSType::Scale);
    if (kind & 32)
        scale = ElementCompressor::Uniform(Channel(in, TRSType::Scale, Axis::Uniform, config));
    else if (kind & 64)
        scale = Axes(in, TRSType::Scale, config);
    config.compressor = TransformCompressor(position, rotation, scale);
    return config;
}

// One tick engine for the process with a controller's and a remote participant's synchroniser, made
// once: building them for every input cost more than the input. Before each input both take the input's
// compressor configuration and are put back as made: every frame empty and not valid, not ready, at
// the origin, and no connection's arrival record kept.
struct Peer
{
    Peer() : peer(network)
    {
        senderObj =
            peer.MakeObject("Sender", 1001, 1, true,
                            [&](Engine::SceneObject& o) { sender = o.AddComponent<SyncTransform>(); });
        receiverObj =
            peer.MakeObject("Receiver", 2001, 2, false,
                            [&](Engine::SceneObject& o) { receiver = o.AddComponent<SyncTransform>(); });
        network.views[2001] = receiverObj;
    }

    void Reset(const Config& config)
    {
        for (SyncTransform* side : {sender, receiver})
        {
            side->transformCompressor = config.compressor;
            for (auto& frame : side->frames)
            {
                // Clearing keeps the values (a channel of no bits reads none); a new frame has none.
                frame->Clear();
                frame->hasTeleported = false;
                frame->m = frame->telem = TransformValues{};
                frame->cm = frame->telecm = CompressedTransform{};
                frame->parentHash = frame->telePparentHash = SyncTransformFrame::kClearedParent;
            }
            side->SetReadyState(ReadyStateEnum::Unready);
            Engine::Transform& t = *side->GetTransform();
            t.SetPosition(Vector3::Zero());
            t.SetRotation(Quaternion::Identity());
            t.SetLocalScale(Vector3::One());
        }
        // The marks are the networked objects' own; only the harness clears them.
        for (NetObject* object : {senderObj, receiverObj})
            const_cast<Corvid::Compression::FastBitMask128&>(object->FrameValidMask()).SetAllFalse();
        for (int32_t actor = 0; actor < 8; ++actor)
            peer.connections->OnPlayerLeftRoom(actor);
        // The controller last sent its spare frame (empty): what it sends next is compared with that.
        std::array<uint8_t, 80> scratch{};
        int32_t bits = 0;
        sender->OnNetSerialize(Spare(), scratch, bits, SerializationFlags::NewConnection);
    }
    int32_t Spare() const { return static_cast<int32_t>(sender->frames.size()) - 1; }

    void Snapshot(int32_t target)
    {
        const int32_t F = static_cast<int32_t>(receiver->frames.size()) - 1;
        const int32_t snap = (target + F - 1) % F;
        const int32_t prev = (target + F - 2) % F;
        const auto& valid = receiverObj->FrameValidMask();
        receiver->OnSnapshot(prev, snap, target, valid.Get(prev), valid.Get(snap), valid.Get(target));
    }

    FakeNetwork network;
    TickPeer peer;
    NetObject* senderObj = nullptr;
    NetObject* receiverObj = nullptr;
    SyncTransform* sender = nullptr;
    SyncTransform* receiver = nullptr;
};

Peer& ThePeer(const Config& config)
{
    static Peer* const peer = new Peer();
    peer->Reset(config);
    return *peer;
}

void CheckReceived(const SyncTransformFrame& frame)
{
    if (frame.content == FrameContents::Empty)
        return;
    FUZZ_CHECK(Finite(frame.m));
    FUZZ_CHECK(!frame.hasTeleported || Finite(frame.telem));
}

void Receive(Input& in, const Config& config, bool wholeMessages)
{
    Peer& peer = ThePeer(config);
    const int32_t F = static_cast<int32_t>(peer.receiver->frames.size()) - 1;
    std::vector<uint8_t> bytes;
    for (int32_t n = 0; n < 32 && in.Remaining() > 0; ++n)
    {
        const uint8_t control = in.Byte();
        const std::span<const uint8_t> taken = in.Take(in.Byte());
        bytes.assign(taken.begin(), taken.end());
        int32_t frameId = control % 32;
        if (wholeMessages)
        {
            peer.peer.master->ReceiveMessage(2, bytes);
            int32_t position = 0;
            frameId = static_cast<int32_t>(ArraySerializeExt::Read(std::span<const uint8_t>(bytes), position,
                                                                   peer.peer.master->FrameCountBits()));
        }
        else
        {
            int32_t position = 0;
            peer.receiverObj->OnDeserialize(2, frameId, bytes, position, true, 0);
        }
        if (frameId < F)
            CheckReceived(*peer.receiver->frames[static_cast<size_t>(frameId)]);
        if ((control & 32) != 0 && frameId < F)
        {
            peer.Snapshot(frameId);
            // t of 0, 0.5, 1 or 1.5 (a blend may run past its target).
            peer.receiver->OnInterpolate((frameId + F - 1) % F, frameId,
                                         static_cast<float>(control >> 6) * 0.5f);
            const Engine::Transform& t = *peer.receiver->GetTransform();
            if (!config.raw)
            {
                FUZZ_CHECK(Finite(t.Position()));
                FUZZ_CHECK(Finite(t.Rotation()));
                FUZZ_CHECK(Finite(t.LocalScale()));
            }
        }
    }
}

// Mostly values a level holds, sometimes any bits.
float SomeFloat(Input& in)
{
    switch (in.Byte() % 4)
    {
    case 0:
        return in.AnyFloat();
    case 1:
        return in.Unit();
    case 2:
        return in.Unit() * 500.0f;
    default:
        return in.Unit() * 70000.0f;
    }
}

void CheckChannel(const FloatCompressor& c, float value)
{
    if (!c.enabled || c.Bits() == 0)
        return;
    const float back = c.Decompress(c.Compress(value));
    if (c._bitsDeterminedBy == BitsDeterminedBy::Uncompressed)
    {
        FUZZ_CHECK(SameBits(back, value));
        return;
    }
    if (!std::isfinite(value))
        return;
    if (c._bitsDeterminedBy == BitsDeterminedBy::HalfFloat)
    {
        // Truncated to 10 mantissa bits; at and beyond 65536 a half float is infinite.
        if (std::fabs(value) < 65536.0f)
            FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 0x1p-10f + 0x1p-24f);
        else
            FUZZ_CHECK(std::isinf(back));
        return;
    }
    FUZZ_CHECK(std::isfinite(back));
    const bool inRange = value >= c.actualMin && value <= c.actualMax;
    if (c.outOfBoundsHandling != OutOfBoundsHandling::Clamp && !inRange)
        return;
    // Angles above the first turn from the minimum are wrapped by whole turns first.
    if (c._trsType == TRSType::Euler && !(inRange && value <= c.rotationMaxValue))
        return;
    const double expected = std::clamp(static_cast<double>(value), static_cast<double>(c.actualMin),
                                       static_cast<double>(c.actualMax));
    const uint32_t maxCode = c.MaxEncodedVal();
    const double halfStep = maxCode > 0 ? c.range / 2.0 / maxCode : c.range / 2.0;
    const double slack = 1e-6 * (std::fabs(c.actualMin) + std::fabs(c.actualMax)) + 1e-30;
    double off = std::fabs(back - expected);
    // A looping channel's ends are one point.
    if (c.outOfBoundsHandling == OutOfBoundsHandling::Loop && c.range > 0.0f)
        off = std::min(std::fmod(off, static_cast<double>(c.range)),
                       c.range - std::fmod(off, static_cast<double>(c.range)));
    FUZZ_CHECK(off <= halfStep + slack);
}

void CheckQuaternion(const QuatCompressor& c, Quaternion q)
{
    const float sqr = Quaternion::Dot(q, q);
    if (!std::isfinite(sqr) || sqr < 1e-6f)
        return;
    q = Quaternion::Normalize(q);
    const Quaternion back = c.Decompress(c.Compress(q));
    FUZZ_CHECK(Finite(back));
    // Each kept component within one channel step, the rebuilt one within a few; q and -q are one
    // rotation.
    const int32_t narrowest = std::min({c.ChannelBits(0), c.ChannelBits(1), c.ChannelBits(2)});
    const double bound = 5.0 * 1.4143 / std::ldexp(1.0, narrowest) + 1e-5;
    const auto off = [&](float sign)
    {
        return std::max({std::fabs(back.x - sign * q.x), std::fabs(back.y - sign * q.y),
                         std::fabs(back.z - sign * q.z), std::fabs(back.w - sign * q.w)});
    };
    FUZZ_CHECK(std::min(off(1.0f), off(-1.0f)) <= bound);
}

void CheckElement(const ElementCompressor& e, Input& in)
{
    if (!e.enabled)
        return;
    if (e._trsType == TRSType::Quaternion)
    {
        const float x = in.AnyFloat(), y = in.Unit(), z = in.Unit(), w = in.Unit();
        CheckQuaternion(e._qcompressor, {x, y, z, w});
        CheckQuaternion(e._qcompressor, {in.Unit(), in.Unit(), in.Unit(), in.Unit()});
        return;
    }
    if (e.uniform)
    {
        CheckChannel(e._ucompressor, SomeFloat(in));
        return;
    }
    CheckChannel(e._xcompressor, SomeFloat(in));
    CheckChannel(e._ycompressor, SomeFloat(in));
    CheckChannel(e._zcompressor, SomeFloat(in));
}

TransformValues SomeTransform(Input& in)
{
    TransformValues v;
    v.position = {SomeFloat(in), SomeFloat(in), SomeFloat(in)};
    const Quaternion q{in.Unit(), in.Unit(), in.Unit(), in.Unit()};
    v.rotation = Quaternion::Dot(q, q) > 1e-6f ? Quaternion::Normalize(q) : Quaternion::Identity();
    v.scale = {SomeFloat(in), SomeFloat(in), SomeFloat(in)};
    return v;
}

void RoundTrip(Input& in, const Config& config)
{
    const TransformCompressor& c = config.compressor;
    CheckElement(c.posCompressor, in);
    CheckElement(c.rotCompressor, in);
    CheckElement(c.sclCompressor, in);

    // Writer and reader agree at any bit offset.
    const TransformValues values = SomeTransform(in);
    const CompressedTransform compressed = c.Compress(values);
    std::vector<uint8_t> buffer(64);
    const int32_t start = in.InRange(0, 7);
    int32_t position = start;
    c.Write(compressed, buffer, position);
    FUZZ_CHECK(position - start == c.TotalBits());
    buffer.resize(static_cast<size_t>((position + 7) / 8));
    CompressedTransform read;
    int32_t readPosition = start;
    c.Read(read, buffer, readPosition);
    FUZZ_CHECK(readPosition == position);
    if (!config.allow)
        FUZZ_CHECK(read == compressed);

    // A controller's section reads back to the controller's own frame, teleport included.
    Peer& peer = ThePeer(config);
    Engine::Transform& t = *peer.sender->GetTransform();
    const int32_t F = static_cast<int32_t>(peer.sender->frames.size()) - 1;
    const int32_t f = in.InRange(0, F - 1);
    t.SetPosition(values.position);
    t.SetRotation(values.rotation);
    t.SetLocalScale(values.scale);
    if (in.Bool())
    {
        peer.sender->FlagTeleport();
        const TransformValues jump = SomeTransform(in);
        t.SetPosition(jump.position);
        t.SetRotation(jump.rotation);
    }
    peer.sender->OnCaptureCurrentState(f);
    std::vector<uint8_t> section(80);
    int32_t bits = 0;
    peer.sender->OnNetSerialize(f, section, bits, SerializationFlags::NewConnection);
    FUZZ_CHECK(ArraySerializeExt::Fits(std::span<uint8_t>(section), bits));
    section.resize(static_cast<size_t>((bits + 7) / 8));
    int32_t at = 0;
    peer.receiverObj->OnDeserialize(1, f, section, at, true, 0);
    FUZZ_CHECK(at == bits);
    const SyncTransformFrame& sent = *peer.sender->frames[static_cast<size_t>(f)];
    const SyncTransformFrame& got = *peer.receiver->frames[static_cast<size_t>(f)];
    CheckReceived(got);
    if (config.allow)
        return;
    FUZZ_CHECK(got.cm == sent.cm);
    if (got.content == FrameContents::Empty)
    {
        // Refused: what the controller holds is not finite (a half float beyond its range).
        FUZZ_CHECK(!Finite(sent.m) || (sent.hasTeleported && !Finite(sent.telem)));
        return;
    }
    // A frame equal to the one sent before travels twice, and reads as a teleport onto itself.
    const bool repeated = peer.sender->frames[static_cast<size_t>(peer.Spare())]->cm == sent.cm;
    FUZZ_CHECK(got.hasTeleported == (sent.hasTeleported || repeated));
    FUZZ_CHECK(SameBits(got.m, sent.m));
    if (sent.hasTeleported)
        FUZZ_CHECK(got.telecm == sent.telecm && SameBits(got.telem, sent.telem));
    else if (repeated)
        FUZZ_CHECK(got.telecm == sent.cm);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    Input in(data, size);
    const uint8_t mode = in.Byte() % 3;
    const Config config = MakeConfig(in);
    if (mode == 2)
        RoundTrip(in, config);
    else
        Receive(in, config, mode == 1);
    return 0;
}
