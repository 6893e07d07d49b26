#include "framework/pool/ReferenceCollection.h"

namespace Framework
{

ReferenceCollection::ReferenceCollection(std::type_index referenceType, Factory factory)
    : _referenceType(referenceType), _factory(factory)
{
}

ReferenceCollection::~ReferenceCollection()
{
    std::lock_guard lock(_lock);
    while (_count > 0)
        delete PopLocked();
}

void ReferenceCollection::SetFactory(Factory factory)
{
    Factory expected = nullptr;
    _factory.compare_exchange_strong(expected, factory);
}

int32_t ReferenceCollection::UnusedReferenceCount()
{
    std::lock_guard lock(_lock);
    return static_cast<int32_t>(_count);
}

void ReferenceCollection::PushLocked(IReference* reference)
{
    if (_count == _references.size())
    {
        std::vector<IReference*> grown(_references.empty() ? 8 : _references.size() * 2, nullptr);
        for (size_t i = 0; i < _count; ++i)
            grown[i] = _references[(_head + i) % _references.size()];
        _references.swap(grown);
        _head = 0;
    }
    _references[(_head + _count) % _references.size()] = reference;
    ++_count;
    reference->_inPool = true;
}

IReference* ReferenceCollection::PopLocked()
{
    IReference* reference = _references[_head];
    _references[_head] = nullptr;
    _head = (_head + 1) % _references.size();
    --_count;
    reference->_inPool = false;
    return reference;
}

IReference* ReferenceCollection::Acquire()
{
    ++_usingReferenceCount;
    ++_acquireReferenceCount;
    {
        std::lock_guard lock(_lock);
        if (_count > 0)
            return PopLocked();
    }
    ++_addReferenceCount;
    return _factory.load()();
}

bool ReferenceCollection::Release(IReference* reference)
{
    // Clear runs outside the lock: it may release other references of the same type.
    reference->Clear();
    {
        std::lock_guard lock(_lock);
        if (reference->_inPool)
            return false;
        PushLocked(reference);
    }
    ++_releaseReferenceCount;
    --_usingReferenceCount;
    return true;
}

void ReferenceCollection::Add(int count)
{
    if (count <= 0)
        return;
    const Factory factory = _factory.load();
    std::lock_guard lock(_lock);
    _addReferenceCount += count;
    for (int i = 0; i < count; ++i)
        PushLocked(factory());
}

void ReferenceCollection::Remove(int count)
{
    std::lock_guard lock(_lock);
    if (count > static_cast<int>(_count))
        count = static_cast<int>(_count);
    if (count <= 0)
        return;
    _removeReferenceCount += count;
    for (int i = 0; i < count; ++i)
        delete PopLocked();
}

void ReferenceCollection::RemoveAll()
{
    std::lock_guard lock(_lock);
    _removeReferenceCount += static_cast<int32_t>(_count);
    while (_count > 0)
        delete PopLocked();
}

} // namespace Framework
