#pragma once
// An event with arguments whose listeners can be removed by the id Add returned (the widgets'
// onClick, onValueChanged ...). Listeners added or removed while it runs take effect from the next
// raise.
#include <functional>
#include <utility>
#include <vector>

namespace Engine
{

template <class... Args> class UIEvent
{
public:
    int AddListener(std::function<void(Args...)> listener)
    {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(int id)
    {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id)
            {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const
    {
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i)
        {
            std::function<void(Args...)> call = listeners_[i].second; // survives a removal inside the call
            if (call)
                call(args...);
        }
    }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> listeners_;
    int nextId_ = 1;
};

} // namespace Engine
