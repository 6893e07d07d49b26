/*
 * Builds the level in which status items are tested and offers helpers to use an item and find it
 * again. SetUp clears the shared lists and counts, installs the fixture's stone relay and recorder
 * as the current global ones, then loads the templates into the item manager and the network pool.
 * A test usually gives a slot an item id, calls PressAndRelease, steps the level and looks at
 * LastUsed. TearDown takes the global pointers back out before the fixture's members die.
 */
#pragma once
// Test support for the status items: the thrown-item test level with the status items' templates in
// the level's item manager and the network template pool, the electric stones' shocked list wired to
// the characters' restore, and a clean list and refusal count per test.
#include "gear/hazards/ElectricStone.h"
#include "gear/hazards/StatusTestSupport.h"
#include "items/StatusHits.h"
#include "items/StatusItemPresentation.h"
#include "items/ThrownItemTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

constexpr int32_t kHeliCapId = 1007;
constexpr int32_t kDashId = 1009;
constexpr int32_t kSeeThroughId = 1010;
constexpr int32_t kElectricId = 1012;
constexpr int32_t kIceId = 1013;
constexpr int32_t kHideId = 1014;
constexpr int32_t kInkBottleId = 1016;
constexpr int32_t kThunderCloudId = 1017;
constexpr int32_t kHeliCapAddId = 1019;

// Writes each effect call as text in order, with a leading minus for an ending, so a test can
// compare whole sequences. For example, a dash by Flyer gives "dash Flyer" and then "-dash Flyer".
class RecordingStatusPresentation : public IStatusItemPresentation
{
public:
    std::vector<std::string> calls;
    // These two names are the only passes that exist here, and both start switched off.
    std::map<std::string, bool> passes{{"TeamMemberOcclude", false}, {"EnemyOcclude", false}};
    bool overlay = false;

    void SpawnDashEffect(Engine::SceneObject& c) override { calls.push_back("dash " + c.GetName()); }
    void DestroyDashEffect(Engine::SceneObject& c) override { calls.push_back("-dash " + c.GetName()); }
    void SpawnHideEffect(Engine::SceneObject& c) override { calls.push_back("hide " + c.GetName()); }
    void SpawnHighJumpUpEffects(Engine::SceneObject& c) override { calls.push_back("rise " + c.GetName()); }
    void SpawnHighJumpUpDown(Engine::SceneObject& c) override { calls.push_back("descent " + c.GetName()); }
    void DestroyHighJumpDownEffect(Engine::SceneObject& c) override
    {
        calls.push_back("-descent " + c.GetName());
    }
    void SetPerspectiveUI(bool shown) override
    {
        overlay = shown;
        calls.push_back(shown ? "overlay" : "-overlay");
    }
    bool SetRenderPassActive(const std::string& name, bool active) override
    {
        auto it = passes.find(name);
        // An unknown name is reported as false and not added, as the interface demands; indexing
        // the map directly would create it.
        if (it == passes.end())
            return false;
        it->second = active;
        return true;
    }
};

class StatusItemsTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        // The base level must be set up first. The lists and refusal counts outlive a single test,
        // so leftovers would otherwise change the next one's results.
        ResetStatusGearLists();
        StatusHits::ResetRefusals();
        ICharacterGear::SetCurrent(&stones);
        IStatusItemPresentation::SetCurrent(&looks);
        Engine::SceneObject* object = Engine::SceneObject::Create("ItemManager");
        manager = object->AddComponent<ItemManager>();
        for (const auto& [id, name] : Templates())
        {
            auto loaded = ContentTemplate(name);
            // A failed assertion leaves SetUp at once, so the later templates stay unregistered.
            ASSERT_NE(loaded, nullptr) << name;
            // World objects have id 0 and are never held in a slot, so they go only into the
            // network pool, from which they are spawned by name.
            if (id != 0)
                manager->AddTemplate(name, *loaded);
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, loaded);
        }
        // The shoe is not a status item and is optional: if its template cannot be loaded, it is
        // skipped without failing the test.
        if (auto shoe = ContentTemplate(ItemTemplateName(kShoeId)))
        {
            manager->AddTemplate(ItemTemplateName(kShoeId), *shoe);
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(ItemTemplateName(kShoeId), shoe);
        }
    }
    void TearDown() override
    {
        // Both globals point at members of this fixture, so they must be cleared before it is
        // destroyed, or later code would follow dangling pointers.
        ICharacterGear::SetCurrent(nullptr);
        IStatusItemPresentation::SetCurrent(nullptr);
        ResetStatusGearLists();
        ThrownItemsTest::TearDown();
    }

    // Item ids with their templates; 0 for world objects.
    static std::vector<std::pair<int32_t, std::string>> Templates()
    {
        return {{kElectricId, "Item_Electric"},
                {kIceId, "Item_Ice"},
                {kThunderCloudId, "Item_ThunderCloud"},
                {0, "IceCycle"},
                {0, "ThunderCloud"},
                {0, "ThunderBall"},
                {kHideId, "Item_Hide"},
                {kSeeThroughId, "Item_SeeThrough"},
                {kDashId, "Item_Dash"},
                {0, "Item_DashRun"},
                {kHeliCapId, "Item_HeliCap"},
                {kHeliCapAddId, "Item_HeliCapAdd"},
                {kInkBottleId, "Item_InkBottle"},
                {0, "InkBottle"},
                {0, "InkBottleArea"}};
    }

    // The item of the slot's last use.
    template <class T> static T* LastUsed(const Holder& h)
    {
        // Returns the first live entry of type T, skipping empty references and other kinds. A
        // null result therefore also serves tests as the sign that a buff has ended or never
        // began.
        for (const ItemRef& entry : h.slot->currentItems)
        {
            if (entry)
            {
                if (T* item = dynamic_cast<T*>(entry->AsItemBase()))
                    return item;
            }
        }
        return nullptr;
    }
    // A phone's press and release of the held item, aimed at `position`.
    static ItemBase* PressAndRelease(Holder& h, Engine::Vector3 position, float angle = 0.0f)
    {
        // The press creates the held item and the release uses it, so the order matters. The
        // pointer is read in between because the use may empty the slot; it is null if the press
        // produced nothing.
        h.slot->CmdGenItemCommand(h.c.view->ViewID());
        ItemBase* item = h.slot->Item.Get() != nullptr ? h.slot->Item->AsItemBase() : nullptr;
        h.slot->CmdUseItemCommand(angle, position);
        return item;
    }
    static bool Shocked(const Holder& h) { return ElectricStonePlain::IsShocked(*h.c.walker); }

    // Declared in the fixture so that each test starts with a fresh relay and an empty call
    // record.
    StoneListRelay stones;
    RecordingStatusPresentation looks;
    ItemManager* manager = nullptr;
};

} // namespace Wobbly::Testing
