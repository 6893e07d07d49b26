/*
 * Draws a weighted item id from the rule that `index` points at, while a timer routine moves that
 * index forward. Creation turns the entries' template addresses into numeric types, so a later
 * draw loads nothing. The timer is the one place here that changes `index`; the draw reads it
 * afresh on every call.
 */
#include "items/ItemBoxGroup.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Random.h"
#include "items/ItemManager.h"

namespace Wobbly
{

void ItemBoxGroup::ItemRatio::Fields(Engine::FieldVisitor& f)
{
    f.Field("item", item);
    f.Field("ratio", ratio);
}

void ItemBoxGroup::ItemRatioRule::Fields(Engine::FieldVisitor& f)
{
    f.Field("items", items);
    f.Field("exitTime", exitTime);
}

void ItemBoxGroup::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("itemRules", itemRules);
    f.Field("index", index);
}

void ItemBoxGroup::OnCreated()
{
    _CorvidGearBase::OnCreated();
    for (ItemRatioRule& rule : itemRules)
    {
        for (ItemRatio& entry : rule.items)
        {
            // An entry without an address keeps the type it already has, so an id can also be
            // given directly.
            if (entry.item.empty())
                continue;
            std::shared_ptr<ItemBase> record = ItemManager::LoadItemTemplate(entry.item);
            entry.type = record != nullptr ? record->ItemType() : -1;
        }
    }
}

void ItemBoxGroup::ResetGear()
{
    // Stopping first keeps a second timer from advancing the same index.
    StopAllRoutines();
    StartRoutine(kRuleTimerRoutine, RuleTimer());
}

Engine::Routine ItemBoxGroup::RuleTimer()
{
    if (index < 0 || static_cast<size_t>(index) >= itemRules.size())
        co_return;
    // Exit times count from the timer's start, so later waits are differences. With 10, 25 and 40
    // from index 0, rule 0 lasts 10 s, rule 1 lasts 15 s and rule 2 stays, its 40 unread.
    float previous = itemRules[static_cast<size_t>(index)].exitTime;
    co_await Engine::WaitForSeconds(previous);
    while (static_cast<size_t>(index) + 1 < itemRules.size())
    {
        ++index;
        if (static_cast<size_t>(index) + 1 >= itemRules.size())
            break;
        const float next = itemRules[static_cast<size_t>(index)].exitTime;
        co_await Engine::WaitForSeconds(next - previous);
        previous = next;
    }
}

const ItemBoxGroup::ItemRatio* ItemBoxGroup::GetItem() const
{
    if (index < 0 || static_cast<size_t>(index) >= itemRules.size())
        return nullptr;
    const std::vector<ItemRatio>& items = itemRules[static_cast<size_t>(index)].items;
    if (items.empty())
        return nullptr;
    float total = 0.0f;
    for (const ItemRatio& entry : items)
        total += entry.ratio;
    // Weights 1 and 3 total 4: a draw of 0.8 picks the first entry, 2.5 the second.
    const float r = Engine::Random::Range(0.0f, total);
    float sum = 0.0f;
    for (const ItemRatio& entry : items)
    {
        sum += entry.ratio;
        if (sum >= r)
            return &entry;
    }
    return &items.back();
}

int32_t ItemBoxGroup::GetRandomItemId(float)
{
    const ItemRatio* entry = GetItem();
    return entry != nullptr ? entry->type : -1;
}

} // namespace Wobbly
