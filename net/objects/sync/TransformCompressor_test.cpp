#include "net/objects/sync/TransformCompressor.h"

#include "engine/assets/JsonFieldReader.h"
#include "net/objects/sync/ArraySerializeExt.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <random>

using namespace Corvid::Compression;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{

TEST(FloatCompressor, EightBitsWithAccurateCentreDecodeTheEndsAndTheCentreExactly)
{
    const FloatCompressor c(TRSType::Generic, Axis::X, 8, -10.0f, 10.0f, true);
    EXPECT_EQ(c.MaxEncodedVal(), 254u);
    EXPECT_EQ(c.CenterEncodedValue(), 127u);
    struct Case
    {
        float value;
        uint32_t code;
        float decoded;
    };
    for (const Case k : {Case{0.0f, 127, 0.0f}, Case{-10.0f, 0, -10.0f}, Case{10.0f, 254, 10.0f},
                         Case{-25.0f, 0, -10.0f}, Case{1e9f, 254, 10.0f}})
    {
        EXPECT_EQ(c.Compress(k.value), k.code) << k.value;
        EXPECT_EQ(c.Decompress(k.code), k.decoded) << k.value;
    }
    // In between the error is at most half a step.
    for (float v = -10.0f; v <= 10.0f; v += 0.37f)
        EXPECT_NEAR(c.Decompress(c.Compress(v)), v, 10.0f / 254.0f + 1e-5f) << v;
}

TEST(FloatCompressor, EulerAnglesWrapByWholeTurnsUnderClamp)
{
    FloatCompressor c(TRSType::Euler, Axis::Y, 12, -180.0f, 180.0f, false);
    struct Case
    {
        float value;
        float stored;
    };
    for (const Case k : {Case{190.0f, -170.0f}, Case{-190.0f, 170.0f}, Case{540.0f, 180.0f},
                         Case{180.0f, 180.0f}, Case{-180.0f, -180.0f}, Case{725.0f, 5.0f}})
        EXPECT_EQ(c.Compress(k.value), c.Compress(k.stored)) << k.value;
    EXPECT_NEAR(c.Decompress(c.Compress(190.0f)), -170.0f, 360.0f / 4095.0f);
}

TEST(FloatCompressor, NonFiniteValuesGetACodeInRange)
{
    const FloatCompressor c(TRSType::Position, Axis::X, 10, -50.0f, 50.0f, true);
    EXPECT_EQ(c.Compress(std::nanf("")), c.CenterEncodedValue());
    EXPECT_EQ(c.Compress(INFINITY), c.MaxEncodedVal());
    EXPECT_EQ(c.Compress(-INFINITY), 0u);
    // An empty range has a zero scale: infinity must not turn into a NaN code.
    for (const auto handling : {OutOfBoundsHandling::Loop, OutOfBoundsHandling::Allow})
    {
        const FloatCompressor empty(TRSType::Position, Axis::X, 10, 3.0f, 3.0f, false, handling);
        EXPECT_EQ(empty.Compress(INFINITY), 0u);
        EXPECT_EQ(empty.Decompress(empty.Compress(-INFINITY)), 3.0f);
    }
}

TEST(FloatCompressor, HalfFloatAndUncompressedChannels)
{
    const FloatCompressor half = FloatCompressor::HalfFloat(TRSType::Position, Axis::X);
    const FloatCompressor raw = FloatCompressor::Uncompressed(TRSType::Position, Axis::X);
    EXPECT_EQ(half.Bits(), 16);
    EXPECT_EQ(raw.Bits(), 32);
    EXPECT_EQ(half.Compress(1.0f), 0x3C00u);
    EXPECT_EQ(half.Decompress(half.Compress(-2.5f)), -2.5f);
    EXPECT_EQ(raw.Decompress(raw.Compress(1.2345678f)), 1.2345678f);
}

TEST(QuatCompressor, FortyFourBitsAreAnIndexAndThreeChannelsOfFourteen)
{
    const QuatCompressor q(44);
    EXPECT_EQ(q.ChannelBits(0), 14);
    EXPECT_EQ(q.ChannelBits(1), 14);
    EXPECT_EQ(q.ChannelBits(2), 14);
    // Uneven remainders go to channel 0, then channel 1.
    const QuatCompressor odd(45);
    EXPECT_EQ(odd.ChannelBits(0), 15);
    EXPECT_EQ(odd.ChannelBits(2), 14);
    const QuatCompressor odd2(46);
    EXPECT_EQ(odd2.ChannelBits(1), 15);
}

TEST(QuatCompressor, IdentityDropsWAndStoresThreeHalfValues)
{
    const QuatCompressor q(44);
    const uint64_t packed = q.Compress(Quaternion::Identity());
    const uint64_t half = 1u << 13;
    EXPECT_EQ(packed, half | (half << 14) | (half << 28) | (uint64_t{3} << 42));
    EXPECT_EQ(q.Decompress(packed), Quaternion::Identity());
}

TEST(QuatCompressor, RoundTripsWithinItsBound)
{
    const QuatCompressor q(44);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    float worst = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        const Quaternion r = Quaternion::Euler(angle(random), angle(random), angle(random));
        const uint64_t packed = q.Compress(r);
        ASSERT_LT(packed, uint64_t{1} << 44);
        worst = std::max(worst, Quaternion::Angle(r, q.Decompress(packed)));
        // A rotation and its negation are the same rotation and code the same.
        EXPECT_EQ(q.Compress({-r.x, -r.y, -r.z, -r.w}), packed);
    }
    EXPECT_LT(worst, 0.02f);
}

