#pragma once
// A parameterless event whose listeners can be removed by the id Add returned.
#include <functional>
#include <utility>
#include <vector>

namespace Engine
{

class Event
{
public:
    int Add(std::function<void()> listener)
    {
        listeners.emplace_back(nextId, std::move(listener));
        return nextId++;
    }
    void Remove(int id)
    {
        for (auto it = listeners.begin(); it != listeners.end(); ++it)
        {
            if (it->first == id)
            {
                listeners.erase(it);
                return;
            }
        }
    }
    bool HasListeners() const { return !listeners.empty(); }
    void Clear() { listeners.clear(); }
    // Listeners added or removed while it runs take effect from the next raise.
    void Invoke() const
    {
        const size_t n = listeners.size();
        for (size_t i = 0; i < n && i < listeners.size(); ++i)
        {
            std::function<void()> call = listeners[i].second; // survives a removal inside the call
            if (call)
                call();
        }
    }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextId = 1;
};

} // namespace Engine
