#pragma once
// A group above item boxes whose roll replaces the item manager's for them: weighted rule tables that
// change over the level's play time. The rule timer starts at each game start (`ResetGear`, on the
// server and on every client) from the rule in force.
#include "gear/core/_CorvidGearBase.h"

#include <string>
#include <vector>

namespace Wobbly
{

class ItemBoxGroup : public _CorvidGearBase
{
public:
    struct ItemRatio
    {
        // The item template's catalogue address; `type` is its id, read at start.
        std::string item;
        float ratio = 0.0f;
        int32_t type = -1;
        void Fields(Engine::FieldVisitor& f);
    };
    struct ItemRatioRule
    {
        std::vector<ItemRatio> items;
        // Seconds after the timer's start at which the rule gives way to the next.
        float exitTime = 0.0f;
        void Fields(Engine::FieldVisitor& f);
    };

    void OnCreated() override;
    void ResetGear() override;
    // The weighted draw of the rule in force, or null (index out of range, empty rule).
    const ItemRatio* GetItem() const;
    // Its id, or -1; z unused.
    virtual int32_t GetRandomItemId(float myZ);

    void Fields(Engine::FieldVisitor& f);

    std::vector<ItemRatioRule> itemRules;
    int32_t index = 0;

    static constexpr const char* kRuleTimerRoutine = "RuleTimer";

private:
    Engine::Routine RuleTimer();
};

} // namespace Wobbly