TEST(TransformCompressor, DefaultsAreHalfFloatPositionAndA44BitRotation)
{
    const TransformCompressor t;
    EXPECT_EQ(t.posCompressor.TotalBits(), 48);
    EXPECT_EQ(t.rotCompressor.TotalBits(), 44);
    EXPECT_EQ(t.sclCompressor.TotalBits(), 0);
    EXPECT_EQ(t.TotalBits(), 92);

    TransformValues v;
    v.position = {1.5f, -20.25f, 300.0f};
    v.rotation = Quaternion::Euler(10.0f, 80.0f, -30.0f);
    const CompressedTransform c = t.Compress(v);
    std::array<uint8_t, 16> buffer{};
    int32_t position = 0;
    t.Write(c, buffer, position);
    EXPECT_EQ(position, 92);
    CompressedTransform back;
    position = 0;
    t.Read(back, buffer, position);
    EXPECT_EQ(back, c);
    const TransformValues d = t.Decompress(back);
    EXPECT_EQ(d.position, v.position);
    EXPECT_LT(Quaternion::Angle(d.rotation, v.rotation), 0.02f);
    EXPECT_EQ(d.scale, Vector3::One());
}

TEST(TransformCompressor, RangedPositionAndUniformScale)
{
    const FloatCompressor x(TRSType::Position, Axis::X, 12, -100.0f, 100.0f, true);
    const TransformCompressor t(
        {TRSType::Position, x, x, x}, ElementCompressor::QuaternionRotation(32),
        ElementCompressor::Uniform({TRSType::Scale, Axis::Uniform, 8, 0.0f, 4.0f, false}));
    EXPECT_EQ(t.TotalBits(), 36 + 32 + 8);
    TransformValues v;
    v.position = {0.0f, 100.0f, -100.0f};
    v.scale = {2.0f, 2.0f, 2.0f};
    const TransformValues d = t.Decompress(t.Compress(v));
    EXPECT_EQ(d.position, v.position);
    EXPECT_NEAR(d.scale.x, 2.0f, 4.0f / 255.0f);
    EXPECT_EQ(d.scale.x, d.scale.z);
}

} // namespace

