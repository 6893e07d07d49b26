#include "net/objects/sync/Packer.h"

#include "engine/loop/LogCapture.h"
#include "engine/scene/Component.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace Corvid::Network;
using Corvid::Compression::ArraySerializeExt;

namespace
{

class GearBase : public Engine::Component
{
public:
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
};

class TestGear : public GearBase
{
public:
    bool open = false;
    int32_t stage = 0;
    float height = 0.0f;
    Engine::Vector3 position;
    bool pulse = false;
};

// Packed classes that no start-up list registers.
class LateGear : public Engine::Component
{
public:
    bool lit = false;
    float level = 0.0f;
};
class UnnamedGear : public Engine::Component
{
public:
    bool lit = false;
};

} // namespace

template <> struct Corvid::Network::PackTable<LateGear>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&LateGear::lit), SyncVar(&LateGear::level));
};
template <> struct Corvid::Network::PackTable<UnnamedGear>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&UnnamedGear::lit));
};

template <> struct Corvid::Network::PackTable<TestGear>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&TestGear::open), SyncVar(&TestGear::stage), SyncVar(&TestGear::height),
        SyncVar(&TestGear::position), SyncVar(&TestGear::pulse, Trigger()), SyncVar(&GearBase::rotation));
};

namespace
{

using Pack_TestGear = Packer<TestGear>;
using PackFrame_TestGear = PackFrameOf<TestGear>;

constexpr int32_t kOpen = 0, kStage = 1, kHeight = 2, kPosition = 3, kPulse = 4, kRotation = 5;

// Packs one gear against a previous frame at the given frame id; returns the bits written.
struct PackResult
{
    int32_t bits = 0;
    FastBitMask128 mask{6};
    SerializationFlags flags = SerializationFlags::None;
};
PackResult PackGear(const TestGear& gear, const PackFrame_TestGear& prev, int32_t frameId,
                    SerializationFlags writeFlags = SerializationFlags::None)
{
    std::array<uint8_t, 128> buffer{};
    PackResult r;
    int32_t offset = 0;
    r.flags = Pack_TestGear::Pack(gear, prev, r.mask, offset, buffer, r.bits, frameId, writeFlags);
    EXPECT_EQ(offset, 6);
    return r;
}

TEST(SyncFields, RegistrationBuildsTheRecordOnce)
{
    ASSERT_TRUE(Pack_TestGear::Initialize());
    const int32_t count = PackObjectDatabase::Count();
    ASSERT_TRUE(Pack_TestGear::Initialize());
    EXPECT_EQ(PackObjectDatabase::Count(), count);

    TestGear gear;
    const auto* info = PackObjectDatabase::GetPackObjectInfo(gear);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fieldCount, 6);
    // The budget counts each kind's fixed width, not its encoding: int 32, rotation 2048.
    EXPECT_EQ(info->maxBits, 1 + 32 + 32 + 96 + 1 + 2048);
    EXPECT_EQ(info->maxBytes, (info->maxBits + 7) / 8);
    EXPECT_EQ(info->defaultReadyMask.CountTrue(), 1);
    EXPECT_TRUE(info->defaultReadyMask.Get(kPulse));
    EXPECT_EQ(*info->packFrameType, typeid(PackFrame_TestGear));

    Engine::Log::SetEchoToStderr(false);
    EXPECT_FALSE(PackObjectDatabase::Add(typeid(TestGear), *info)) << "the registry adds, never replaces";
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(GearBase)), nullptr);
    EXPECT_EQ(PackObjectDatabase::PackObjectInfo(FastBitMask128(1), 98, 1).maxBytes, 13);
}

