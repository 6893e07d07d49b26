#pragma once
// The main-thread action queue of the message SDK: the outside services report on threads of their
// own and hand their work over here; one entry runs per frame, in the order handed over.
//
// The queue is process-wide and locked, so a hand-over from any thread never creates scene objects;
// the component that drains it is added to the start-up shell's object when the shell is created
// (Instance makes one on its own object otherwise, main thread only). Actions run outside the lock:
// an action may hand over another. The queue is bounded: when it is full, the oldest chat message
// entry (or, with none queued, the oldest entry) is dropped and counted.
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace FrameWork
{

class AsyncSystem final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "AsyncSystem";
    static constexpr size_t kMaxQueued = 4096;

    enum class Kind : int32_t
    {
        Report = 0,
        // A chat message or its echo: the first to go when the queue overflows.
        ChatMessage = 1,
    };

    // Main thread only: the draining component, made on an object "AsyncSystem" kept across loads
    // when none exists.
    static AsyncSystem* Instance();
    // The component if one exists; any thread may ask, main thread may use.
    static AsyncSystem* Existing();

    // Any thread. An unset action is queued too and skipped when its turn comes.
    static void AddCall(std::function<void()> action, Kind kind = Kind::Report);
    static size_t Queued();
    static uint64_t Dropped();
    // Empties the queue and the drop count (a fresh runtime).
    static void ResetForTests();

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;
};

} // namespace FrameWork
