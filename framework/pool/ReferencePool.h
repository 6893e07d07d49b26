#pragma once
// The process-wide pool of reusable plain objects, one queue per concrete type. Objects come from
// Acquire and go back through Release, which clears them; once a type's queue holds objects, neither
// allocates. Usable from any thread.
//
// Ownership: the pool owns the objects in its queues; an acquired object belongs to its caller until
// it is released. Only objects obtained from Acquire may be released.
#include "framework/pool/IReference.h"
#include "framework/pool/ReferenceCollection.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Framework
{

struct ReferencePoolInfo
{
    std::type_index Type = typeid(void);
    int32_t UnusedReferenceCount = 0;
    int32_t UsingReferenceCount = 0;
    int32_t AcquireReferenceCount = 0;
    int32_t ReleaseReferenceCount = 0;
    int32_t AddReferenceCount = 0;
    int32_t RemoveReferenceCount = 0;
};

template <typename T>
concept PoolableReference =
    std::is_base_of_v<IReference, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>;

class ReferencePool
{
public:
    static bool EnableStrictCheck();
    static void SetEnableStrictCheck(bool enable);

    // Number of types seen.
    static int Count();
    static std::vector<ReferencePoolInfo> GetAllReferencePoolInfos();
    // Empties every queue and forgets all types and their counters.
    static void ClearAll();

    template <PoolableReference T> static T* Acquire()
    {
        return static_cast<T*>(GetCollection(typeid(T), &Create<T>)->Acquire());
    }

    // Clears the object and queues it for reuse. Errors: a null reference ("Reference is invalid.");
    // an object already released ("The reference has been released."), which is refused without
    // touching any counter. Both throw std::invalid_argument with strict checks on; with them off
    // they are logged as errors instead, so a mistaken double release never queues an object twice.
    static void Release(IReference* reference);

    template <PoolableReference T> static void Add(int count)
    {
        GetCollection(typeid(T), &Create<T>)->Add(count);
    }

    template <PoolableReference T> static void Remove(int count)
    {
        GetCollection(typeid(T), &Create<T>)->Remove(count);
    }

    template <PoolableReference T> static void RemoveAll()
    {
        GetCollection(typeid(T), &Create<T>)->RemoveAll();
    }

private:
    template <typename T> static IReference* Create() { return new T(); }

    static std::shared_ptr<ReferenceCollection> GetCollection(std::type_index type,
                                                              ReferenceCollection::Factory factory);
};

} // namespace Framework