// A class asked for before its packer ran is registered through the packer's name, with an error; a
// class without a packer of its name stays without a record.
TEST(SyncFields, AClassMissedAtStartUpIsRegisteredByItsPackersName)
{
    EXPECT_EQ(PackObjectDatabase::SimpleName(typeid(LateGear)), "LateGear");
    EXPECT_EQ(PackObjectDatabase::SimpleName(typeid(Engine::Component)), "Component");
    EXPECT_EQ(PackObjectDatabase::SimpleName(typeid(std::array<int, 2>)), "array");

    Engine::Log::SetEchoToStderr(false);
    Engine::LogCapture log;
    ASSERT_TRUE(PackObjectDatabase::DeclarePacker("Pack_LateGear", &Packer<LateGear>::Initialize));
    EXPECT_TRUE(PackObjectDatabase::DeclarePacker("Pack_LateGear", &Packer<LateGear>::Initialize))
        << "the same packer again";
    EXPECT_FALSE(PackObjectDatabase::DeclarePacker("Pack_LateGear", &Packer<UnnamedGear>::Initialize))
        << "another packer under a taken name";
    EXPECT_TRUE(log.Contains("Two packers are named Pack_LateGear"));

    const int32_t count = PackObjectDatabase::Count();
    const LateGear gear;
    const auto* info = PackObjectDatabase::GetPackObjectInfo(gear);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fieldCount, 2);
    EXPECT_EQ(info->maxBits, 33);
    EXPECT_EQ(PackObjectDatabase::Count(), count + 1);
    EXPECT_TRUE(log.Contains("BRUTE FORCE Pack_LateGear. This shouldn't happen."));
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(gear), info) << "registered once";
    EXPECT_EQ(PackObjectDatabase::Count(), count + 1);

    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(UnnamedGear)), nullptr) << "no packer of its name";
    EXPECT_EQ(PackObjectDatabase::Count(), count + 1);
}

TEST(SyncFields, ResolvedAttributesTakeTheClassDefaults)
{
    const auto& open = std::get<kOpen>(Pack_TestGear::Resolved).attribute;
    EXPECT_EQ(open.keyRate, KeyRate::Every5th);
    EXPECT_EQ(open.syncAs, SyncAs::State);
    EXPECT_EQ(open.bitCount, 1);
    EXPECT_EQ(std::get<kStage>(Pack_TestGear::Resolved).attribute.bitCount, 32);
    EXPECT_EQ(std::get<kPulse>(Pack_TestGear::Resolved).attribute.syncAs, SyncAs::Trigger);
}

TEST(SyncFields, KeyframesAndForcedWrites)
{
    TestGear gear;
    PackFrame_TestGear prev;
    Pack_TestGear::Capture(gear, prev);
    // Unchanged fields: all written on the keyframes of Every5th, none otherwise; the false
    // Trigger never.
    for (int32_t frameId = 0; frameId < 30; ++frameId)
    {
        const PackResult r = PackGear(gear, prev, frameId);
        const bool keyframe = frameId % 5 == 0;
        EXPECT_EQ(r.mask.Get(kOpen), keyframe) << frameId;
        EXPECT_EQ(r.mask.CountTrue(), keyframe ? 5 : 0) << frameId;
        EXPECT_FALSE(r.mask.Get(kPulse));
        EXPECT_EQ(r.flags, keyframe ? SerializationFlags::IsComplete : SerializationFlags::None);
    }
    // Force writes everything but the false Trigger, on any frame.
    const PackResult forced = PackGear(gear, prev, 7, SerializationFlags::Force);
    EXPECT_EQ(forced.mask.CountTrue(), 5);
    EXPECT_FALSE(forced.mask.Get(kPulse));
    EXPECT_EQ(forced.bits, 1 + 3 + 32 + 96 + 128);
    // A Trigger that is set is written even without change.
    gear.pulse = true;
    prev.Get<kPulse>() = true;
    EXPECT_TRUE(PackGear(gear, prev, 7).mask.Get(kPulse));
}

TEST(SyncFields, ChangeTestUsesEachTypesEquality)
{
    TestGear gear;
    PackFrame_TestGear prev;
    Pack_TestGear::Capture(gear, prev);

    gear.height = -0.0f; // raw bits differ, values are equal
    EXPECT_FALSE(PackGear(gear, prev, 1).mask.Get(kHeight));
    gear.height = std::numeric_limits<float>::quiet_NaN();
    prev.Get<kHeight>() = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(PackGear(gear, prev, 1).mask.Get(kHeight));
    gear.position.y = 1e-30f;
    EXPECT_TRUE(PackGear(gear, prev, 1).mask.Get(kPosition));
    gear.rotation.w = 0.999f;
    EXPECT_TRUE(PackGear(gear, prev, 1).mask.Get(kRotation));
}

TEST(SyncFields, IntOfMinusOneIsElevenBits)
{
    TestGear gear;
    PackFrame_TestGear prev;
    Pack_TestGear::Capture(gear, prev);
    gear.stage = -1;
    std::array<uint8_t, 8> buffer{};
    FastBitMask128 mask(6);
    int32_t offset = 0, pos = 0;
    Pack_TestGear::Pack(gear, prev, mask, offset, buffer, pos, 1, SerializationFlags::None);
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(buffer[0], 0x09); // count 1, then the low bits of 0x01
    EXPECT_EQ(buffer[1], 0x00);
}

