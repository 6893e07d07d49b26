// The one packer on stand-ins shaped like the served gear: a capture point (float, bool, float), a
// stage with integers, a magnet (float, int), a rotating door (rotation) and a breaking obstacle
// (vector), each followed by the base's enablePRroot and liveTime. Bit strings are in wire order
// (bit 0 of byte 0 first).
#include "net/objects/sync/Packer.h"

#include "engine/scene/Component.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace Corvid::Network;
using Corvid::Compression::ArraySerializeExt;

namespace
{

class StandInBase : public Engine::Component
{
public:
    bool enablePRroot = true;
    float liveTime = 0.0f;
};

// With the base's two fields appended, the mask bits are 0 timer, 1 isEnter, 2 progress, 3
// enablePRroot and 4 liveTime. The five-character bit strings in the tests below follow this
// order.
class Point : public StandInBase
{
public:
    float timer = 0.0f;
    bool isEnter = false;
    float progress = 0.0f;
};
// Has no PackTable of its own. It shows that the delegates made for Point accept an object of a
// derived type.
class PointVariant : public Point
{
};

class Stage : public StandInBase
{
public:
    bool inverseSide = false;
    int32_t forceInverseSide = -1;
    int32_t forceStageLevel = -1;
};

class Pull : public StandInBase
{
public:
    float radius = 0.0f;
    int32_t angle = 0;
};

class Turner : public StandInBase
{
public:
    Engine::Quaternion originRotation = Engine::Quaternion::Identity();
};

class Breaker : public StandInBase
{
public:
    Engine::Vector3 Objpos;
};

// Unpackers that answer HasContent alone and None.
struct ScriptedAttribute : SyncVarAttribute
{
    // The answer handed back by Unpack, whatever the real read reported.
    SerializationFlags unpackResult = SerializationFlags::IsComplete;

    template <class T> constexpr ScriptedAttribute Initialized(const PackObjectAttribute& owner) const
    {
        // Copy first, then overwrite just the base part. The assignment through SyncVarAttribute&
        // leaves unpackResult alone, so the scripted answer survives the resolving step. Returning
        // the base's result directly would lose both the answer and the Unpack below.
        ScriptedAttribute a = *this;
        static_cast<SyncVarAttribute&>(a) = SyncVarAttribute::Initialized<T>(owner);
        return a;
    }
    template <class T>
    SerializationFlags Unpack(T& value, std::span<const uint8_t> buffer, int32_t& bitposition,
                              int32_t frameId, SerializationFlags writeFlags) const
    {
        // The real read still runs, so value is stored and bitposition moves on by the field's
        // width. Only its result is dropped in favour of the scripted one.
        SyncVarAttribute::Unpack<T>(value, buffer, bitposition, frameId, writeFlags);
        return unpackResult;
    }
};
constexpr ScriptedAttribute Answering(SerializationFlags flags)
{
    ScriptedAttribute a;
    a.unpackResult = flags;
    return a;
}

// Two bools whose unpackers report a partial and an empty read. Its table leaves out the base
// fields, so a mask for it needs two bits.
class Scripted : public StandInBase
{
public:
    bool partial = false;
    bool nothing = false;
};

} // namespace

// Goes last in a Fields tuple, so the base's fields take the two highest mask bits and come last
// on the wire.
#define STAND_IN_BASE SyncVar(&StandInBase::enablePRroot), SyncVar(&StandInBase::liveTime)

// The unnamed namespace is closed around these tables because a template may be specialized only
// in a namespace that encloses it. Each table must also come before the first use of Packer for
// its type.
template <> struct Corvid::Network::PackTable<Point>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Reordering these entries changes the wire format along with every Get index and golden
    // string in the tests.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Point::timer), SyncVar(&Point::isEnter),
                                                   SyncVar(&Point::progress), STAND_IN_BASE);
    // 32 + 1 + 32 for the own fields and 1 + 32 for the base's make 98.
    static constexpr int32_t MaxBits = 98;
};
template <> struct Corvid::Network::PackTable<Stage>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Stage::inverseSide), SyncVar(&Stage::forceInverseSide),
                        SyncVar(&Stage::forceStageLevel), STAND_IN_BASE);
    // Each integer is budgeted at 32 bits: 1 + 32 + 32 + 1 + 32 = 98.
    static constexpr int32_t MaxBits = 98;
};
template <> struct Corvid::Network::PackTable<Pull>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Pull::radius), SyncVar(&Pull::angle), STAND_IN_BASE);
    static constexpr int32_t MaxBits = 97;
};
template <> struct Corvid::Network::PackTable<Turner>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Turner::originRotation), STAND_IN_BASE);
    // The base fields take 33 bits, which leaves 2048 for the rotation. That is a budget and not
    // the size written: a rotation goes out as four floats, 128 bits.
    static constexpr int32_t MaxBits = 2081;
};
template <> struct Corvid::Network::PackTable<Breaker>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Breaker::Objpos), STAND_IN_BASE);
    // Three floats of 32 bits plus 33 for the base fields.
    static constexpr int32_t MaxBits = 129;
};
template <> struct Corvid::Network::PackTable<Scripted>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncField<Scripted, bool, ScriptedAttribute>{&Scripted::partial,
                                                     Answering(SerializationFlags::HasContent)},
        SyncField<Scripted, bool, ScriptedAttribute>{&Scripted::nothing,
                                                     Answering(SerializationFlags::None)});
};
#undef STAND_IN_BASE

