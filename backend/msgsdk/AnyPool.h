#pragma once
// The SDK's pool of objects such as notices: Alloc hands out the object idle the longest (a new one
// from the factory when none is idle); Recycle makes it idle again; Destroy forgets it. Each object is
// given the two actions that return it to or remove it from its pool.
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace QuilloMsgSDK
{

class IPoolGo
{
public:
    virtual ~IPoolGo() = default;
    virtual void Init(std::function<void()> recyleAction, std::function<void()> destroyAction)
    {
        recyle = std::move(recyleAction);
        destroy = std::move(destroyAction);
    }
    virtual void Recycle()
    {
        if (recyle)
            recyle();
    }
    virtual void Destory()
    {
        if (destroy)
            destroy();
    }
    virtual void Tick(float delta) { (void)delta; }

protected:
    std::function<void()> recyle;
    std::function<void()> destroy;
};

template <class T> class AnyPool
{
    static_assert(std::is_base_of_v<IPoolGo, T>, "pooled objects derive from IPoolGo");

public:
    using Factory = std::function<std::shared_ptr<T>()>;

    explicit AnyPool(Factory create) : _create(std::move(create)) {}
    AnyPool(const AnyPool&) = delete;
    AnyPool& operator=(const AnyPool&) = delete;

    // Null when the factory makes none.
    std::shared_ptr<T> Alloc()
    {
        std::shared_ptr<T> go;
        {
            std::lock_guard guard(_lock);
            if (!_free.empty())
            {
                go = _free.back();
                _free.pop_back();
                _work.push_back(go);
                return go;
            }
        }
        go = _create ? _create() : nullptr;
        if (!go)
            return nullptr;
        {
            std::lock_guard guard(_lock);
            _work.push_back(go);
        }
        T* raw = go.get();
        go->Init([this, raw] { Recycle(raw); }, [this, raw] { Destroy(raw); });
        return go;
    }

    void Recycle(T* go)
    {
        std::lock_guard guard(_lock);
        for (auto it = _work.begin(); it != _work.end(); ++it)
            if (it->get() == go)
            {
                _free.push_front(*it);
                _work.erase(it);
                return;
            }
    }

    void Destroy(T* go)
    {
        std::lock_guard guard(_lock);
        std::erase_if(_work, [go](const std::shared_ptr<T>& item) { return item.get() == go; });
        _free.remove_if([go](const std::shared_ptr<T>& item) { return item.get() == go; });
    }

    void Clear()
    {
        _work.clear();
        _free.clear();
    }

    size_t FreeCount() const { return _free.size(); }
    size_t WorkCount() const { return _work.size(); }

private:
    std::list<std::shared_ptr<T>> _free;
    std::vector<std::shared_ptr<T>> _work;
    std::mutex _lock;
    Factory _create;
};

} // namespace QuilloMsgSDK
