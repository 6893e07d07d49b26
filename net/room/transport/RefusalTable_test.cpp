#include "net/room/transport/RefusalTable.h"

#include <gtest/gtest.h>

#include "net/room/transport/SecretReservations.h"

namespace Corvid::Network
{
namespace
{

TEST(RefusalTableTest, AThousandRefusalsBlockTheAddressAndTheCountStopsOneAbove)
{
    RefusalTable table;
    int reportsAtThreshold = 0;
    for (int i = 0; i < 1005; ++i)
    {
        if (i == 999)
        {
            EXPECT_FALSE(table.IsBlocked(7, 0));
        }
        reportsAtThreshold += table.CountRefusal(7, 0) == 1000 ? 1 : 0;
    }
    EXPECT_TRUE(table.IsBlocked(7, 0));
    EXPECT_EQ(table.Count(7, 0), 1001);
    EXPECT_EQ(reportsAtThreshold, 1);
    EXPECT_FALSE(table.IsBlocked(8, 0));
}

TEST(RefusalTableTest, QuietAddressesExpireBlockedOnesLater)
{
    RefusalTable table({2, 16, 1000, 5000});
    table.CountRefusal(1, 0);
    table.CountRefusal(2, 0);
    table.CountRefusal(2, 0);
    EXPECT_EQ(table.Count(1, 999), 1);
    EXPECT_EQ(table.Count(1, 1000), 0);
    EXPECT_TRUE(table.IsBlocked(2, 4999));
    EXPECT_FALSE(table.IsBlocked(2, 5000));
}

TEST(RefusalTableTest, AFloodOfAddressesStaysWithinTheCapAndKeepsBlockedOnes)
{
    RefusalTable table({3, 64, 60000, 600000});
    for (int i = 0; i < 3; ++i)
    {
        table.CountRefusal(0xDEAD, i);
    }
    for (std::uint32_t address = 1; address <= 100000; ++address)
    {
        table.CountRefusal(address, 10 + address);
        ASSERT_LE(table.Size(), 64u);
    }
    EXPECT_TRUE(table.IsBlocked(0xDEAD, 100010));
}

TEST(SecretReservationsTest, ReservesFindsAndExpires)
{
    SecretReservations reservations({4, 1000});
    EXPECT_FALSE(reservations.Reserve(0, 3, 0)); // what the server link's connect carries
    EXPECT_FALSE(reservations.Reserve(9, 0, 0));
    EXPECT_TRUE(reservations.Reserve(9, 3, 0));
    EXPECT_EQ(reservations.Find(9, 999), 3);
    EXPECT_EQ(reservations.Find(9, 1000), std::nullopt);
    EXPECT_EQ(reservations.Size(), 0u);
}

TEST(SecretReservationsTest, AFloodStaysWithinTheCapAndEvictsTheOldest)
{
    SecretReservations reservations({4, 100000});
    for (std::uint32_t secret = 1; secret <= 1000; ++secret)
    {
        reservations.Reserve(secret, 2, secret);
        ASSERT_LE(reservations.Size(), 4u);
    }
    EXPECT_EQ(reservations.Find(1000, 1000), 2);
    EXPECT_EQ(reservations.Find(996, 1000), std::nullopt);
}

} // namespace
} // namespace Corvid::Network