namespace
{

using PointPack = Packer<Point>;
using PointFrame = PackFrameOf<Point>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Reads count bits starting at bit from, lowest bit of each byte first: bit 9 is byte 1 shifted
// right by 1. The range must lie inside the buffer, since the index is not checked.
std::string BitsOf(std::span<const uint8_t> buffer, int32_t from, int32_t count)
{
    std::string s;
    for (int32_t p = from; p < from + count; ++p)
        s += ((buffer[static_cast<size_t>(p / 8)] >> (p % 8)) & 1) != 0 ? '1' : '0';
    return s;
}

// One component as the serializer lays it out: its presence bits, then the present fields.
template <class X>
std::string Serialize(const PackFrameOf<X>& frame, const PackFrameOf<X>& prev, int32_t frameId,
                      SerializationFlags writeFlags, SerializationFlags* result = nullptr)
{
    const auto info = Packer<X>::MakeInfo();
    std::array<uint8_t, 512> buffer{};
    // Packing writes the presence bits into the mask it is given, so a copy is used and the
    // caller's frame stays as it was.
    PackFrameOf<X> work = frame;
    work.mask.SetAllTrue(); // stale bits of an earlier use
    // Leaves room at the front for one presence bit per field. Their values are known only after
    // packing, so the fields are written behind the gap first.
    int32_t position = info.fieldCount;
    int32_t offset = 0;
    const SerializationFlags flags =
        info.PackFrameToBuffer(work, prev, work.mask, offset, buffer, position, frameId, writeFlags);
    EXPECT_EQ(offset, info.fieldCount);
    // A second cursor goes back to bit 0 and fills the gap. It ends at fieldCount, right where the
    // field data starts, while position still marks the end of the record.
    int32_t m = 0;
    for (int32_t i = 0; i < info.fieldCount; ++i)
        ArraySerializeExt::WriteBool(buffer, work.mask.Get(i), m);
    if (result != nullptr)
        *result = flags;
    return BitsOf(buffer, 0, position);
}

PointFrame SomePoint()
{
    PointFrame f;
    // The values are exact in binary, so the expected strings need no rounding.
    f.Get<0>() = 1.5f;
    f.Get<1>() = true;
    f.Get<2>() = 0.25f;
    f.Get<3>() = true;
    f.Get<4>() = 10.0f;
    return f;
}

// The float's 32 bits, lowest first. 1.5 is 0x3FC00000: two zero bytes, then C0 as 00000011 and 3F
// as 11111100.
const std::string k1_5 = "00000000000000000000001111111100";
const std::string k0_25 = "00000000000000000000000101111100";
const std::string k0_75 = "00000000000000000000001011111100";
const std::string k10 = "00000000000000000000010010000010";

// Covers the ways a field gets sent. On frame 0, a keyframe, all five go out although nothing
// changed, and Force does the same on frame 7. Without Force, frame 7 carries just the fields that
// differ from the previous frame, and none at all gives the result None.
TEST(Packer, CapturePointGoldenBits)
{
    const PointFrame frame = SomePoint();
    SerializationFlags flags{};
    EXPECT_EQ(Serialize<Point>(frame, frame, 0, SerializationFlags::None, &flags),
              "11111" + k1_5 + "1" + k0_25 + "1" + k10)
        << "keyframe: 5 presence bits, then 98 bits";
    EXPECT_EQ(flags, SerializationFlags::IsComplete);
    EXPECT_EQ(Serialize<Point>(frame, frame, 7, SerializationFlags::Force),
              "11111" + k1_5 + "1" + k0_25 + "1" + k10);

    PointFrame changed = frame;
    changed.Get<2>() = 0.75f;
    EXPECT_EQ(Serialize<Point>(changed, frame, 7, SerializationFlags::None, &flags), "00100" + k0_75);
    EXPECT_EQ(flags, SerializationFlags::IsComplete);

    EXPECT_EQ(Serialize<Point>(frame, frame, 7, SerializationFlags::None, &flags), "00000")
        << "the stale mask bits are cleared";
    EXPECT_EQ(flags, SerializationFlags::None);
}

// Frame 5 is a keyframe at the Every5th rate, so all fields are written although both frames are
// the same. Frame 3 is not, so just the two changed integers follow.
TEST(Packer, StageIntegersGoAsZigZagPackedBytes)
{
    PackFrameOf<Stage> frame;
    frame.Get<0>() = true;
    frame.Get<1>() = -1;
    frame.Get<2>() = 2;
    frame.Get<3>() = false;
    frame.Get<4>() = 0.0f;
    // -1 zig-zags to 1 (one byte after a 3-bit count), 2 to 4.
    EXPECT_EQ(Serialize<Stage>(frame, frame, 5, SerializationFlags::None), "11111"
                                                                           "1"
                                                                           "100"
                                                                           "10000000"
                                                                           "100"
                                                                           "00100000"
                                                                           "0" +
                                                                               std::string(32, '0'));
    // Count and bytes both go lowest bit first. 300 zig-zags to 600, or 0x0258, so the count 2 is
    // 010 and the bytes are 58 as 00011010 and 02 as 01000000.
    PackFrameOf<Stage> next = frame;
    next.Get<1>() = 0;
    next.Get<2>() = 300;
    EXPECT_EQ(Serialize<Stage>(next, frame, 3, SerializationFlags::None), "01100"
                                                                          "000"
                                                                          "010"
                                                                          "0001101001000000")
        << "0 is a count of zero bytes; 300 (600 zig-zagged) two bytes";
}

// Packs one component in the middle of a shared mask. The four fields own bits 5 to 8: the first
// three are unchanged and must be cleared, and liveTime sets bit 8 and writes 32 bits. Starting
// with all bits true makes both a missed clear and a stray one visible.
TEST(Packer, MagnetAtOffsetFiveWritesOnlyItsFourBits)
{
    PackFrameOf<Pull> frame, prev;
    frame.Get<3>() = 2.0f; // only liveTime changed
    FastBitMask128 mask(16);
    mask.SetAllTrue();
    std::array<uint8_t, 32> buffer{};
    int32_t offset = 5, position = 0;
    const auto flags =
        Packer<Pull>::Pack(frame, prev, mask, offset, buffer, position, 7, SerializationFlags::None);
    EXPECT_EQ(offset, 9);
    EXPECT_EQ(position, 32);
    EXPECT_EQ(flags, SerializationFlags::IsComplete);
    std::string bits;
    for (int32_t i = 0; i < 16; ++i)
        bits += mask.Get(i) ? '1' : '0';
    EXPECT_EQ(bits, "1111100011111111") << "bits 5 to 8 written, the others untouched";
}

// A rotation is compared and sent as one field. Only y changes, to 0.5, yet x, y, z and w all go
// out. The last float is 1 because the frame starts as the identity rotation.
TEST(Packer, OneChangedRotationComponentSendsAllFour)
{
    PackFrameOf<Turner> prev, frame;
    frame.Get<0>().y = 0.5f;
    const std::string one = "00000000000000000000000111111100";
    EXPECT_EQ(Serialize<Turner>(frame, prev, 4, SerializationFlags::None),
              "100" + std::string(32, '0') + "00000000000000000000000011111100" + std::string(32, '0') + one);
}

// --- unpacking ---

struct UnpackCase
{
    const char* name;
    std::string maskBits; // bits 0-4 of the mask on entry
    // Passes a Stage frame where a Point frame is expected.
    bool foreignFrame;
    // The length shown to the reader. It can be shorter than the data written, to cut a record
    // off.
    size_t bufferBytes;
    int32_t readBits;
    int32_t offsetAfter;
    bool raises;
    // Has a meaning only where raises is true. The other rows leave it value-initialized, so a
    // check on it must test raises as well.
    PackErrorKind error;
    SerializationFlags result;
};

// Where a read fails, both cursors must stop at the failing field. In the last row timer uses up
// all 4 bytes, so progress fails with position 32 and offset 2. In the foreign-frame row bits 0
// and 1 are clear and get skipped, so the type test fails at offset 2 before a bit is read.
TEST(Packer, UnpackCases)
{
    const UnpackCase cases[] = {
        {"isEnter and liveTime", "01001", false, 64, 33, 5, false, {}, SerializationFlags::IsComplete},
        {"nothing present", "00000", false, 64, 0, 5, false, {}, SerializationFlags::None},
        {"foreign frame, nothing present", "00000", true, 64, 0, 5, false, {}, SerializationFlags::None},
        {"foreign frame at the first set bit",
         "00100",
         true,
         64,
         0,
         2,
         true,
         PackErrorKind::NullReference,
         {}},
        {"record ends inside progress", "10100", false, 4, 32, 2, true, PackErrorKind::IndexOutOfRange, {}},
    };
    // The wire holds the fields of SomePoint() that the mask names.
    for (const UnpackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::array<uint8_t, 64> wire{};
        int32_t w = 0;
        if (c.maskBits[0] == '1')
            ArraySerializeExt::WriteFloat(wire, 1.5f, w);
        if (c.maskBits[1] == '1')
            ArraySerializeExt::WriteBool(wire, true, w);
        if (c.maskBits[2] == '1')
            ArraySerializeExt::WriteFloat(wire, 0.25f, w);
        // No row sets bit 3, so enablePRroot is not written here. A row that sets it needs a
        // matching write before this one.
        if (c.maskBits[4] == '1')
            ArraySerializeExt::WriteFloat(wire, 10.0f, w);

        PointFrame frame;
        // Differs from both the default 0 and the 0.25 on the wire, so an untouched field can be
        // told from a reset one and from one that was read.
        frame.Get<2>() = 0.125f;
        PackFrameOf<Stage> foreign;
        PackFrame& target = c.foreignFrame ? static_cast<PackFrame&>(foreign) : frame;
        FastBitMask128 mask(5), complete(5);
        for (int32_t i = 0; i < 5; ++i)
            mask.Set(i, c.maskBits[static_cast<size_t>(i)] == '1');
        complete.Set(0, true); // must survive where no field is read
        const FastBitMask128 maskBefore = mask;
        int32_t offset = 0, position = 0;
        const auto info = PointPack::MakeInfo();
        // No row expects this value, so a call that failed to set a result would not pass by
        // chance.
        SerializationFlags result = SerializationFlags::HasContent;
        bool raised = false;
        try
        {
            result = info.UnpackFrameFromBuffer(target, mask, complete, offset,
                                                std::span<const uint8_t>(wire.data(), c.bufferBytes),
                                                position, 3, SerializationFlags::None);
        }
        catch (const PackError& e)
        {
            raised = true;
            EXPECT_EQ(e.Kind(), c.error);
        }
        EXPECT_EQ(raised, c.raises);
        EXPECT_EQ(position, c.readBits);
        EXPECT_EQ(offset, c.offsetAfter);
        EXPECT_EQ(mask, maskBefore) << "a field read complete keeps its bit; an unread one is untouched";
        if (!c.raises)
        {
            EXPECT_EQ(result, c.result);
        }
        if (c.name == std::string("isEnter and liveTime"))
        {
            EXPECT_TRUE(frame.Get<1>());
            EXPECT_EQ(frame.Get<4>(), 10.0f);
            EXPECT_EQ(frame.Get<0>(), 0.0f) << "timer not present";
            // Bit 0 was set before the call and its field is absent, so it keeps its old value.
            // Bits 1 and 4 were set by the read.
            EXPECT_TRUE(complete.Get(0) && complete.Get(1) && complete.Get(4));
            EXPECT_FALSE(complete.Get(2) || complete.Get(3));
        }
        if (c.error == PackErrorKind::IndexOutOfRange && c.raises)
        {
            EXPECT_EQ(frame.Get<0>(), 1.5f) << "the field before was read";
            EXPECT_EQ(frame.Get<2>(), 0.125f) << "the field past the end keeps its value";
            EXPECT_FALSE(complete.Get(2));
        }
        if (c.foreignFrame)
        {
            // A failed type test must not have written through the base reference.
            EXPECT_EQ(foreign.values, PackFrameOf<Stage>().values);
        }
    }
}

TEST(Packer, UnpackersAnsweringHasContentOrNone)
{
    // The two low bits are the two bools, both true.
    std::array<uint8_t, 8> wire{0x03};
    PackFrameOf<Scripted> frame;
    // Both masks start full so that a cleared bit can be seen: field 0 loses just its complete
    // bit, field 1 loses both.
    FastBitMask128 mask(2), complete(2);
    mask.SetAllTrue();
    complete.SetAllTrue();
    int32_t offset = 0, position = 0;
    const auto flags =
        Packer<Scripted>::Unpack(frame, mask, complete, offset, wire, position, 1, SerializationFlags::None);
    EXPECT_EQ(flags, SerializationFlags::HasContent);
    EXPECT_TRUE(mask.Get(0)) << "HasContent keeps the field present";
    EXPECT_FALSE(complete.Get(0)) << "but not complete";
    EXPECT_FALSE(mask.Get(1)) << "None clears both bits";
    EXPECT_FALSE(complete.Get(1));
}

// The typed call and the delegate must give the same values, masks, result and position. Frame 5
// is a keyframe, so all five fields travel and the decoded values can be compared with the sent
// ones as a whole.
TEST(Packer, TypedAndRecordUnpackAgree)
{
    const PointFrame sent = SomePoint();
    PointFrame prev;
    std::array<uint8_t, 32> wire{};
    FastBitMask128 sentMask(5);
    int32_t o = 0, p = 0;
    PointPack::Pack(sent, prev, sentMask, o, wire, p, 5, SerializationFlags::None);

    PointFrame a, b;
    // Unpacking writes to its masks, so each run gets its own copy.
    FastBitMask128 ma = sentMask, mb = sentMask, ca(5), cb(5);
    int32_t oa = 0, ob = 0, pa = 0, pb = 0;
    const auto fa = PointPack::Unpack(a, ma, ca, oa, wire, pa, 5, SerializationFlags::None);
    const auto fb =
        PointPack::MakeInfo().UnpackFrameFromBuffer(b, mb, cb, ob, wire, pb, 5, SerializationFlags::None);
    EXPECT_EQ(fa, fb);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.values, sent.values);
    EXPECT_EQ(ma, mb);
    EXPECT_EQ(ca, cb);
    EXPECT_EQ(pa, pb);
    // The reader must stop exactly where the writer did, or the next component in a shared buffer
    // would be read from the wrong bit.
    EXPECT_EQ(pa, p);
}

