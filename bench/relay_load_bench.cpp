// The battle's relay load over real loopback ENet: 59 phones (plain ENet client hosts driven by the
// benchmark's main thread) and the server's own room client on the in-memory link, all in one room
// of the embedded server with its room plug-in. Each phone sends one 60-byte reliable custom event
// to Others per net tick (16.7 a second), so every event reaches 58 phones and the server's own
// client. Reports, for the measured window after a warm-up:
// - the server's user and system CPU time per second (every thread but the phones' driver);
// - the UDP datagrams the server sends and receives per second (counted by the phones' hosts);
// - the allocations of the server's threads per delivery (every malloc, ENet's included), of its
//   poll thread alone (where the relay runs), and the blocks that ENet's pools had to cut fresh;
// - the delivery latency from the phone's send to the receiving phone's receive (p50, p99);
// - lost and duplicated or late deliveries (must both be 0).
// CORVID_RELAY_SECONDS sets the measured window (10 s by default).
// CORVID_RELAY_SLOWDOWN=n sends n times less often (for valgrind runs).
// CORVID_RELAY_FLUSH_MS sets the listener's FlushTime (milliseconds between two host steps).
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

// Under callgrind (valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes) only the
// measured window is counted, per thread; elsewhere the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "engine/services/Log.h"
#include "net/room/server/host/PolledListenerManager.h"
#include "net/room/server/room/RelayTestSupport.h"
#include "net/room/transport/EnetMemory.h"

// Every allocation of the process passes here, so ENet's own count as well as the C++ ones. The
// phones' driver thread marks itself; everything else is the server.
namespace
{
thread_local bool t_phoneThread = false;
std::atomic<std::uint64_t> g_serverAllocations{0};
std::atomic<std::uint64_t> g_pollAllocations{0};
std::atomic<pthread_t> g_pollThread{};

inline void CountAllocation()
{
    if (!t_phoneThread)
    {
        g_serverAllocations.fetch_add(1, std::memory_order_relaxed);
        if (pthread_equal(pthread_self(), g_pollThread.load(std::memory_order_relaxed)))
        {
            g_pollAllocations.fetch_add(1, std::memory_order_relaxed);
        }
    }
}
} // namespace

extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* p, std::size_t size);
    void __libc_free(void* p);

    void* malloc(std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size) noexcept
    {
        CountAllocation();
        return __libc_realloc(p, size);
    }
    void free(void* p) noexcept
    {
        __libc_free(p);
    }
}

