#include "net/room/transport/EnetMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "net/room/wire/MessagePools.h"

namespace Corvid::Network
{
namespace
{

TEST(EnetMemoryTest, AFreedBlockServesTheNextRequestOfItsSizeClass)
{
    EnetMemory::Initialize();
    struct Case
    {
        std::size_t size;
        std::size_t sameClassSize;
    };
    for (const Case c : {Case{1, 64}, Case{65, 128}, Case{200, 256}, Case{5000, EnetMemory::LargestBlock}})
    {
        void* first = EnetMemory::Allocate(c.size);
        ASSERT_TRUE(EnetMemory::Owns(first)) << c.size;
        std::memset(first, 0xab, c.size);
        EnetMemory::Free(first);
        void* second = EnetMemory::Allocate(c.sameClassSize);
        EXPECT_EQ(second, first) << c.size;
        EnetMemory::Free(second);
    }
}

TEST(EnetMemoryTest, BlocksOfDifferentClassesAndLiveBlocksNeverOverlap)
{
    std::vector<std::pair<std::uint8_t*, std::size_t>> blocks;
    for (std::size_t size = 1; size <= EnetMemory::LargestBlock; size = size * 3 + 1)
    {
        for (int i = 0; i < 4; ++i)
        {
            auto* block = static_cast<std::uint8_t*>(EnetMemory::Allocate(size));
            std::memset(block, static_cast<int>(blocks.size() & 0xff), size);
            blocks.emplace_back(block, size);
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        for (std::size_t j = i + 1; j < blocks.size(); ++j)
        {
            const bool apart = blocks[i].first + blocks[i].second <= blocks[j].first ||
                               blocks[j].first + blocks[j].second <= blocks[i].first;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    for (auto& [block, size] : blocks)
    {
        EnetMemory::Free(block);
    }
}

TEST(EnetMemoryTest, LargeRequestsAndForeignBlocksGoThroughMallocAndFree)
{
    const auto before = EnetMemory::Statistics();
    void* large = EnetMemory::Allocate(EnetMemory::LargestBlock + 1);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(EnetMemory::Owns(large));
    EXPECT_EQ(EnetMemory::Statistics().fallbacks, before.fallbacks + 1);
    EnetMemory::Free(large);

    // Memory ENet took before the pools were installed is freed by free.
    void* foreign = std::malloc(32);
    EXPECT_FALSE(EnetMemory::Owns(foreign));
    EnetMemory::Free(foreign);
    EnetMemory::Free(nullptr);
}

TEST(EnetMemoryTest, BlocksFreedOnAnotherThreadServeOtherThreadsWithoutCuttingNewOnes)
{
    constexpr int Rounds = 3000;
    const auto sizeOf = [](int i) { return 48 + static_cast<std::size_t>(i % 300); };
    std::vector<void*> blocks(Rounds);
    const auto allocateAll = [&]
    {
        for (int i = 0; i < Rounds; ++i)
        {
            blocks[static_cast<std::size_t>(i)] = EnetMemory::Allocate(sizeOf(i));
            std::memset(blocks[static_cast<std::size_t>(i)], 1, sizeOf(i));
        }
    };
    const auto freeAll = [&]
    {
        for (void* block : blocks)
        {
            EnetMemory::Free(block);
        }
    };
    std::thread(allocateAll).join();
    freeAll();
    const auto warm = EnetMemory::Statistics();
    std::thread(
        [&]
        {
            allocateAll();
            freeAll();
        })
        .join();
    // Only the few blocks that this thread keeps for itself per class had to be cut anew.
    EXPECT_LT(EnetMemory::Statistics().carved - warm.carved, static_cast<std::uint64_t>(Rounds / 4));
    EXPECT_EQ(EnetMemory::Statistics().fallbacks, warm.fallbacks);
}

TEST(EnetMemoryTest, APacketOverAPooledBufferSharesItsBytesAndReturnsItWhenDestroyed)
{
    EnetMemory::Initialize();
    MessageBufferPtr buffer = MessageBuffer::Create(40);
    buffer->SetRange(0, 40);
    std::memset(buffer->Buffer(), 7, 40);
    const std::uint8_t* bytes = buffer->Span().data();
    const std::size_t freeBefore = MessagePools::Instance().FreeBuffers(1);

    ENetPacket* packet = EnetMemory::PacketOf(std::move(buffer), ENET_PACKET_FLAG_RELIABLE);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->data, bytes);
    EXPECT_EQ(packet->dataLength, 40u);
    EXPECT_EQ(packet->flags & ENET_PACKET_FLAG_RELIABLE,
              static_cast<std::uint32_t>(ENET_PACKET_FLAG_RELIABLE));
    EXPECT_EQ(MessagePools::Instance().FreeBuffers(1), freeBefore);

    enet_packet_destroy(packet);
    EXPECT_EQ(MessagePools::Instance().FreeBuffers(1), freeBefore + 1);
}

} // namespace
} // namespace Corvid::Network