// --- type tests of the record's delegates ---

TEST(Packer, ForeignArgumentsFailBeforeAnythingIsTouched)
{
    const auto info = PointPack::MakeInfo();
    const PointFrame frame = SomePoint();
    PackFrameOf<Stage> foreign;
    Stage otherObject;
    Point point;
    std::array<uint8_t, 32> buffer{};
    FastBitMask128 mask(5);
    mask.Set(1, true);
    const FastBitMask128 maskBefore = mask;
    // Neither cursor starts at zero, so a reset would show up as well as an advance.
    int32_t offset = 3, position = 4;

    // True only for a PackError of kind NullReference. Another kind gives false, and an exception
    // of another type escapes and fails the test.
    auto raises = [](auto&& call)
    {
        try
        {
            call();
        }
        catch (const PackError& e)
        {
            return e.Kind() == PackErrorKind::NullReference;
        }
        return false;
    };
    EXPECT_TRUE(
        raises([&] { info.PackFrameToBuffer(frame, foreign, mask, offset, buffer, position, 0, {}); }));
    EXPECT_TRUE(
        raises([&] { info.PackFrameToBuffer(foreign, frame, mask, offset, buffer, position, 0, {}); }));
    EXPECT_TRUE(
        raises([&] { info.PackObjToBuffer(otherObject, frame, mask, offset, buffer, position, 0, {}); }));
    EXPECT_EQ(mask, maskBefore);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(buffer, (std::array<uint8_t, 32>{}));

    PointFrame target;
    EXPECT_TRUE(raises([&] { info.CaptureObj(otherObject, target); }));
    EXPECT_TRUE(raises([&] { info.CaptureObj(point, foreign); }));
    EXPECT_TRUE(raises([&] { info.CopyFrameToFrame(frame, foreign); }));
    EXPECT_TRUE(raises([&] { info.CopyFrameToFrame(foreign, target); }));
    EXPECT_EQ(target.values, PointFrame().values);
    EXPECT_EQ(foreign.values, PackFrameOf<Stage>().values);

    // Apply checks only at a set bit: the fields before it stay applied.
    FastBitMask128 none(5);
    int32_t applyOffset = 2;
    // With no bit set the foreign frame and object are never looked at, but the offset still moves
    // past the five fields, from 2 to 7.
    info.CopyFrameToObj(foreign, otherObject, none, applyOffset);
    EXPECT_EQ(applyOffset, 7);
    FastBitMask128 two(5);
    two.Set(0, true);
    two.Set(1, true);
    applyOffset = 0;
    EXPECT_TRUE(raises([&] { info.CopyFrameToObj(foreign, point, two, applyOffset); }));
    // The offset stays on the field that failed.
    EXPECT_EQ(applyOffset, 0);
    applyOffset = 0;
    EXPECT_NO_THROW(info.CopyFrameToObj(frame, point, two, applyOffset));
    EXPECT_EQ(point.timer, 1.5f);
    EXPECT_TRUE(point.isEnter);
    // Bit 2 is not set in the mask, so progress keeps the object's own value.
    EXPECT_EQ(point.progress, 0.0f);

    // Interpolation: a foreign end fails at once, both forms; a foreign start or target at the
    // first blended field whose bit is set.
    FastBitMask128 ready(5);
    int32_t interpOffset = 0;
    EXPECT_TRUE(raises([&] { info.InterpFrameToObj(frame, foreign, point, 0.5f, ready, interpOffset); }));
    EXPECT_TRUE(raises([&] { info.InterpFrameToFrame(frame, foreign, target, 0.5f, ready, interpOffset); }));
    EXPECT_EQ(interpOffset, 0);
    PointFrame end = SomePoint();
    end.mask.Set(1, true); // a bool: never blended, never checked
    EXPECT_NO_THROW(info.InterpFrameToFrame(foreign, end, foreign, 0.5f, ready, interpOffset));
    EXPECT_EQ(interpOffset, 5);
    // Progress is a float and does blend, so the foreign start is now noticed, at offset 2. The
    // end frame's own mask decides this, as ready has no bit set.
    end.mask.Set(2, true);
    interpOffset = 0;
    EXPECT_TRUE(raises([&] { info.InterpFrameToFrame(foreign, end, target, 0.5f, ready, interpOffset); }));
    EXPECT_EQ(interpOffset, 2);

    // The ring factory.
    try
    {
        info.FactoryFramesObj(point, -1);
        ADD_FAILURE() << "a negative count must fail";
    }
    catch (const PackError& e)
    {
        EXPECT_EQ(e.Kind(), PackErrorKind::Overflow);
    }
    // Zero is a valid count and gives an empty ring.
    EXPECT_TRUE(info.FactoryFramesObj(point, 0).empty());
    const auto ring = info.FactoryFramesObj(point, 3);
    ASSERT_EQ(ring.size(), 3u);
    // Each slot must own a separate frame, or capturing into one would overwrite another.
    EXPECT_NE(ring[0].get(), ring[1].get());
    for (const auto& f : ring)
    {
        EXPECT_EQ(f->mask.BitCount(), 5);
        EXPECT_EQ(f->mask.CountTrue(), 0);
        EXPECT_EQ(f->isCompleteMask.BitCount(), 5);
        // typeid on a base reference gives the dynamic type, which proves that the slots hold
        // Point frames.
        const PackFrame& made = *f;
        EXPECT_EQ(typeid(made), typeid(PointFrame));
    }
}

