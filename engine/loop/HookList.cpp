#include "engine/loop/HookList.h"

#include <algorithm>

namespace Engine
{
namespace
{
bool Before(const HookList::Entry& a, int order, uint64_t sequence)
{
    return a.order < order || (a.order == order && a.sequence < sequence);
}
} // namespace

void HookList::Add(const Entry& entry)
{
    ++count_;
    if (running_)
        pending_.push_back(entry);
    else
        Insert(entry);
}

void HookList::Insert(const Entry& entry)
{
    // Most additions come in sequence order with the default order: append.
    if (entries_.empty() || Before(entries_.back(), entry.order, entry.sequence))
    {
        entries_.push_back(entry);
        return;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entry,
                               [](const Entry& a, const Entry& b) { return Before(a, b.order, b.sequence); });
    // A component that comes back finds the hole it left.
    if (it != entries_.end() && it->order == entry.order && it->sequence == entry.sequence)
    {
        *it = entry;
        --holes_;
        return;
    }
    entries_.insert(it, entry);
}

void HookList::Remove(int order, uint64_t sequence)
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), 0,
                               [&](const Entry& a, int) { return Before(a, order, sequence); });
    if (it != entries_.end() && it->order == order && it->sequence == sequence && !it->Empty())
    {
        // A hole, compacted before the next pass: cheap removal of many entries.
        it->component = nullptr;
        it->callback = nullptr;
        ++holes_;
        --count_;
        return;
    }
    for (auto p = pending_.begin(); p != pending_.end(); ++p)
    {
        if (p->order == order && p->sequence == sequence)
        {
            pending_.erase(p);
            --count_;
            return;
        }
    }
}

void HookList::Merge()
{
    if (holes_ != 0)
    {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.Empty(); }),
            entries_.end());
        holes_ = 0;
    }
    for (const Entry& e : pending_)
        Insert(e);
    pending_.clear();
}

void HookList::Clear()
{
    entries_.clear();
    pending_.clear();
    count_ = 0;
    holes_ = 0;
}

} // namespace Engine
