#pragma once
// A queue of reusable objects of one type, for main-thread code that recycles its own objects.
// Dispose disposes every queued object (calling its Dispose() when it has one) and leaves the pool
// unusable.
#include <cassert>
#include <deque>
#include <memory>

namespace FrameWork::Generic
{

template <typename T> class Pool
{
public:
    explicit Pool(int count)
    {
        for (int i = 0; i < count; ++i)
            _poolObjects.push_back(std::make_unique<T>());
    }
    ~Pool() { Dispose(); }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    std::unique_ptr<T> GetItem()
    {
        assert(!_disposed);
        if (_poolObjects.empty())
            return std::make_unique<T>();
        std::unique_ptr<T> item = std::move(_poolObjects.front());
        _poolObjects.pop_front();
        return item;
    }

    void Recycle(std::unique_ptr<T> item)
    {
        assert(!_disposed);
        if (item)
            _poolObjects.push_back(std::move(item));
    }

    void Dispose()
    {
        for (auto& item : _poolObjects)
        {
            if constexpr (requires(T & t) { t.Dispose(); })
                item->Dispose();
        }
        _poolObjects.clear();
        _disposed = true;
    }

    size_t Count() const { return _poolObjects.size(); }

private:
    std::deque<std::unique_ptr<T>> _poolObjects;
    bool _disposed = false;
};

} // namespace FrameWork::Generic