TEST(Packer, ADerivedObjectIsServedAndItsFieldsCrossBitForBit)
{
    const auto info = PointPack::MakeInfo();
    PointVariant variant;
    variant.timer = kNaN;
    variant.progress = -0.0f;
    variant.liveTime = -kNaN;
    PointFrame captured, copied;
    info.CaptureObj(variant, captured);
    info.CopyFrameToFrame(captured, copied);
    Point applied;
    FastBitMask128 all(5);
    all.SetAllTrue();
    int32_t offset = 0;
    info.CopyFrameToObj(copied, applied, all, offset);
    // Bits are compared because NaN never equals itself and -0.0 equals 0.0, so an ordinary
    // comparison would fail on the first and miss a lost sign on the second.
    EXPECT_EQ(std::bit_cast<uint32_t>(applied.timer), std::bit_cast<uint32_t>(kNaN));
    EXPECT_EQ(std::bit_cast<uint32_t>(applied.progress), 0x80000000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(applied.liveTime), std::bit_cast<uint32_t>(-kNaN));
    EXPECT_EQ(copied.mask.CountTrue(), 0) << "Copy and Capture leave the masks";
}

TEST(Packer, SnapshotCallbackChangesNothing)
{
    const auto info = PointPack::MakeInfo();
    PointFrame a = SomePoint(), b;
    Point point;
    FastBitMask128 ready(5);
    // Applying a frame would move the offset on by five, but this call must leave it alone.
    int32_t offset = 7;
    info.SnapObject(a, b, point, ready, offset);
    EXPECT_EQ(offset, 7);
    EXPECT_EQ(b.values, PointFrame().values);
    EXPECT_EQ(ready.CountTrue(), 0);
}