namespace
{

using namespace Corvid::Network;
using Testing::RelayPhones;
using Clock = std::chrono::steady_clock;

constexpr int Phones = 59;
constexpr auto WarmUp = std::chrono::seconds(2);

int MeasuredSeconds()
{
    const char* text = std::getenv("CORVID_RELAY_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 10;
}

std::chrono::microseconds Tick()
{
    const char* text = std::getenv("CORVID_RELAY_SLOWDOWN");
    const int factor = text ? std::atoi(text) : 0;
    return RelayPhones::NetTick * std::max(1, factor);
}

pthread_t NativeHandleOf(std::thread::id id)
{
    // std::thread::id of libstdc++ holds the pthread_t.
    static_assert(sizeof(std::thread::id) == sizeof(pthread_t));
    pthread_t handle{};
    std::memcpy(&handle, &id, sizeof handle);
    return handle;
}

double CpuSeconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

void BM_RelayLoad(benchmark::State& state)
{
    t_phoneThread = true;
    Engine::Log::SetEchoToStderr(false);
    Testing::BattleRoomServer battle(
        [](Server::ReliableUdpListener& listener)
        {
            if (const char* flush = std::getenv("CORVID_RELAY_FLUSH_MS"))
            {
                listener.FlushTime = std::atoi(flush);
            }
        });
    RelayPhones load(battle.port, Phones);
    if (!battle.Ready() || !load.Join())
    {
        state.SkipWithError("a phone did not get into the room");
        return;
    }
    const int seconds = MeasuredSeconds();
    for (auto _ : state)
    {
        // The own client hears the room's traffic on the poll thread.
        load.StartSending(Tick());
        load.Drive(Clock::now() + std::chrono::milliseconds(200), true);
        g_pollThread = NativeHandleOf(battle.ownThread.load());
        load.Drive(Clock::now() + WarmUp, true);

        const RelayPhones::Datagrams d0 = load.Count();
        const std::uint64_t allocations0 = g_serverAllocations.load();
        const std::uint64_t pollAllocations0 = g_pollAllocations.load();
        const std::uint64_t own0 = battle.ownEvents.load();
        const std::uint64_t sent0 = load.Sent();
        rusage process0{};
        rusage phones0{};
        getrusage(RUSAGE_SELF, &process0);
        getrusage(RUSAGE_THREAD, &phones0);
        const EnetMemory::Counts pool0 = EnetMemory::Statistics();
        Server::PolledListenerManager::Instance().ResetStatistics();
        CALLGRIND_START_INSTRUMENTATION;
        const Clock::time_point start = Clock::now();
        load.figures.measuring = true;

        load.Drive(start + std::chrono::seconds(seconds), true);

        load.figures.measuring = false;
        CALLGRIND_STOP_INSTRUMENTATION;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        rusage process1{};
        rusage phones1{};
        getrusage(RUSAGE_SELF, &process1);
        getrusage(RUSAGE_THREAD, &phones1);
        const std::uint64_t allocations = g_serverAllocations.load() - allocations0;
        const std::uint64_t pollAllocations = g_pollAllocations.load() - pollAllocations0;
        const std::uint64_t own = battle.ownEvents.load() - own0;
        const std::uint64_t sent = load.Sent() - sent0;
        const RelayPhones::Datagrams d1 = load.Count();
        const Server::PollStatistics poll = Server::PolledListenerManager::Instance().Statistics();
        const EnetMemory::Counts pool1 = EnetMemory::Statistics();

        // Let everything in flight arrive, then check that nothing went missing.
        load.Drive(Clock::now() + std::chrono::seconds(1), false);

        const double serverUser = (CpuSeconds(process1.ru_utime) - CpuSeconds(process0.ru_utime)) -
                                  (CpuSeconds(phones1.ru_utime) - CpuSeconds(phones0.ru_utime));
        const double serverSystem = (CpuSeconds(process1.ru_stime) - CpuSeconds(process0.ru_stime)) -
                                    (CpuSeconds(phones1.ru_stime) - CpuSeconds(phones0.ru_stime));
        const double deliveries = static_cast<double>(load.figures.deliveries + own);
        const double sentDatagrams = static_cast<double>(d1.serverSent - d0.serverSent);
        const double receivedDatagrams = static_cast<double>(d1.serverReceived - d0.serverReceived);

        state.counters["events_in_per_s"] = static_cast<double>(sent) / elapsed;
        state.counters["deliveries_per_s"] = deliveries / elapsed;
        state.counters["server_user_pct"] = 100.0 * serverUser / elapsed;
        state.counters["server_sys_pct"] = 100.0 * serverSystem / elapsed;
        state.counters["dgrams_out_per_s"] = sentDatagrams / elapsed;
        state.counters["dgrams_in_per_s"] = receivedDatagrams / elapsed;
        state.counters["deliveries_per_dgram"] = deliveries / std::max(1.0, sentDatagrams);
        state.counters["allocs_per_delivery"] = static_cast<double>(allocations) / std::max(1.0, deliveries);
        state.counters["poll_thread_allocs_per_delivery"] =
            static_cast<double>(pollAllocations) / std::max(1.0, deliveries);
        state.counters["pool_cut_per_delivery"] =
            static_cast<double>(pool1.carved - pool0.carved) / std::max(1.0, deliveries);
        state.counters["p50_ms"] = load.Percentile(0.50);
        state.counters["p99_ms"] = load.Percentile(0.99);
        state.counters["poll_passes_per_s"] = static_cast<double>(poll.passes) / elapsed;
        state.counters["lost"] = static_cast<double>(load.figures.gaps + load.Missing());
        state.counters["duplicated_or_late"] = static_cast<double>(load.figures.duplicated);
    }
}
BENCHMARK(BM_RelayLoad)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
