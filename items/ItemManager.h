#pragma once
// The level's item templates and the item roll. The level's rule object makes one local copy on every
// peer (no network identity): the server rolls with it, every peer finds templates by id in it (the
// item slot instantiates them, the battle interface shows their icons).
//
// `items` names the templates by their catalogue address; each template's item component is read once
// into a template record (`GetItem` gives it, never a live object).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "items/ItemBase.h"
#include "player/items/GearItemType.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class ObjectTemplate;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class ItemManager : public Engine::Component
{
public:
    ItemManager();
    ~ItemManager() override;

    static ItemManager* instance() { return _instance; }

    // A uniform draw over the list (z unused); -1 for an empty list.
    virtual int32_t GetRandomItemId(float myZ);
    // The first template with that id, or null.
    virtual ItemBase* GetItem(int32_t id);
    // The address of the first template with that id; empty when none.
    std::string ObjectNameOf(int32_t id) const;
    // Adds a template under a name (tests and levels whose templates are not catalogue addresses).
    void AddTemplate(const std::string& name, const Engine::ObjectTemplate& objectTemplate);
    size_t Count() const { return entries.size(); }

    // The component types whose template fields are an item's.
    static void RegisterItemClass(const std::string& typeName);
    // The item record of a template by its catalogue address, or null (error logged).
    static std::shared_ptr<ItemBase> LoadItemTemplate(const std::string& name);
    static std::shared_ptr<ItemBase> ReadItemTemplate(const std::string& name,
                                                      const Engine::ObjectTemplate& objectTemplate);

    void OnCreated() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

    std::vector<std::string> items;

protected:
    struct Entry
    {
        std::string name;
        std::shared_ptr<ItemBase> item;
    };
    std::vector<Entry> entries;

private:
    void LoadTemplates();
    static std::set<std::string, std::less<>>& ItemClasses();
    static ItemManager* _instance;
};

// Ranks the asking character by how far it has come along z, picks the rank's rule, draws one of the
// four main types by the rule's weights and then a template of that type.
class ItemManagerRank : public ItemManager
{
public:
    struct ItemRule
    {
        // The first rank it covers; negative counts from the back (-1 is the last place).
        int32_t minRank = 0;
        float defencialRatio = 0.0f;
        float ofencialRatio = 0.0f;
        float revivalRatio = 0.0f;
        float vehicleRatio = 0.0f;
        void Fields(Engine::FieldVisitor& f);
    };

    int32_t GetRandomItemId(float myZ) override;
    ItemBase* GetItem(int32_t id) override { return ItemManager::GetItem(id); }
    // 1 for the character furthest along z; characters level with `myZ` count as ahead.
    int32_t GetRank(float myZ);
    const ItemRule* GetItemRule(int32_t rank) const;
    // The type list the rule's weights draw, or null (no rule, the upper bound, all weights 0).
    const std::vector<ItemBase*>* GetItemList(const ItemRule* rule) const;
    void InitItemLists();

    void OnBegin() override;
    void Fields(Engine::FieldVisitor& f);

    std::vector<ItemBase*> defencialItems, ofencialItems, revivalItems, vehicleItems;
    std::vector<ItemRule> itemRules;
    int32_t currentPlayerNum = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> players;

private:
    bool playersFound = false;
};

} // namespace Wobbly
