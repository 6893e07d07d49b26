/*
 * Keeps a list of overlapped gear without duplicates. The entries are references that can go empty
 * when their gear disappears, so both Add and Remove also sweep out the empty ones; a reader of
 * the list between those calls must still expect them.
 */
#include "gear/core/AttackableGearRecorder.h"

#include "gear/core/Attackable.h"

#include <algorithm>

namespace Wobbly
{

bool AttackableGearRecorder::Contains(const Attackable& gear) const
{
    return std::any_of(AttackableGears.begin(), AttackableGears.end(),
                       [&gear](const Engine::Ref<Attackable>& entry) { return entry.Get() == &gear; });
}

void AttackableGearRecorder::Add(Attackable& gear)
{
    std::erase_if(AttackableGears,
                  [](const Engine::Ref<Attackable>& entry) { return entry.Get() == nullptr; });
    if (!Contains(gear))
        AttackableGears.emplace_back(&gear);
}

void AttackableGearRecorder::Remove(const Attackable& gear)
{
    std::erase_if(AttackableGears, [&gear](const Engine::Ref<Attackable>& entry)
                  { return entry.Get() == nullptr || entry.Get() == &gear; });
}

} // namespace Wobbly
