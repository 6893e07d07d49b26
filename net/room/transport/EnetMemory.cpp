#include "net/room/transport/EnetMemory.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#include <enet/enet.h>

#if defined(__SANITIZE_ADDRESS__)
#define CORVID_ENET_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVID_ENET_MEMORY_ASAN 1
#endif
#endif

#ifdef CORVID_ENET_MEMORY_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace Corvid::Network
{

namespace
{

constexpr std::size_t RangeBytes = EnetMemory::SliceBytes * EnetMemory::ClassCount;

// Blocks a thread keeps for itself per class, and how many move between it and the shared lists
// at a time: a thread that frees more than it takes hands the surplus back.
constexpr std::uint32_t Batch = 32;

// The shared free list of one class and the part of its slice not cut yet.
struct SizeClass
{
    std::mutex lock;
    void* free = nullptr;
    std::size_t carvedBytes = 0;
    std::uint64_t carved = 0;
};

struct Pools
{
    Pools()
    {
        void* range = ::mmap(nullptr, RangeBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range != MAP_FAILED)
        {
            base = static_cast<std::uint8_t*>(range);
#ifdef CORVID_ENET_MEMORY_ASAN
            // Blocks not handed out stay poisoned; the pooled blocks are scanned for live pointers.
            ASAN_POISON_MEMORY_REGION(base, RangeBytes);
            __lsan_register_root_region(base, RangeBytes);
#endif
        }
    }

    std::uint8_t* base = nullptr;
    std::array<SizeClass, EnetMemory::ClassCount> classes;
    std::atomic<std::uint64_t> fallbacks{0};
};

// Never destroyed: ENet may free blocks while the process's static objects go away.
Pools& ThePools()
{
    alignas(Pools) static unsigned char storage[sizeof(Pools)];
    static Pools* pools = new (storage) Pools();
    return *pools;
}

// A free block keeps the next free block of its class in its first word. Under AddressSanitizer
// a free block stays poisoned as a whole and the word is opened only while the pool reads or
// writes it. A word that no longer names a block of the class means that something wrote to the
// block after it was freed (ENet is not instrumented): the process stops rather than hand the
// memory out twice.
void* NextOf(void* block, std::size_t index)
{
#ifdef CORVID_ENET_MEMORY_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
#endif
    void* next = *static_cast<void**>(block);
#ifdef CORVID_ENET_MEMORY_ASAN
    ASAN_POISON_MEMORY_REGION(block, sizeof(void*));
#endif
    if (next != nullptr)
    {
        const std::uint8_t* slice = ThePools().base + index * EnetMemory::SliceBytes;
        const auto* bytes = static_cast<const std::uint8_t*>(next);
        const std::size_t blockSize = EnetMemory::SmallestBlock << index;
        if (bytes < slice || bytes >= slice + EnetMemory::SliceBytes ||
            static_cast<std::size_t>(bytes - slice) % blockSize != 0)
        {
            std::fprintf(stderr, "EnetMemory: free block %p was written after its free\n", block);
            std::abort();
        }
    }
    return next;
}

void SetNext(void* block, void* next)
{
#ifdef CORVID_ENET_MEMORY_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
#endif
    *static_cast<void**>(block) = next;
#ifdef CORVID_ENET_MEMORY_ASAN
    ASAN_POISON_MEMORY_REGION(block, sizeof(void*));
#endif
}

// Each thread's own free lists. Trivially destructible, so that frees during the thread's exit
// still find it (marked handed back by then).
struct LocalCache
{
    std::array<void*, EnetMemory::ClassCount> free;
    std::array<std::uint32_t, EnetMemory::ClassCount> count;
    bool handedBack;
};
thread_local LocalCache t_cache{};

void HandBack(std::size_t index, std::uint32_t blocks)
{
    LocalCache& cache = t_cache;
    void* first = cache.free[index];
    void* last = first;
    for (std::uint32_t i = 1; i < blocks; ++i)
    {
        last = NextOf(last, index);
    }
    cache.free[index] = NextOf(last, index);
    cache.count[index] -= blocks;
    SizeClass& sizeClass = ThePools().classes[index];
    std::lock_guard guard(sizeClass.lock);
    SetNext(last, sizeClass.free);
    sizeClass.free = first;
}

// Gives a finished thread's blocks back to the shared lists.
struct CacheReturn
{
    ~CacheReturn()
    {
        for (std::size_t index = 0; index < EnetMemory::ClassCount; ++index)
        {
            if (t_cache.count[index] > 0)
            {
                HandBack(index, t_cache.count[index]);
            }
        }
        t_cache.handedBack = true;
    }
    bool armed = false;
};
thread_local CacheReturn t_return;

// A block from the shared list of its class, or a new one cut from the slice; several more go
// to the thread's own list. Null when the slice is used up.
void* Refill(std::size_t index)
{
    if (!t_cache.handedBack)
    {
        t_return.armed = true;
    }
    Pools& pools = ThePools();
    const std::size_t blockSize = EnetMemory::SmallestBlock << index;
    SizeClass& sizeClass = pools.classes[index];
    std::lock_guard guard(sizeClass.lock);
    void* block = sizeClass.free;
    if (block == nullptr)
    {
        if (sizeClass.carvedBytes + blockSize > EnetMemory::SliceBytes)
        {
            return nullptr;
        }
        block = pools.base + index * EnetMemory::SliceBytes + sizeClass.carvedBytes;
        sizeClass.carvedBytes += blockSize;
        ++sizeClass.carved;
        return block;
    }
    sizeClass.free = NextOf(block, index);
    if (!t_cache.handedBack)
    {
        LocalCache& cache = t_cache;
        for (std::uint32_t i = 0; i < Batch && sizeClass.free != nullptr; ++i)
        {
            void* spare = sizeClass.free;
            sizeClass.free = NextOf(spare, index);
            SetNext(spare, cache.free[index]);
            cache.free[index] = spare;
            ++cache.count[index];
        }
    }
    return block;
}

std::size_t ClassOf(std::size_t size)
{
    if (size <= EnetMemory::SmallestBlock)
    {
        return 0;
    }
    return static_cast<std::size_t>(std::bit_width(size - 1)) - std::bit_width(EnetMemory::SmallestBlock - 1);
}

void* ENET_CALLBACK PooledMalloc(std::size_t size)
{
    return EnetMemory::Allocate(size);
}

void ENET_CALLBACK PooledFree(void* memory)
{
    EnetMemory::Free(memory);
}

void ENET_CALLBACK ReturnBuffer(ENetPacket* packet)
{
    MessageBufferDisposer{}(static_cast<MessageBuffer*>(packet->userData));
    packet->userData = nullptr;
}

} // namespace

int EnetMemory::Initialize()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ThePools();
                       ENetCallbacks callbacks{};
                       callbacks.malloc = &PooledMalloc;
                       callbacks.free = &PooledFree;
                       enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
                   });
    return enet_initialize();
}

