#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Corvid::Network
{

// A queue shared between threads. Entries live in a ring that only grows, so a warm queue moves
// entries without allocating. Every operation takes the queue's own short lock.
template <class T> class ConcurrentQueue
{
public:
    explicit ConcurrentQueue(std::size_t initialCapacity = 64)
    {
        _ring.resize(initialCapacity < 2 ? 2 : initialCapacity);
    }

    void Enqueue(T value)
    {
        std::lock_guard guard(_lock);
        if (_count == _ring.size())
        {
            Grow();
        }
        _ring[(_head + _count) % _ring.size()] = std::move(value);
        ++_count;
    }

    bool TryDequeue(T& out)
    {
        std::lock_guard guard(_lock);
        if (_count == 0)
        {
            return false;
        }
        out = std::move(_ring[_head]);
        _ring[_head] = T{};
        _head = (_head + 1) % _ring.size();
        --_count;
        return true;
    }

    std::size_t Count() const
    {
        std::lock_guard guard(_lock);
        return _count;
    }

    bool IsEmpty() const { return Count() == 0; }

    void Clear()
    {
        std::lock_guard guard(_lock);
        for (std::size_t i = 0; i < _count; ++i)
        {
            _ring[(_head + i) % _ring.size()] = T{};
        }
        _head = 0;
        _count = 0;
    }

private:
    void Grow()
    {
        std::vector<T> bigger(_ring.size() * 2);
        for (std::size_t i = 0; i < _count; ++i)
        {
            bigger[i] = std::move(_ring[(_head + i) % _ring.size()]);
        }
        _ring = std::move(bigger);
        _head = 0;
    }

    mutable std::mutex _lock;
    std::vector<T> _ring;
    std::size_t _head = 0;
    std::size_t _count = 0;
};

} // namespace Corvid::Network
