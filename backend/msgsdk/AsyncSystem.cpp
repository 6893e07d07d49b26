#include "backend/msgsdk/AsyncSystem.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace FrameWork
{
namespace
{
struct Entry
{
    std::function<void()> action;
    AsyncSystem::Kind kind = AsyncSystem::Kind::Report;
};

struct Queue
{
    std::mutex lock;
    std::deque<Entry> actions;
    uint64_t dropped = 0;
    uint64_t droppedLogged = 0;
};

Queue& Q()
{
    static Queue queue;
    return queue;
}

std::atomic<AsyncSystem*>& Current()
{
    static std::atomic<AsyncSystem*> current{nullptr};
    return current;
}

bool IsPowerOfTwo(uint64_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}
} // namespace

AsyncSystem* AsyncSystem::Instance()
{
    if (AsyncSystem* existing = Current().load())
        return existing;
    Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName);
    Engine::Object::KeepAcrossLoads(object);
    return object->AddComponent<AsyncSystem>();
}

AsyncSystem* AsyncSystem::Existing()
{
    return Current().load();
}

void AsyncSystem::AddCall(std::function<void()> action, Kind kind)
{
    Queue& q = Q();
    std::lock_guard guard(q.lock);
    if (q.actions.size() >= kMaxQueued)
    {
        auto victim = q.actions.begin();
        for (auto it = q.actions.begin(); it != q.actions.end(); ++it)
            if (it->kind == Kind::ChatMessage)
            {
                victim = it;
                break;
            }
        q.actions.erase(victim);
        ++q.dropped;
    }
    q.actions.push_back(Entry{std::move(action), kind});
}

size_t AsyncSystem::Queued()
{
    Queue& q = Q();
    std::lock_guard guard(q.lock);
    return q.actions.size();
}

uint64_t AsyncSystem::Dropped()
{
    Queue& q = Q();
    std::lock_guard guard(q.lock);
    return q.dropped;
}

void AsyncSystem::ResetForTests()
{
    Queue& q = Q();
    std::lock_guard guard(q.lock);
    q.actions.clear();
    q.dropped = 0;
    q.droppedLogged = 0;
}

void AsyncSystem::OnCreated()
{
    Current().store(this);
}

void AsyncSystem::OnFrame()
{
    if (Current().load() != this)
        return;
    Queue& q = Q();
    std::function<void()> action;
    uint64_t dropped = 0;
    bool logDrop = false;
    {
        std::lock_guard guard(q.lock);
        if (q.dropped != q.droppedLogged)
        {
            // At the 1st, 2nd, 4th ... drop.
            for (uint64_t n = q.droppedLogged + 1; n <= q.dropped; ++n)
                logDrop = logDrop || IsPowerOfTwo(n);
            q.droppedLogged = q.dropped;
            dropped = q.dropped;
        }
        if (q.actions.empty())
        {
            if (!logDrop)
                return;
        }
        else
        {
            action = std::move(q.actions.front().action);
            q.actions.pop_front();
        }
    }
    if (logDrop)
        Engine::Log::Warning("AsyncSystem: the queue was full; " + std::to_string(dropped) +
                             " entries dropped so far, chat messages first");
    if (action)
        action();
}

void AsyncSystem::OnDestroyed()
{
    AsyncSystem* self = this;
    Current().compare_exchange_strong(self, nullptr);
}

} // namespace FrameWork
