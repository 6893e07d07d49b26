/*
 * Loads the level's item templates into records and rolls item ids from them. The plain manager
 * draws evenly over its entries; the ranked one turns a z position into a rank, the rank into a
 * rule, the rule's weights into a type list and that list into an id. Entries own the records,
 * while the ranked lists only point at them. Templates are loaded on creation and sorted into
 * lists at begin, so that order matters.
 */
#include "items/ItemManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

namespace Wobbly
{

namespace
{

// An item template's data, read from its file; never part of a scene.
class ItemTemplateRecord final : public ItemBase
{
public:
    void OnUsed() override {}
};

} // namespace

ItemManager* ItemManager::_instance = nullptr;

ItemManager::ItemManager() = default;

ItemManager::~ItemManager()
{
    // Clears the pointer only while it still names this object, so an old manager going away late
    // does not unset a newer one.
    if (_instance == this)
        _instance = nullptr;
}

std::set<std::string, std::less<>>& ItemManager::ItemClasses()
{
    // Created on first use, so registration works whatever the order of static initialisation.
    static std::set<std::string, std::less<>> classes;
    return classes;
}

void ItemManager::RegisterItemClass(const std::string& typeName)
{
    ItemClasses().insert(typeName);
}

void ItemManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("items", items);
}

void ItemManager::OnCreated()
{
    // The manager created last becomes the current one.
    _instance = this;
    LoadTemplates();
}

void ItemManager::OnDestroyed()
{
    if (_instance == this)
        _instance = nullptr;
}

std::shared_ptr<ItemBase> ItemManager::LoadItemTemplate(const std::string& name)
{
    std::shared_ptr<const Engine::ObjectTemplate> loaded =
        FrameWork::ResourceLoader::Store().LoadTemplate(FrameWork::ResourceLoader::Resolve(name));
    if (!loaded)
    {
        Engine::Log::Error("item manager: no item template \"" + name + "\"");
        return nullptr;
    }
    return ReadItemTemplate(name, *loaded);
}

std::shared_ptr<ItemBase> ItemManager::ReadItemTemplate(const std::string& name,
                                                        const Engine::ObjectTemplate& objectTemplate)
{
    for (const Engine::ComponentDescription& component : objectTemplate.Root().components)
    {
        // Only components on the template's root are looked at, and the first one of a registered
        // class supplies the record; later ones are ignored.
        if (ItemClasses().count(component.type) == 0)
            continue;
        auto record = std::make_shared<ItemTemplateRecord>();
        Engine::LoadErrors errors(name);
        Engine::JsonFieldReader reader(component.fields, component.path, errors);
        // The qualified call reads just the fields ItemBase declares, so fields added by the
        // concrete item class do not reach the record.
        record->ItemBase::Fields(reader);
        return record;
    }
    Engine::Log::Error("item manager: template \"" + name + "\" carries no item");
    return nullptr;
}

void ItemManager::LoadTemplates()
{
    for (const std::string& name : items)
    {
        // A template that fails to load is left out, so positions in entries need not match
        // positions in items.
        if (std::shared_ptr<ItemBase> record = LoadItemTemplate(name))
            entries.push_back({name, std::move(record)});
    }
}

void ItemManager::AddTemplate(const std::string& name, const Engine::ObjectTemplate& objectTemplate)
{
    if (std::shared_ptr<ItemBase> record = ReadItemTemplate(name, objectTemplate))
        entries.push_back({name, std::move(record)});
}

int32_t ItemManager::GetRandomItemId(float)
{
    if (entries.empty())
        return -1;
    // The size works as a bound because the integer Range has to exclude it. An id listed twice is
    // twice as likely to be drawn.
    const int index = Engine::Random::Range(0, static_cast<int>(entries.size()));
    return entries[static_cast<size_t>(index)].item->ItemType();
}

ItemBase* ItemManager::GetItem(int32_t id)
{
    // First match wins here and in ObjectNameOf alike, so for duplicate ids the record and the
    // address come from the same entry.
    for (const Entry& entry : entries)
    {
        if (entry.item->ItemType() == id)
            return entry.item.get();
    }
    return nullptr;
}

