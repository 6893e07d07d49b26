#include "framework/pool/ReferencePool.h"

#include "engine/services/Log.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Framework
{
namespace
{
struct PoolState
{
    std::mutex lock;
    // Shared so that a caller still inside an operation keeps its collection alive across ClearAll.
    std::unordered_map<std::type_index, std::shared_ptr<ReferenceCollection>> collections;
    // Insertion order, for a stable GetAllReferencePoolInfos.
    std::vector<std::type_index> order;
    std::atomic<bool> strict{false};
};

PoolState& State()
{
    static PoolState* state = new PoolState(); // outlives every static that releases at exit
    return *state;
}

void Fail(const char* message)
{
    if (State().strict.load())
        throw std::invalid_argument(message);
    Engine::Log::Error(message);
}
} // namespace

bool ReferencePool::EnableStrictCheck()
{
    return State().strict.load();
}
void ReferencePool::SetEnableStrictCheck(bool enable)
{
    State().strict.store(enable);
}

int ReferencePool::Count()
{
    PoolState& s = State();
    std::lock_guard lock(s.lock);
    return static_cast<int>(s.collections.size());
}

std::vector<ReferencePoolInfo> ReferencePool::GetAllReferencePoolInfos()
{
    PoolState& s = State();
    std::lock_guard lock(s.lock);
    std::vector<ReferencePoolInfo> infos;
    infos.reserve(s.order.size());
    for (const std::type_index& type : s.order)
    {
        ReferenceCollection& c = *s.collections.at(type);
        ReferencePoolInfo info;
        info.Type = type;
        info.UnusedReferenceCount = c.UnusedReferenceCount();
        info.UsingReferenceCount = c.UsingReferenceCount();
        info.AcquireReferenceCount = c.AcquireReferenceCount();
        info.ReleaseReferenceCount = c.ReleaseReferenceCount();
        info.AddReferenceCount = c.AddReferenceCount();
        info.RemoveReferenceCount = c.RemoveReferenceCount();
        infos.push_back(info);
    }
    return infos;
}

void ReferencePool::ClearAll()
{
    PoolState& s = State();
    std::lock_guard lock(s.lock);
    for (auto& [type, collection] : s.collections)
        collection->RemoveAll();
    s.collections.clear();
    s.order.clear();
}

std::shared_ptr<ReferenceCollection> ReferencePool::GetCollection(std::type_index type,
                                                                  ReferenceCollection::Factory factory)
{
    PoolState& s = State();
    std::lock_guard lock(s.lock);
    auto it = s.collections.find(type);
    if (it == s.collections.end())
    {
        it = s.collections.emplace(type, std::make_shared<ReferenceCollection>(type, factory)).first;
        s.order.push_back(type);
    }
    else if (factory != nullptr)
    {
        it->second->SetFactory(factory);
    }
    return it->second;
}

void ReferencePool::Release(IReference* reference)
{
    if (reference == nullptr)
    {
        Fail("Reference is invalid.");
        return;
    }
    if (!GetCollection(typeid(*reference), nullptr)->Release(reference))
        Fail("The reference has been released.");
}

} // namespace Framework
