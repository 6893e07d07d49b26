#pragma once

#include <cstddef>
#include <cstdint>

#include <enet/enet.h>

#include "net/room/wire/MessageBuffer.h"

namespace Corvid::Network
{

// ENet's allocator for the whole process: its packets, queued commands, acknowledgements and
// received fragments come from size-class pools, so a warm link allocates nothing per message.
// Blocks live in one reserved address range (one slice per size class); a block is reused after
// ENet frees it and is never given back to the system. Each thread keeps a few free blocks per
// class for itself, so threads that run their own ENet hosts do not contend; any thread may free
// any block. Requests above the largest class, and
// requests once a class's slice is used up, go to malloc; a free outside the range goes to free,
// so memory that ENet took before the pools were installed is still freed correctly.
class EnetMemory
{
public:
    static constexpr std::size_t ClassCount = 8;
    static constexpr std::size_t SmallestBlock = 64;
    static constexpr std::size_t LargestBlock = SmallestBlock << (ClassCount - 1); // 8 KiB
    static constexpr std::size_t SliceBytes = std::size_t{16} << 20;

    struct Counts
    {
        std::uint64_t carved = 0;    // blocks cut from a slice for the first time
        std::uint64_t fallbacks = 0; // requests served by malloc
    };

    // Installs the pools as ENet's allocator the first time (before any ENet call of the process
    // allocates), then initialises ENet. Every ENet user of the process calls this instead of
    // enet_initialize. Returns enet_initialize's result.
    static int Initialize();

    // What ENet's callbacks call; usable directly (tests).
    static void* Allocate(std::size_t size) noexcept;
    static void Free(void* memory) noexcept;
    // Whether a block came from the pools.
    static bool Owns(const void* memory) noexcept;

    static Counts Statistics() noexcept;

    // An ENet packet over a pooled message buffer, without a copy: ENet's free callback gives the
    // buffer back to its pool once the last peer that queued the packet is done with it. Null
    // (and the buffer returned) when ENet cannot make the packet.
    static ENetPacket* PacketOf(MessageBufferPtr buffer, std::uint32_t flags);
};

} // namespace Corvid::Network
