#pragma once
// Test support for the HTTP calls: the test backend as an HTTP test server, and frames that spend real
// time only while a transfer is in flight.
// While one is, frames of no time run the main-thread queue (the test backend computes its answers
// there); while none is, the engine's clock steps ahead without waiting. The pauses between tries
// then cost no wall time and last exactly their length on the engine's real-time clock, whatever the
// load; only the transfers themselves (a silent endpoint's time-out) take real seconds.
#include "backend/gateway/SDKConfig.h"
#include "backend/http/HttpTransport.h"
#include "engine/loop/Runtime.h"
#include "engine/time/Time.h"
#include "tests/backend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace FrameworkHotfix::Testing
{

// The test backend on a loopback port, its certificate authority trusted by the HTTP transport.
class HttpTestServer : public Corvid::Testing::TestBackend
{
public:
    // From a fixture's SetUp, under ASSERT_NO_FATAL_FAILURE.
    void StartTrusted()
    {
        std::string error;
        ASSERT_TRUE(Start(&error)) << error;
        HttpTransport::Instance().SetCaFile(CaFile());
    }
    // The phone configuration's backend host of the preview environment (the other two lead nowhere).
    void UseAsBackendHost() const
    {
        HalberdTransport::SDKConfig::Instance().SetBackendHosts(
            "stage.invalid", "127.0.0.1:" + std::to_string(Port()), "prod.invalid");
    }
};

inline constexpr float IdleFrameSeconds = 0.05f;

// Runs frames until the predicate holds; false once `limitSeconds` of wall time have passed (a safety
// net, far beyond what a passing run needs).
template <class P> bool RunHttpFramesUntil(P done, double limitSeconds = 20.0)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds));
    while (!done())
    {
        if (Clock::now() > end)
            return false;
        if (HttpTransport::Instance().InFlight() > 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::Runtime::Get().Frame(0.0f);
        }
        else
        {
            Engine::Runtime::Get().Frame(IdleFrameSeconds);
        }
    }
    return true;
}

// The engine's real-time clock when each request of a path was first seen, read between frames: a
// request seen while its transfer is in flight carries its start time, else at most a frame later.
class RequestTimes
{
public:
    RequestTimes(const Corvid::Testing::TestBackend& backend, std::string path) : _backend(backend), _path(std::move(path)) {}

    void Observe()
    {
        const size_t seen = _backend.Count(_path);
        while (_times.size() < seen)
            _times.push_back(Engine::Time::RealtimeSinceStartupAsDouble());
    }
    void Clear() { _times.clear(); }
    const std::vector<double>& Times() const { return _times; }

private:
    const Corvid::Testing::TestBackend& _backend;
    std::string _path;
    std::vector<double> _times;
};

} // namespace FrameworkHotfix::Testing