void* EnetMemory::Allocate(std::size_t size) noexcept
{
    Pools& pools = ThePools();
    if (size <= LargestBlock && pools.base != nullptr)
    {
        const std::size_t index = ClassOf(size);
        LocalCache& cache = t_cache;
        void* block = cache.free[index];
        if (block != nullptr)
        {
            cache.free[index] = NextOf(block, index);
            --cache.count[index];
        }
        else
        {
            block = Refill(index);
        }
        if (block != nullptr)
        {
#ifdef CORVID_ENET_MEMORY_ASAN
            ASAN_UNPOISON_MEMORY_REGION(block, SmallestBlock << index);
#endif
            return block;
        }
    }
    pools.fallbacks.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void EnetMemory::Free(void* memory) noexcept
{
    if (memory == nullptr)
    {
        return;
    }
    if (!Owns(memory))
    {
        std::free(memory);
        return;
    }
    Pools& pools = ThePools();
    const auto offset = static_cast<std::size_t>(static_cast<std::uint8_t*>(memory) - pools.base);
    const std::size_t index = offset / SliceBytes;
#ifdef CORVID_ENET_MEMORY_ASAN
    if (__asan_address_is_poisoned(memory))
    {
        std::fprintf(stderr, "EnetMemory: block %p freed twice\n", memory);
        std::abort();
    }
    ASAN_POISON_MEMORY_REGION(memory, SmallestBlock << index);
#endif
    LocalCache& cache = t_cache;
    if (cache.handedBack)
    {
        SizeClass& sizeClass = pools.classes[index];
        std::lock_guard guard(sizeClass.lock);
        SetNext(memory, sizeClass.free);
        sizeClass.free = memory;
        return;
    }
    SetNext(memory, cache.free[index]);
    cache.free[index] = memory;
    if (++cache.count[index] >= 2 * Batch)
    {
        HandBack(index, Batch);
    }
}

bool EnetMemory::Owns(const void* memory) noexcept
{
    const Pools& pools = ThePools();
    const auto* bytes = static_cast<const std::uint8_t*>(memory);
    return pools.base != nullptr && bytes >= pools.base && bytes < pools.base + RangeBytes;
}

ENetPacket* EnetMemory::PacketOf(MessageBufferPtr buffer, std::uint32_t flags)
{
    if (!buffer)
    {
        return nullptr;
    }
    const std::span<const std::uint8_t> bytes = buffer->Span();
    // ENet only reads the data of a packet it did not allocate.
    ENetPacket* packet = enet_packet_create(const_cast<std::uint8_t*>(bytes.data()), bytes.size(),
                                            flags | ENET_PACKET_FLAG_NO_ALLOCATE);
    if (packet == nullptr)
    {
        return nullptr;
    }
    packet->userData = buffer.release();
    packet->freeCallback = &ReturnBuffer;
    return packet;
}

EnetMemory::Counts EnetMemory::Statistics() noexcept
{
    Pools& pools = ThePools();
    Counts counts;
    for (SizeClass& sizeClass : pools.classes)
    {
        std::lock_guard guard(sizeClass.lock);
        counts.carved += sizeClass.carved;
    }
    counts.fallbacks = pools.fallbacks.load(std::memory_order_relaxed);
    return counts;
}

} // namespace Corvid::Network