TEST(SyncFields, PackUnpackApplyRoundTrip)
{
    TestGear sender;
    sender.open = true;
    sender.stage = 1234567;
    sender.height = -2.5f;
    sender.position = Engine::Vector3(1.0f, -2.0f, 3.5f);
    sender.pulse = true;
    sender.rotation = Engine::Quaternion(0.5f, 0.5f, 0.5f, 0.5f);
    PackFrame_TestGear prev;
    std::array<uint8_t, 64> buffer{};
    FastBitMask128 mask(6);
    int32_t offset = 0, pos = 0;
    Pack_TestGear::Pack(sender, prev, mask, offset, buffer, pos, 3, SerializationFlags::None);
    const int32_t written = pos;

    PackFrame_TestGear received;
    received.mask = mask; // only the mask travels ahead of the values
    int32_t readOffset = 0, readPos = 0;
    const auto flags = Pack_TestGear::Unpack(received, received.mask, received.isCompleteMask, readOffset,
                                             buffer, readPos, 3, SerializationFlags::None);
    EXPECT_EQ(readPos, written);
    EXPECT_EQ(flags, SerializationFlags::IsComplete);
    EXPECT_EQ(received.isCompleteMask.CountTrue(), 6);

    TestGear receiver;
    int32_t applyOffset = 0;
    Pack_TestGear::Apply(received, receiver, received.mask, applyOffset);
    EXPECT_EQ(receiver.open, true);
    EXPECT_EQ(receiver.stage, 1234567);
    EXPECT_EQ(receiver.height, -2.5f);
    EXPECT_EQ(receiver.position, sender.position);
    EXPECT_TRUE(receiver.pulse);
    EXPECT_EQ(receiver.rotation, sender.rotation);

    // Only present fields are applied; the others keep the live value.
    TestGear partial;
    partial.stage = 77;
    FastBitMask128 onlyOpen(6);
    onlyOpen.Set(kOpen, true);
    applyOffset = 0;
    Pack_TestGear::Apply(received, partial, onlyOpen, applyOffset);
    EXPECT_TRUE(partial.open);
    EXPECT_EQ(partial.stage, 77);
}

TEST(SyncFields, TypeErasedRecordMatchesTheTypedPacker)
{
    ASSERT_TRUE(Pack_TestGear::Initialize());
    TestGear gear;
    gear.stage = 5;
    const auto* info = PackObjectDatabase::GetPackObjectInfo(gear);
    ASSERT_NE(info, nullptr);
    auto frames = info->FactoryFramesObj(gear, 30);
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_EQ(frames[0]->mask.BitCount(), 6);
    info->CaptureObj(gear, *frames[1]);
    EXPECT_EQ(static_cast<PackFrame_TestGear&>(*frames[1]).Get<kStage>(), 5);

    std::array<uint8_t, 64> a{}, b{};
    FastBitMask128 ma(6), mb(6);
    int32_t oa = 0, ob = 0, pa = 0, pb = 0;
    info->PackFrameToBuffer(*frames[1], *frames[0], ma, oa, a, pa, 2, SerializationFlags::None);
    info->PackObjToBuffer(gear, *frames[0], mb, ob, b, pb, 2, SerializationFlags::None);
    EXPECT_EQ(pa, pb);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ma, mb);
    EXPECT_EQ(ma.CountTrue(), 1);

    info->CopyFrameToFrame(*frames[1], *frames[2]);
    EXPECT_EQ(static_cast<PackFrame_TestGear&>(*frames[2]).Get<kStage>(), 5);
    int32_t offset = 0;
    FastBitMask128 ready(6);
    info->InterpFrameToObj(*frames[0], *frames[1], gear, 0.5f, ready, offset);
    EXPECT_EQ(offset, 6);
}

TEST(SyncFields, InterpolationBlendsOnlyPresentNumbers)
{
    PackFrame_TestGear start, end, target;
    start.Get<kStage>() = 0;
    end.Get<kStage>() = -3;
    start.Get<kHeight>() = 1.0f;
    end.Get<kHeight>() = 2.0f;
    end.Get<kPosition>() = Engine::Vector3(2.0f, 4.0f, -2.0f);
    end.Get<kOpen>() = true;
    end.Get<kRotation>() = Engine::Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
    target.Get<kPosition>() = Engine::Vector3(9.0f, 9.0f, 9.0f);
    for (int i : {kOpen, kStage, kHeight, kRotation})
        end.mask.Set(i, true);
    int32_t offset = 0;
    Pack_TestGear::Interpolate(start, end, target, 0.5f, offset);
    EXPECT_EQ(offset, 6);
    EXPECT_EQ(target.Get<kStage>(), -1) << "-1.5 truncated toward zero";
    EXPECT_EQ(target.Get<kHeight>(), 1.5f);
    EXPECT_FALSE(target.Get<kOpen>());
    EXPECT_EQ(target.Get<kRotation>(), Engine::Quaternion::Identity());
    EXPECT_EQ(target.Get<kPosition>(), Engine::Vector3(9.0f, 9.0f, 9.0f)) << "not in the end frame's mask";
}

