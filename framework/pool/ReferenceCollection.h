#pragma once
// The pool of one concrete reference type: a first-in first-out queue of unused objects and the
// usage counters. The queue has its own lock; counters are atomics so any thread may read them.
#include "framework/pool/IReference.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace Framework
{

class ReferenceCollection
{
public:
    using Factory = IReference* (*)();

    ReferenceCollection(std::type_index referenceType, Factory factory);
    ~ReferenceCollection();
    ReferenceCollection(const ReferenceCollection&) = delete;
    ReferenceCollection& operator=(const ReferenceCollection&) = delete;

    std::type_index ReferenceType() const { return _referenceType; }
    int32_t UnusedReferenceCount();
    int32_t UsingReferenceCount() const { return _usingReferenceCount.load(); }
    int32_t AcquireReferenceCount() const { return _acquireReferenceCount.load(); }
    int32_t ReleaseReferenceCount() const { return _releaseReferenceCount.load(); }
    int32_t AddReferenceCount() const { return _addReferenceCount.load(); }
    int32_t RemoveReferenceCount() const { return _removeReferenceCount.load(); }

    // A collection made by a release of a type never acquired has no factory until the first Acquire.
    void SetFactory(Factory factory);

    IReference* Acquire();
    // False (and nothing counted) when the object already waits in the queue.
    bool Release(IReference* reference);
    void Add(int count);
    void Remove(int count);
    void RemoveAll();

private:
    void PushLocked(IReference* reference);
    IReference* PopLocked();

    std::type_index _referenceType;
    std::atomic<Factory> _factory;
    std::mutex _lock;
    // Ring buffer: grows only when full, so a warm queue never allocates.
    std::vector<IReference*> _references;
    size_t _head = 0;
    size_t _count = 0;
    std::atomic<int32_t> _usingReferenceCount{0};
    std::atomic<int32_t> _acquireReferenceCount{0};
    std::atomic<int32_t> _releaseReferenceCount{0};
    std::atomic<int32_t> _addReferenceCount{0};
    std::atomic<int32_t> _removeReferenceCount{0};
};

} // namespace Framework
