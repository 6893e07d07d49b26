/*
 * Gives items to the characters touching a box and decides which id the box yields. `HandOut`
 * walks the touch map, asks `RollFor` once per character with a free slot, and can log the
 * outcome. Hiding or removing the box is left to the caller, which gets back the number served.
 */
#include "items/ItemBoxHandOut.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "items/ItemBox.h"
#include "items/ItemBoxGroup.h"
#include "items/ItemManager.h"
#include "items/_AirItemBox.h"
#include "items/_ItemBox.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "player/character/Player.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerWrapper.h"

namespace Wobbly
{

int32_t ItemBoxHandOut::RollFor(Engine::SceneObject& box, Roll roll, float z, int32_t fixedId)
{
    if (roll == Roll::Fixed)
        return fixedId;
    if (roll == Roll::GroupOrManager)
    {
        // A group's answer is final: its -1 for an empty rule goes on to the slot and the manager
        // is not asked.
        if (ItemBoxGroup* group = box.GetComponentInParent<ItemBoxGroup>())
            return group->GetRandomItemId(z);
    }
    ItemManager* manager = ItemManager::instance();
    return manager != nullptr ? manager->GetRandomItemId(z) : -1;
}

int32_t ItemBoxHandOut::HandOut(std::map<int32_t, GearPlayerInfo>& characters, Engine::SceneObject& box,
                                Roll roll, bool logPicks, int32_t fixedId)
{
    int32_t served = 0;
    for (auto& [key, record] : characters)
    {
        Engine::SceneObject* character = record.character.Get();
        // A touch record can outlive its character; such a record is passed over and not counted.
        if (character == nullptr || character->IsDestroyed())
            continue;
        PlayerItemBehaviour* slot = character->GetComponent<PlayerItemBehaviour>();
        if (slot == nullptr)
            continue;
        ++served;
        int32_t id = -1;
        const bool held = slot->HasItem();
        if (held)
        {
            // Read before the call below, so the log names the item that was held.
            id = slot->ItemID();
            slot->SetItem(-1);
        }
        else
        {
            slot->SetItem(RollFor(box, roll, character->GetTransform()->Position().z, fixedId));
            // Read back from the slot instead of reusing the roll, so the log shows what the slot
            // really stores.
            id = slot->ItemID();
        }
        Aclogger* log = Aclogger::instance;
        const Player* human = character->GetComponent<Player>();
        // The character is already served and counted here; a bot or a player without a profile
        // only misses the log record.
        if (!logPicks || log == nullptr || human == nullptr || !human->PlayerWrap() ||
            !human->PlayerWrap()->BasicInfo())
            continue;
        log->AcLogItemPick(ToAcLogProfile(*human->PlayerWrap()->BasicInfo()),
                           box.GetTransform()->LocalPosition(), id, held ? 1 : 0,
                           human->PlayerWrap()->BattleGroupId());
    }
    return served;
}

bool ItemBoxHandOut::IsItemBox(const Engine::SceneObject& object)
{
    // The search climbs the parents, so a child object of a box counts as the box too.
    return object.GetComponentInParent<ItemBox>(true) != nullptr ||
           object.GetComponentInParent<ItemBoxAssigned>(true) != nullptr ||
           object.GetComponentInParent<_ItemBox>(true) != nullptr ||
           object.GetComponentInParent<_AirItemBox>(true) != nullptr ||
           object.GetComponentInParent<ItemBoxOnce>(true) != nullptr;
}

} // namespace Wobbly