// --- per-type encodings ---

struct Bits
{
    std::array<uint8_t, 1024> buffer{};
    int32_t pos = 0;
};

template <class Attr, class T>
Bits PackValue(const Attr& attr, const T& value, const T& prev, int32_t frameId = 1)
{
    Bits b;
    attr.template Pack<T>(value, prev, b.buffer, b.pos, frameId, SerializationFlags::None);
    return b;
}
template <class Attr, class T>
T UnpackValue(const Attr& attr, const Bits& b, SerializationFlags* flags = nullptr)
{
    T v{};
    int32_t pos = 0;
    const auto f = attr.template Unpack<T>(v, b.buffer, pos, 1, SerializationFlags::None);
    EXPECT_EQ(pos, b.pos);
    if (flags != nullptr)
        *flags = f;
    return v;
}
template <class T> SyncVarAttribute Resolved(SyncVarAttribute a = {})
{
    return a.Initialized<T>(PackObjectAttribute(DefaultKeyRate::Every5th));
}

template <class T> int32_t WidthOf(const T& value)
{
    return PackValue(Resolved<T>(), value, T{}).pos;
}
template <class T> T RoundTrip(const T& value)
{
    return UnpackValue<SyncVarAttribute, T>(Resolved<T>(), PackValue(Resolved<T>(), value, T{}));
}

TEST(SyncFields, EncodingWidthsPerType)
{
    EXPECT_EQ(WidthOf(uint8_t{200}), 8);
    EXPECT_EQ(RoundTrip(uint8_t{200}), 200);
    EXPECT_EQ(PackValue(Resolved<int8_t>(), int8_t{-1}, int8_t{}).buffer[0], 0x01);
    EXPECT_EQ(RoundTrip(int8_t{-128}), -128);
    EXPECT_EQ(RoundTrip(int16_t{-300}), -300);
    EXPECT_EQ(WidthOf(char16_t{0xE9}), 16);
    EXPECT_EQ(WidthOf(uint32_t{256}), 3 + 16);
    EXPECT_EQ(WidthOf(uint64_t{1} << 40), 4 + 48);
    EXPECT_EQ(RoundTrip(int64_t{INT64_MIN}), INT64_MIN);
    EXPECT_EQ(WidthOf(0.1), 64);
    EXPECT_EQ(RoundTrip(0.1), 0.1);
    EXPECT_EQ(WidthOf(Engine::Vector2(1, 2)), 64);
    EXPECT_EQ(RoundTrip(Engine::Vector2(1, 2)), Engine::Vector2(1, 2));

    EXPECT_EQ(WidthOf(std::u16string(u"ab")), 6 + 32);
    EXPECT_EQ(RoundTrip(std::u16string(u"ab")), u"ab");
    EXPECT_EQ(WidthOf(std::u16string(100, u'x')), 6 + 63 * 16) << "at most 63 units";
    EXPECT_EQ(RoundTrip(std::u16string(100, u'x')), std::u16string(63, u'x'));
    EXPECT_EQ(Resolved<std::u16string>().GetMaxBits<std::u16string>(), 6 + 63 * 16);
}

TEST(SyncFields, WholeNumbersRoundHalvesToEven)
{
    const SyncVarAttribute whole = Resolved<float>(WholeNumbers());
    struct Case
    {
        float value;
        float previous;
        bool sent;
        float received;
    };
    for (const Case& c :
         {Case{2.5f, 0.0f, true, 2.0f}, Case{3.5f, 0.0f, true, 4.0f}, Case{-2.5f, 0.0f, true, -2.0f},
          Case{2.4f, 1.6f, false, 0.0f}, Case{2.6f, 2.4f, true, 3.0f}})
    {
        const Bits b = PackValue(whole, c.value, c.previous);
        EXPECT_EQ(b.pos > 0, c.sent) << c.value;
        if (c.sent)
        {
            EXPECT_EQ((UnpackValue<SyncVarAttribute, float>(whole, b)), c.received) << c.value;
        }
    }
    EXPECT_EQ(PackValue(whole, 2.5f, 0.0f).pos, 3 + 8);
    const SyncVarAttribute wholeVector = Resolved<Engine::Vector3>(WholeNumbers());
    const Bits v = PackValue(wholeVector, Engine::Vector3(1.4f, -7.0f, 300.0f), Engine::Vector3());
    EXPECT_EQ(v.pos, 11 + 11 + 19);
    EXPECT_EQ((UnpackValue<SyncVarAttribute, Engine::Vector3>(wholeVector, v)),
              Engine::Vector3(1.0f, -7.0f, 300.0f));
}

