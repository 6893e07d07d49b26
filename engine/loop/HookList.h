#pragma once
// The components (and callbacks) that take part in one hook pass, sorted by execution order and then
// by sequence. Adding or removing during a pass is safe: removals leave a hole that is skipped,
// additions wait until the pass ends and take part from the next pass. Warm passes do not allocate.
#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine
{

class Component;

class HookList
{
public:
    struct Entry
    {
        int order = 0;
        uint64_t sequence = 0;
        Component* component = nullptr;
        std::function<void()>* callback = nullptr;
        bool Empty() const { return component == nullptr && callback == nullptr; }
    };

    void Add(const Entry& entry);
    void Remove(int order, uint64_t sequence);
    void Clear();
    // Live entries, pending ones included.
    size_t Count() const { return count_; }

    template <class F> void Run(F&& visit)
    {
        assert(!running_ && "a hook pass cannot run inside itself");
        Merge();
        running_ = true;
        // Index loop: entries_ does not grow during the pass (additions are pending).
        for (size_t i = 0; i < entries_.size(); ++i)
        {
            Entry& e = entries_[i];
            if (!e.Empty())
                visit(e);
        }
        running_ = false;
        Merge();
    }

private:
    void Merge();
    void Insert(const Entry& entry);

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    size_t count_ = 0;
    size_t holes_ = 0;
    bool running_ = false;
};

} // namespace Engine
