#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/room/wire/NoAllocMap.h"

using Corvid::Network::Utilities::NoAllocMap;

TEST(NoAllocMap, CapacityIsTheFirstPrimeAtLeastTheRequest)
{
    for (const auto& [requested, capacity] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 7}, {29, 29}, {30, 53}})
    {
        EXPECT_EQ((NoAllocMap<int, int>(requested).Capacity()), capacity) << requested;
    }
}

TEST(NoAllocMap, ThirdInsertionIntoCapacityThreeGrows)
{
    NoAllocMap<int, int> map(3);
    map.Add(1, 10);
    map.Add(2, 20);
    EXPECT_EQ(map.Capacity(), 3u);
    map.Add(3, 30);
    EXPECT_EQ(map.Capacity(), 7u);
    for (int k = 1; k <= 3; ++k)
    {
        EXPECT_EQ(map[k], 10 * k);
    }
}

TEST(NoAllocMap, RemovedNodesAreReused)
{
    NoAllocMap<int, int> map(29);
    map.Add(5, 1);
    map.Add(34, 2); // same bucket as 5
    const auto used = map.UsedCount();
    EXPECT_TRUE(map.Remove(5));
    EXPECT_FALSE(map.Remove(5));
    EXPECT_FALSE(map.ContainsKey(5));
    EXPECT_EQ(map[34], 2);
    map.Add(5, 3);
    EXPECT_EQ(map.UsedCount(), used);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map[5], 3);
}

TEST(NoAllocMap, FailuresNameTheKey)
{
    NoAllocMap<int, int> map;
    map.Add(1, 1);
    try
    {
        map.Add(1, 2);
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Duplicate key 1");
    }
    try
    {
        (void)map[9];
        FAIL();
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "Key does not exist: 9");
    }
    int value = 7;
    EXPECT_FALSE(map.TryGetValue(9, value));
    EXPECT_EQ(value, 0);
}

TEST(NoAllocMap, EnumeratesInNodeOrderAndClears)
{
    NoAllocMap<std::string, int> map;
    EXPECT_TRUE(map.begin() == map.end());
    for (int i = 0; i < 10; ++i)
    {
        std::string key = "k";
        key += std::to_string(i);
        map.Set(key, i);
    }
    map.Remove("k3");
    map.Set("k0", 100);
    std::vector<int> seen;
    for (const auto& node : map)
    {
        seen.push_back(node.Val);
    }
    EXPECT_EQ(seen, (std::vector<int>{100, 1, 2, 4, 5, 6, 7, 8, 9}));
    const auto capacity = map.Capacity();
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.UsedCount(), 1);
    EXPECT_EQ(map.Capacity(), capacity);
    EXPECT_TRUE(map.begin() == map.end());
}