TEST(SyncFields, NewConnectionWritesNeverKeyedFields)
{
    SyncVarAttribute never;
    never.keyRate = KeyRate::Never;
    never = never.Initialized<bool>(PackObjectAttribute(DefaultKeyRate::Every5th));
    Bits b;
    EXPECT_EQ(never.Pack<bool>(false, false, b.buffer, b.pos, 0, SerializationFlags::None),
              SerializationFlags::None);
    EXPECT_EQ(never.Pack<bool>(false, false, b.buffer, b.pos, 0, SerializationFlags::NewConnection),
              SerializationFlags::IsComplete);
    EXPECT_FALSE(never.IsKeyframe(0));
}

TEST(SyncFields, HalfFloatsWithZeroIndicator)
{
    const SyncHalfFloatAttribute half =
        SyncHalfFloatAttribute(IndicatorBit::IsZero, KeyRate::UseDefault)
            .Initialized<float>(PackObjectAttribute(DefaultKeyRate::Every5th));
    EXPECT_EQ(half.GetMaxBits<float>(), 17);
    EXPECT_EQ(PackValue(half, 1.5f, 0.0f).pos, 17);
    EXPECT_EQ(PackValue(half, 0.0f, 1.0f).pos, 1);
    SerializationFlags flags = SerializationFlags::None;
    EXPECT_EQ((UnpackValue<SyncHalfFloatAttribute, float>(half, PackValue(half, 0.0f, 1.0f), &flags)), 0.0f);
    EXPECT_EQ(flags, SerializationFlags::IsComplete) << "a sent zero must reach the live field";
    EXPECT_EQ((UnpackValue<SyncHalfFloatAttribute, float>(half, PackValue(half, 1.5f, 0.0f))), 1.5f);
    // A change below the half's precision is no change, except on keyframes.
    EXPECT_EQ(PackValue(half, 1.0001f, 1.0f).pos, 0);
    EXPECT_EQ(PackValue(half, 1.0001f, 1.0f, 5).pos, 17);
}

TEST(SyncFields, RangedIntsWithIndicators)
{
    const SyncRangedIntAttribute plain(10, -5);
    EXPECT_EQ(plain.smallest, -5);
    EXPECT_EQ(plain.biggest, 10);
    EXPECT_EQ(plain.bitCount, 4);
    EXPECT_EQ(PackValue(plain, 3, 0).pos, 4);
    EXPECT_EQ((UnpackValue<SyncRangedIntAttribute, int32_t>(plain, PackValue(plain, 3, 0))), 3);
    EXPECT_EQ((UnpackValue<SyncRangedIntAttribute, int32_t>(plain, PackValue(plain, 99, 0))), 10)
        << "clamped";

    const SyncRangedIntAttribute coded(-5, 10, IndicatorBits::IsZeroMidMinMax);
    struct Case
    {
        int32_t value;
        int32_t bits;
    };
    for (const Case& c : {Case{-5, 2}, Case{10, 2}, Case{4, 6}, Case{-1, 6}})
    {
        const Bits b = PackValue(coded, c.value, 0);
        EXPECT_EQ(b.pos, c.bits) << c.value;
        EXPECT_EQ((UnpackValue<SyncRangedIntAttribute, int32_t>(coded, b)), c.value);
    }
    EXPECT_EQ(PackValue(coded, 0, 0, 5).pos, 2);
    EXPECT_EQ(coded.GetMaxBits<int32_t>(), 6);

    const SyncRangedIntAttribute wide(0, 100000, IndicatorBits::IsZero);
    EXPECT_EQ(wide.bitCount, 17);
    EXPECT_EQ(PackValue(wide, 100000, 0).pos, 1 + 2 + 24) << "16 bits or more go as packed bytes";
    EXPECT_EQ((UnpackValue<SyncRangedIntAttribute, int32_t>(wide, PackValue(wide, 100000, 0))), 100000);
}

} // namespace
