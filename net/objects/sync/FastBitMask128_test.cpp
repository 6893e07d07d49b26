#include "net/objects/sync/FastBitMask128.h"

#include <gtest/gtest.h>

using Corvid::Compression::FastBitMask128;

namespace
{

TEST(FastBitMask128, AllTrueWordsAndCountsBySize)
{
    struct Case
    {
        int32_t count;
        uint64_t allTrue1;
        uint64_t allTrue2;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{31, 0x7FFFFFFFull, 0}, Case{64, ~0ull, 0},
                          Case{100, ~0ull, (1ull << 36) - 1}, Case{128, ~0ull, ~0ull}})
    {
        FastBitMask128 m(c.count);
        EXPECT_EQ(m.AllTrue1(), c.allTrue1) << c.count;
        EXPECT_EQ(m.AllTrue2(), c.allTrue2) << c.count;
        EXPECT_TRUE(m.AllAreFalse());
        EXPECT_EQ(m.AllAreTrue(), c.count == 0);
        EXPECT_EQ(m.CountFalse(), c.count);

        const FastBitMask128 inverse = !m;
        EXPECT_TRUE(inverse.AllAreTrue()) << c.count;
        EXPECT_EQ(inverse.CountTrue(), c.count) << "not keeps bits beyond the count clear";
        if (c.count > 0)
        {
            m.Set(c.count - 1, true);
            EXPECT_TRUE(m.Get(c.count - 1));
            EXPECT_EQ(m.CountTrue(), 1);
            m.SetAllTrue();
            EXPECT_TRUE(m.AllAreTrue());
            EXPECT_EQ(m.CountTrue(), c.count);
            m.Set(0, false);
            EXPECT_FALSE(m.AllAreTrue());
        }
        if (c.count < 128)
        {
            FastBitMask128 n(c.count);
            n.Set(c.count, true); // beyond the count: ignored
            EXPECT_TRUE(n.AllAreFalse()) << c.count;
        }
    }
}

TEST(FastBitMask128, WordBoundaryAndOperators)
{
    FastBitMask128 a(100), b(100);
    a.Set(63, true);
    a.Set(64, true);
    b.Set(64, true);
    b.Set(99, true);
    EXPECT_EQ(a.Seg1(), 1ull << 63);
    EXPECT_EQ(a.Seg2(), 1ull);
    EXPECT_EQ((a & b).CountTrue(), 1);
    EXPECT_EQ((a | b).CountTrue(), 3);
    EXPECT_EQ((a ^ b).CountTrue(), 2);
    FastBitMask128 c = a;
    EXPECT_TRUE(c.Compare(a));
    c.XOR(a);
    EXPECT_TRUE(c.AllAreFalse());
    EXPECT_FALSE(FastBitMask128(31).Compare(FastBitMask128(30)));
}

TEST(FastBitMask128, WindowOperationsWrapAroundTheCount)
{
    FastBitMask128 m(30);
    // CountValidRange: 1 + furthest set offset in 0..count from start, wrapping.
    EXPECT_EQ(m.CountValidRange(12, 7), 0);
    m.Set(12, true);
    EXPECT_EQ(m.CountValidRange(12, 7), 1);
    m.Set(13, true);
    EXPECT_EQ(m.CountValidRange(12, 7), 2);
    m.Set(15, true); // a gap still counts up to the furthest
    EXPECT_EQ(m.CountValidRange(12, 7), 4);
    m.Set(19, true); // offset 7 is inside the window
    EXPECT_EQ(m.CountValidRange(12, 7), 8);
    m.Set(20, true); // offset 8 is not
    EXPECT_EQ(m.CountValidRange(12, 7), 8);

    FastBitMask128 w(30);
    w.Set(1, true);
    EXPECT_EQ(w.CountValidRange(28, 7), 4) << "28, 29, 0, 1";

    FastBitMask128 all(30);
    all.SetAllTrue();
    all.ClearBitsBefore(2, 7); // clears 1, 0, 29 ... 25
    for (int i : {1, 0, 29, 28, 27, 26, 25})
        EXPECT_FALSE(all.Get(i)) << i;
    EXPECT_TRUE(all.Get(24));
    EXPECT_TRUE(all.Get(2));
    EXPECT_EQ(all.CountTrue(), 23);
}

} // namespace