// --- interpolation ---

float Reference(float a, float b, float t)
{
    // Each operation rounded to single precision on its own.
    const auto d = static_cast<float>(static_cast<double>(b) - static_cast<double>(a));
    // The product of two 24-bit significands fits in a double exactly, so the cast is the one
    // rounding step.
    const auto p = static_cast<float>(static_cast<double>(d) * static_cast<double>(t));
    // The product is already rounded here. A fused multiply-add would skip that rounding and could
    // differ in the last bit, which the bitwise comparison would report.
    return static_cast<float>(static_cast<double>(a) + static_cast<double>(p));
}

TEST(Packer, InterpolationCases)
{
    struct IntCase
    {
        int32_t a, b;
        float t;
        int32_t expected;
    };
    // The blended result is cut toward zero: 11.5 gives 11 and -11.5 gives -11. Results outside
    // the range stop at the nearest limit, as 4000000000 does. NaN gives 0 and not the start value
    // 5, so the conversion covers the whole sum and not just the step.
    const IntCase ints[] = {
        {10, 13, 0.5f, 11},
        {-10, -13, 0.5f, -11},
        {10, 13, 2.0f, 16},
        {0, 3, 0.5f, 1},
        {0, -3, 0.5f, -1},
        {0, 2000000000, 2.0f, std::numeric_limits<int32_t>::max()},
        {0, -2000000000, 2.0f, std::numeric_limits<int32_t>::min()},
        {5, 9, kNaN, 0},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0.5f,
         std::numeric_limits<int32_t>::min()}, // the difference wraps to -1
    };
    for (const IntCase& c : ints)
    {
        PackFrameOf<Stage> start, end, target;
        start.Get<1>() = c.a;
        end.Get<1>() = c.b;
        // The end frame's mask selects the fields to blend, and without this bit the target would
        // keep its old value.
        end.mask.Set(1, true);
        int32_t offset = 0;
        Packer<Stage>::Interpolate(start, end, target, c.t, offset);
        EXPECT_EQ(target.Get<1>(), c.expected) << c.a << " -> " << c.b << " at " << c.t;
        EXPECT_EQ(offset, 5);
    }

    struct FloatCase
    {
        const char* name;
        std::string bits; // end mask, bits 0-4
        int32_t offsetIn;
        float t;
        float timer, progress, liveTime;
    };
    // start 1, 0, 10; end 3, 1, 20.
    const FloatCase floats[] = {
        {"bits 0, 2 and 4", "10101", 0, 0.5f, 2.0f, 0.5f, 15.0f},
        {"liveTime alone", "00001", 0, 0.5f, -1.0f, -1.0f, 15.0f},
        {"enablePRroot alone", "00010", 0, 0.5f, -1.0f, -1.0f, -1.0f},
        {"t 2 extrapolates", "10000", 0, 2.0f, 5.0f, -1.0f, -1.0f},
        {"t 0 gives the start", "10101", 0, 0.0f, 1.0f, 0.0f, 10.0f},
        {"offset 7", "10101", 7, 0.5f, 2.0f, 0.5f, 15.0f},
    };
    for (const FloatCase& c : floats)
    {
        SCOPED_TRACE(c.name);
        PointFrame start, end, target;
        start.values = {1.0f, false, 0.0f, false, 10.0f};
        end.values = {3.0f, true, 1.0f, true, 20.0f};
        // -1 marks a field that was not written. The bools start false while the end frame holds
        // true, so copying one would show.
        target.values = {-1.0f, false, -1.0f, false, -1.0f};
        // Widened to 16 bits because the last row uses bits 7 to 11.
        end.mask = FastBitMask128(16);
        for (int32_t i = 0; i < 5; ++i)
            end.mask.Set(c.offsetIn + i, c.bits[static_cast<size_t>(i)] == '1');
        int32_t offset = c.offsetIn;
        PointPack::Interpolate(start, end, target, c.t, offset);
        EXPECT_EQ(offset, c.offsetIn + 5);
        EXPECT_EQ(target.Get<0>(), c.timer);
        EXPECT_EQ(target.Get<2>(), c.progress);
        EXPECT_EQ(target.Get<4>(), c.liveTime);
        EXPECT_FALSE(target.Get<1>()) << "bools never blend";
        EXPECT_FALSE(target.Get<3>());
    }

    // Vectors by component, without angle wrap-around; rotations never.
    PackFrameOf<Breaker> vs, ve, vt;
    ve.Get<0>() = Engine::Vector3(2.0f, 4.0f, -6.0f);
    ve.mask.Set(0, true);
    int32_t offset = 0;
    Packer<Breaker>::Interpolate(vs, ve, vt, 0.25f, offset);
    EXPECT_EQ(vt.Get<0>(), Engine::Vector3(0.5f, 1.0f, -1.5f));
    vs.Get<0>() = Engine::Vector3(350.0f, 0.0f, 0.0f);
    ve.Get<0>() = Engine::Vector3(10.0f, 0.0f, 0.0f);
    offset = 0;
    Packer<Breaker>::Interpolate(vs, ve, vt, 0.5f, offset);
    // Plain arithmetic gives 350 - 340 * 0.5 = 180. Blending along the shorter arc would give 0.
    EXPECT_EQ(vt.Get<0>().x, 180.0f);
    PackFrameOf<Turner> rs, re, rt;
    re.Get<0>() = Engine::Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
    re.mask.SetAllTrue();
    offset = 0;
    Packer<Turner>::Interpolate(rs, re, rt, 0.5f, offset);
    // The rotation's bit is set, yet the target keeps its initial identity value. The offset still
    // counts the field.
    EXPECT_EQ(rt.Get<0>(), Engine::Quaternion::Identity());
    EXPECT_EQ(offset, 3);

    // The end frame as the target.
    PointFrame s2, e2;
    s2.Get<0>() = 1.0f;
    e2.Get<0>() = 3.0f;
    e2.mask.Set(0, true);
    offset = 0;
    // The target is also the end frame, so 3 must be read before the result is stored: 1 + 2 *
    // 0.25 = 1.5.
    PointPack::Interpolate(s2, e2, e2, 0.25f, offset);
    EXPECT_EQ(e2.Get<0>(), 1.5f);

    // Against the reference over awkward values: same bits.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1e6f, 1e6f), time(-2.0f, 3.0f);
    for (int i = 0; i < 2000; ++i)
    {
        PointFrame s, e, t;
        s.Get<0>() = value(random);
        // The end value is a thousand times smaller in range than the start, so the subtraction
        // often has to round. Times from -2 to 3 also cover extrapolation on both sides.
        e.Get<0>() = value(random) * 1e-3f;
        e.mask.Set(0, true);
        const float at = time(random);
        offset = 0;
        PointPack::Interpolate(s, e, t, at, offset);
        ASSERT_EQ(std::bit_cast<uint32_t>(t.Get<0>()),
                  std::bit_cast<uint32_t>(Reference(s.Get<0>(), e.Get<0>(), at)))
            << s.Get<0>() << " " << e.Get<0>() << " " << at;
    }
}

TEST(Packer, RowBudgetsAndResolvedAttributes)
{
    EXPECT_EQ(Packer<Point>::MaxBits, 98);
    EXPECT_EQ(Packer<Stage>::MaxBits, 98);
    EXPECT_EQ(Packer<Pull>::MaxBits, 97);
    EXPECT_EQ(Packer<Turner>::MaxBits, 2081);
    EXPECT_EQ(Packer<Breaker>::MaxBits, 129);
    const auto info = Packer<Turner>::MakeInfo();
    // 2081 bits are 260 bytes and one bit, so the byte count rounds up.
    EXPECT_EQ(info.maxBytes, 261);
    // The width follows from the field type where the table gives none: 32 for float and int32_t,
    // 1 for bool, and 0 for a rotation.
    EXPECT_EQ(std::get<0>(Packer<Turner>::Resolved).attribute.bitCount, 0);
    EXPECT_EQ(std::get<0>(Packer<Pull>::Resolved).attribute.bitCount, 32);
    EXPECT_EQ(std::get<1>(Packer<Pull>::Resolved).attribute.bitCount, 32);
    EXPECT_EQ(std::get<2>(Packer<Pull>::Resolved).attribute.bitCount, 1);
}

} // namespace
