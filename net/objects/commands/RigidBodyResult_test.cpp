/*
 * Checks the size and order of the serialized items, what a cleared EnableSync leaves out, and how
 * Smooth and CopyFrom treat values and flags. BitsOf gives the serialized length, which the tests
 * compare with sums worked out by hand from 32-bit floats and single force bits. The reading tests
 * start from an object with values already in it, to tell an overwritten item from an untouched
 * one.
 */
#include "net/objects/commands/RigidBodyResult.h"

#include <gtest/gtest.h>

#include <array>

using namespace Corvid::Network;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{

int32_t BitsOf(const RigidBodyResult& r, std::array<uint8_t, 128>& buffer)
{
    // Cleared first, so no bit of an earlier call survives. The 128 bytes hold 1024 bits, enough
    // for the largest result of 804.
    buffer = {};
    int32_t position = 0;
    r.Serialize(buffer, position);
    return position;
}

TEST(RigidBodyResult, BitsPerForceLikeItem)
{
    std::array<uint8_t, 128> buffer;
    RigidBodyResult r;
    // Position, Velocity and AngularVelocity have 3 floats each and Rotation 4, so 13 floats make
    // 416 bits; the four force items add one 0 bit each.
    EXPECT_EQ(BitsOf(r, buffer), 13 * 32 + 4);
    r.Impulse.Vector3 = {0.0f, 0.0f, 1e-6f};
    EXPECT_EQ(BitsOf(r, buffer), 420) << "a force this small travels as one 0 bit";
    r.Force.Vector3 = {1, 2, 3};
    r.Impulse.Vector3 = {4, 5, 6};
    r.VelocityChange.Vector3 = {7, 8, 9};
    r.Acceleration.Vector3 = {10, 11, 12};
    // All four force items now carry a vector: 420 + 4 * 96 = 804.
    EXPECT_EQ(BitsOf(r, buffer), 804);
}

TEST(RigidBodyResult, RoundTripsInWireOrder)
{
    std::array<uint8_t, 128> buffer;
    RigidBodyResult r;
    r.Position.Vector3 = {1.5f, -2.0f, 3.25f};
    r.Velocity.Vector3 = {0.0f, 9.0f, -1.0f};
    // Length 2 on purpose: normalising on either side would turn z into 1 and show up below.
    r.Rotation.Quaternion = {0.0f, 0.0f, 2.0f, 0.0f};
    r.AngularVelocity.Vector3 = {0.1f, 0.2f, 0.3f};
    r.Force.Vector3 = {0.0f, 0.0f, 1e-6f};
    r.Acceleration.Vector3 = {0.0f, -9.81f, 0.0f};
    const int32_t bits = BitsOf(r, buffer);
    // Only Acceleration adds 96 bits; Force has a squared length of 1e-12, under the threshold.
    EXPECT_EQ(bits, 420 + 96);
    // Acceleration is written before VelocityChange: the 4th force bit is VelocityChange's.
    int32_t accelerationBit = 13 * 32 + 2;
    // Force and Impulse take bits 416 and 417, so the Acceleration bit is 418: byte 52, bit 2
    // counted from the low end.
    EXPECT_EQ((buffer[static_cast<size_t>(accelerationBit / 8)] >> (accelerationBit % 8)) & 1, 1);

    RigidBodyResult back;
    // Not zero beforehand, so the later check proves that a 0 bit overwrites the old vector.
    back.Force.Vector3 = {5, 5, 5};
    int32_t position = 0;
    back.Deserialize(buffer, position);
    EXPECT_EQ(position, bits);
    EXPECT_EQ(back.Position.Vector3, r.Position.Vector3);
    EXPECT_EQ(back.Velocity.Vector3, r.Velocity.Vector3);
    EXPECT_EQ(back.Rotation.Quaternion, r.Rotation.Quaternion) << "not normalised";
    EXPECT_EQ(back.AngularVelocity.Vector3, r.AngularVelocity.Vector3);
    EXPECT_EQ(back.Force.Vector3, Vector3::Zero()) << "a zero reads back as exactly zero";
    EXPECT_EQ(back.Acceleration.Vector3, r.Acceleration.Vector3);
    EXPECT_EQ(back.VelocityChange.Vector3, Vector3::Zero());
}

TEST(RigidBodyResult, AnItemWithoutEnableSyncWritesAndReadsNothing)
{
    std::array<uint8_t, 128> buffer;
    RigidBodyResult r;
    r.Velocity.SyncState = RigidBodyResult::EnableLerp;
    r.Force.SyncState = 0;
    // Velocity drops out with its 3 floats, leaving 10, and Force drops even its single bit,
    // leaving 3.
    EXPECT_EQ(BitsOf(r, buffer), 10 * 32 + 3);
    RigidBodyResult back;
    back.Velocity.SyncState = RigidBodyResult::EnableLerp;
    back.Force.SyncState = 0;
    // Must survive Deserialize, as an item that is not synced keeps its value.
    back.Velocity.Vector3 = {7, 7, 7};
    int32_t position = 0;
    back.Deserialize(buffer, position);
    EXPECT_EQ(position, 10 * 32 + 3);
    EXPECT_EQ(back.Velocity.Vector3, Vector3(7, 7, 7));
}

TEST(RigidBodyResult, SmoothBlendsWithAClampedRatioOrTakesTheTarget)
{
    RigidBodyResult from;
    RigidBodyResult to;
    to.Position.Vector3 = {2.0f, 0.0f, 0.0f};
    to.Rotation.Quaternion = Quaternion::AngleAxis(90.0f, Vector3::Up());
    RigidBodyResult r;
    struct Case
    {
        float t;
        float x;
    };
    // The ratios 7 and -1 clamp to 1 and 0, so x ends at the target's 2 or the start's 0.
    for (const Case c : {Case{0.5f, 1.0f}, Case{7.0f, 2.0f}, Case{-1.0f, 0.0f}})
    {
        r.Smooth(from, to, c.t);
        EXPECT_EQ(r.Position.Vector3, Vector3(c.x, 0.0f, 0.0f)) << c.t;
    }
    r.Smooth(from, to, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(r.Rotation.Quaternion, Quaternion::AngleAxis(45.0f, Vector3::Up())), 0.0f,
                0.01f);
    // Without EnableLerp the target is taken at once; CopyFrom copies values, never the state.
    r.Position.SyncState = RigidBodyResult::EnableSync;
    r.Smooth(from, to, 0.25f);
    // A blend at 0.25 would have given x = 0.5; the full 2 shows that the ratio was ignored.
    EXPECT_EQ(r.Position.Vector3, to.Position.Vector3);
    r.CopyFrom(from);
    EXPECT_EQ(r.Position.Vector3, Vector3::Zero());
    EXPECT_EQ(r.Position.SyncState, RigidBodyResult::EnableSync);
}

} // namespace