// A template configures the compressor; the character's ranged position and narrower rotation.
TEST(TransformCompressor, ATemplateConfiguresTheElementsAndBadValuesAreKeptInBounds)
{
    const nlohmann::json fields = {
        {"position",
         {{"x", {{"bitsDeterminedBy", -1}, {"bits", {15}}, {"min", -256}, {"max", 256}}},
          {"y", {{"bitsDeterminedBy", -1}, {"bits", {14}}, {"min", -64}, {"max", 192}}},
          {"z", {{"bitsDeterminedBy", -1}, {"bits", {99}}, {"min", -256}, {"max", 768}}}}},
        {"rotation", {{"quaternionBits", 30}}}};
    Engine::LoadErrors errors("SyncTransform");
    TransformCompressor c;
    Engine::JsonFieldReader reader(fields, "transformCompressor", errors);
    c.Fields(reader);
    EXPECT_EQ(c.posCompressor._xcompressor.Bits(), 15);
    EXPECT_EQ(c.posCompressor._ycompressor.Bits(), 14);
    EXPECT_EQ(c.posCompressor._zcompressor.Bits(), 32) << "more than 32 bits is 32";
    EXPECT_EQ(c.rotCompressor._qcompressor.Bits(), 30);
    EXPECT_EQ(c.TotalBits(), 15 + 14 + 32 + 30);

    TransformValues v;
    v.position = {-100.3f, 12.25f, 300.0f};
    v.rotation = Engine::Quaternion::Euler(0, 73, 0);
    const TransformValues back = c.Decompress(c.Compress(v));
    EXPECT_NEAR(back.position.x, v.position.x, 512.0f / 32767);
    EXPECT_NEAR(back.position.y, v.position.y, 256.0f / 16383);
    EXPECT_LT(Engine::Quaternion::Angle(back.rotation, v.rotation), 0.5f);
    v.position.x = 1000.0f;
    EXPECT_EQ(c.Decompress(c.Compress(v)).position.x, 256.0f) << "outside the range clamps";
}

// The characters' roots turn only about the up axis (their bodies freeze rotation): their templates send
// the yaw alone, ten bits against the quaternion's thirty, and every heading comes back within its step.
TEST(TransformCompressor, AYawOnlyRotationRoundTripsEveryHeadingThroughTheWire)
{
    const nlohmann::json off = {{"trsType", 1}, {"bitsDeterminedBy", 0}};
    nlohmann::json x = off;
    x["axis"] = 0;
    nlohmann::json z = off;
    z["axis"] = 2;
    const nlohmann::json fields = {
        {"rotation",
         {{"trsType", 1},
          {"x", x},
          {"y", {{"trsType", 1}, {"axis", 1}, {"limitRange", false}, {"bitsDeterminedBy", -1}, {"bits", {10}}}},
          {"z", z}}}};
    Engine::LoadErrors errors("SyncTransform");
    TransformCompressor c;
    Engine::JsonFieldReader reader(fields, "transformCompressor", errors);
    c.Fields(reader);
    ASSERT_EQ(c.rotCompressor.TotalBits(), 10);

    const float step = 360.0f / 1023.0f;
    for (const float yaw : {-179.9f, -90.0f, 0.0f, 0.1f, 45.0f, 179.9f, 180.0f, 270.0f, 359.9f})
    {
        TransformValues v;
        v.position = {3.0f, 1.0f, -2.0f};
        v.rotation = Engine::Quaternion::Euler(0.0f, yaw, 0.0f);
        std::array<uint8_t, 32> buffer{};
        int32_t write = 0;
        c.Write(c.Compress(v), buffer, write);
        CompressedTransform read;
        int32_t at = 0;
        c.Read(read, buffer, at);
        EXPECT_EQ(at, write);
        EXPECT_LE(Engine::Quaternion::Angle(c.Decompress(read).rotation, v.rotation), step / 2.0f + 1e-3f)
            << "yaw " << yaw;
    }
}