std::string ItemManager::ObjectNameOf(int32_t id) const
{
    for (const Entry& entry : entries)
    {
        if (entry.item->ItemType() == id)
            return entry.name;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------

void ItemManagerRank::ItemRule::Fields(Engine::FieldVisitor& f)
{
    f.Field("minRank", minRank);
    f.Field("defencialRatio", defencialRatio);
    f.Field("ofencialRatio", ofencialRatio);
    f.Field("revivalRatio", revivalRatio);
    f.Field("vehicleRatio", vehicleRatio);
}

void ItemManagerRank::Fields(Engine::FieldVisitor& f)
{
    ItemManager::Fields(f);
    f.Field("itemRules", itemRules);
}

void ItemManagerRank::OnBegin()
{
    InitItemLists();
}

// Can be run again, since it empties the lists first. Templates added later through AddTemplate
// are missing from the lists until it is.
void ItemManagerRank::InitItemLists()
{
    defencialItems.clear();
    ofencialItems.clear();
    revivalItems.clear();
    vehicleItems.clear();
    for (const Entry& entry : entries)
    {
        switch (entry.item->gearItemMainType)
        {
        case GearItemMainType::defencial:
            defencialItems.push_back(entry.item.get());
            break;
        case GearItemMainType::ofencial:
            ofencialItems.push_back(entry.item.get());
            break;
        case GearItemMainType::revival:
            revivalItems.push_back(entry.item.get());
            break;
        case GearItemMainType::vehicle:
            vehicleItems.push_back(entry.item.get());
            break;
        }
    }
}

// Also refreshes currentPlayerNum, which GetItemRule needs for negative ranks, so it has to run
// first. With characters at z 30, 20 and 10 and myZ 20, two are at or beyond 20: the rank is 2 of
// 3.
int32_t ItemManagerRank::GetRank(float myZ)
{
    currentPlayerNum = 0;
    int32_t rank = 0;
    auto count = [&](const Engine::SceneObject& object)
    {
        ++currentPlayerNum;
        // The comparison includes equality so that the asking character counts itself, which makes
        // the front rank 1 and not 0.
        if (object.GetTransform()->Position().z >= myZ)
            ++rank;
    };
    PlayerManager* roster = PlayerManager::Instance();
    if (roster != nullptr && !roster->PlayingPlayerList().empty())
    {
        for (const PlayerBase* character : roster->PlayingPlayerList())
        {
            if (character != nullptr && character->GetSceneObject() != nullptr)
                count(*character->GetSceneObject());
        }
        return rank;
    }
    // Used when the roster is absent or empty. The tag search runs once per manager, even if it
    // finds nothing, and later calls reuse its references.
    if (!playersFound)
    {
        playersFound = true;
        for (Engine::SceneObject* object : Engine::SceneObject::FindObjectsWithTag("Player"))
            players.emplace_back(object);
    }
    for (const Engine::Ref<Engine::SceneObject>& player : players)
    {
        // The references are kept between calls, so objects gone since the search are passed over
        // and not counted.
        if (const Engine::SceneObject* object = player.Get(); object != nullptr && !object->IsDestroyed())
            count(*object);
    }
    return rank;
}

const ItemManagerRank::ItemRule* ItemManagerRank::GetItemRule(int32_t rank) const
{
    if (itemRules.empty())
        return nullptr;
    if (itemRules.size() == 1)
        return &itemRules[0];
    // Rule i covers ranks from its start up to the start of rule i + 1, so the rules must be in
    // rank order. The first rule's own minRank is not read: any rank before the second rule falls
    // to it.
    for (size_t i = 0; i + 1 < itemRules.size(); ++i)
    {
        int32_t m = itemRules[i + 1].minRank;
        // With 8 players, -1 becomes 8 + 1 - 1 = 8, the last place. Starts of 1, 3 and -1 then
        // give rank 2 the first rule, rank 5 the second and rank 8 the third.
        if (m < 0)
            m = currentPlayerNum + 1 + m;
        if (rank < m)
            return &itemRules[i];
        if (i + 2 == itemRules.size())
            return &itemRules[i + 1];
    }
    return nullptr;
}

const std::vector<ItemBase*>* ItemManagerRank::GetItemList(const ItemRule* rule) const
{
    if (rule == nullptr)
        return nullptr;
    const float total = rule->defencialRatio + rule->ofencialRatio + rule->revivalRatio + rule->vehicleRatio;
    // The weights need not add up to 1. With 1, 2, 1 and 0 the total is 4, and a draw of 2.5 is
    // past 1 but below 3, so it picks ofencialItems.
    const float r = Engine::Random::Range(0.0f, total);
    if (r < rule->defencialRatio)
        return &defencialItems;
    if (r < rule->defencialRatio + rule->ofencialRatio)
        return &ofencialItems;
    if (r < rule->defencialRatio + rule->ofencialRatio + rule->revivalRatio)
        return &revivalItems;
    if (r < total)
        return &vehicleItems;
    return nullptr;
}

int32_t ItemManagerRank::GetRandomItemId(float myZ)
{
    const std::vector<ItemBase*>* list = GetItemList(GetItemRule(GetRank(myZ)));
    // No rule, no drawn type or a type without templates falls back to the even draw over all
    // entries, so -1 comes back only when there are no entries.
    if (list == nullptr || list->empty())
        return ItemManager::GetRandomItemId(myZ);
    const int index = Engine::Random::Range(0, static_cast<int>(list->size()));
    return (*list)[static_cast<size_t>(index)]->ItemType();
}

} // namespace Wobbly
