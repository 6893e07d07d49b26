#pragma once
// Test support for the item slot: an item object double, the item catalogue as a double, a
// recording presentation, and a walker scene in the facade's offline room, where item templates can be
// instantiated.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/room/model/EnterRoomParams.h"
#include "player/character/PlayerBase.h"
#include "player/items/ItemSlotServices.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/respawn/RespawnTestSupport.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Wobbly::Testing
{

// An item object: records what the slot does with it. `SetPlayer` hands a bot's item to the bot's slot
// at once, as the items' binding does on the server.
class TestItem : public Engine::Component, public IPlayerItem
{
public:
    int32_t type = 1003;
    bool unlimited = false;
    bool transmitter = false;
    bool cannon = false;

    bool owned = false;
    int32_t boundView = -1;
    bool boundAI = false;
    int used = 0;
    float angle = 0.0f;
    Engine::Vector3 position;
    Engine::Vector3 controllerEuler;
    float controllerYaw = 0.0f;
    bool aimSet = false;
    Engine::Transform* aimTarget = nullptr;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("type", type);
        f.Field("unlimited", unlimited);
        f.Field("transmitter", transmitter);
        f.Field("cannon", cannon);
    }

    Engine::Component& ItemComponent() override { return *this; }
    // Only compared, never read through.
    ItemBase* AsItemBase() override { return reinterpret_cast<ItemBase*>(this); }
    int32_t ItemType() const override { return type; }
    float ShootAngle() const override { return angle; }
    void SetShootAngle(float a) override { angle = a; }
    Engine::Vector3 ShootPosition() const override { return position; }
    void SetShootPosition(Engine::Vector3 p) override { position = p; }
    bool UnLimited() const override { return unlimited; }
    bool HasOwner() const override { return owned; }
    void OnUsed() override { ++used; }
    float GetItemAngle(float ratio) override { return 90.0f * ratio; }
    Engine::Vector3 GetItemPosition(float ratio) override { return {ratio, 0.0f, 0.0f}; }
    void SetPlayer(int32_t viewId, bool isAI) override
    {
        owned = true;
        boundView = viewId;
        boundAI = isAI;
        if (!isAI)
            return;
        Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
        if (PlayerItemBehaviour* slot = view != nullptr ? view->GetComponent<PlayerItemBehaviour>() : nullptr)
            slot->SetPlayerItem(*this);
    }
    bool SetItemControllerEuler(Engine::Vector3 euler, float yaw) override
    {
        if (!transmitter)
            return false;
        controllerEuler = euler;
        controllerYaw = yaw;
        return true;
    }
    bool SetAutoAimTarget(Engine::Transform* target) override
    {
        if (!cannon)
            return false;
        aimSet = true;
        aimTarget = target;
        return true;
    }
};

// A catalogue of item templates "Item<id>", and the gear factory's removals.
class FakeItemWorld : public IItemSlotWorld
{
public:
    std::set<int32_t> templates;
    std::vector<Engine::SceneObject*> destroyedGear;

    ItemBase* GetItem(int32_t id) override
    {
        return templates.count(id) != 0 ? reinterpret_cast<ItemBase*>(static_cast<intptr_t>(id)) : nullptr;
    }
    std::string ObjectNameOf(int32_t id) override
    {
        return templates.count(id) != 0 ? "Item" + std::to_string(id) : std::string();
    }
    void DestroyGear(Engine::SceneObject& object) override { destroyedGear.push_back(&object); }
};

class FakeItemPresentation : public IItemSlotPresentation
{
public:
    std::vector<std::string> calls;
    bool needReset = false;

    void SpawnEffect(const std::string& name, Engine::Vector3, Engine::Quaternion) override
    {
        calls.push_back("effect " + name);
    }
    void SpawnMagnetLineEffect(Engine::SceneObject&, Engine::Vector3) override { calls.push_back("magnet"); }
    void DestroyMagnetLineEffect(Engine::SceneObject&) override { calls.push_back("-magnet"); }
    void SpawnInvincibleEffect(Engine::SceneObject&) override { calls.push_back("immune"); }
    void DestroyInvincibleEffect(Engine::SceneObject&) override { calls.push_back("-immune"); }
    void SpawnIceCubeEffect(Engine::SceneObject&, float seconds) override
    {
        calls.push_back("ice " + std::to_string(static_cast<int>(seconds)));
    }
    void DestroyIceCubeEffect(Engine::SceneObject&) override { calls.push_back("-ice"); }
    void SpawnElectricShockEffect(Engine::SceneObject&, const std::string& roleType) override
    {
        calls.push_back("shock " + roleType);
    }
    void DestroyElectricShockEffect(Engine::SceneObject&) override { calls.push_back("-shock"); }
    bool NeedReset() const override { return needReset; }
    void ClearNeedReset() override { needReset = false; }
    void BeginTankCannonAim(Engine::SceneObject&) override { calls.push_back("aim"); }
    void EndTankCannonAim(Engine::SceneObject&) override { calls.push_back("-aim"); }
};

class ItemSlotTest : public RespawnTest
{
protected:
    void SetUp() override
    {
        RespawnTest::SetUp();
        Engine::ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        Engine::ComponentRegistry::Register<TestItem>("TestItem");
        Corvid::Network::CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(Corvid::Network::CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        IItemSlotWorld::SetCurrent(&world);
        IItemSlotPresentation::SetCurrent(&itemPresentation);
        getItem = GameEventAdapter::OnGetItem.Add([this](ItemBase* item) { shownItems.push_back(item); });
        Floor(0.0f);
    }
    void TearDown() override
    {
        GameEventAdapter::OnGetItem.Remove(getItem);
        IItemSlotWorld::SetCurrent(nullptr);
        IItemSlotPresentation::SetCurrent(nullptr);
        Corvid::Network::CorvidNetwork::SetOfflineMode(false);
        RespawnTest::TearDown();
    }

    // A template "Item<id>" the server can instantiate.
    void ItemTemplate(int32_t id, bool unlimited = false, bool transmitter = false, bool cannon = false)
    {
        const nlohmann::json document = {
            {"root",
             {{"id", 1},
              {"name", "Item" + std::to_string(id)},
              {"components",
               {{{"type", Corvid::Network::CorvidNetworkView::TypeName}, {"id", 2}},
                {{"type", "TestItem"},
                 {"id", 3},
                 {"fields",
                  {{"type", id},
                   {"unlimited", unlimited},
                   {"transmitter", transmitter},
                   {"cannon", cannon}}}}}}}}};
        Engine::LoadErrors errors("Item" + std::to_string(id));
        Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(
            "Item" + std::to_string(id), Engine::ObjectTemplate::Parse(document, "Item", errors));
        world.templates.insert(id);
    }

    struct SlotCharacter
    {
        std::unique_ptr<Character> c;
        PlayerItemBehaviour* slot = nullptr;
        int32_t viewId = 0;
    };
    // A character with an item slot and a character base (its roster record).
    SlotCharacter Holder(Engine::Vector3 position, bool mine, bool bot = false)
    {
        SlotCharacter s;
        PlayerItemBehaviour* slot = nullptr;
        s.c = NetworkCharacter(position, &slot, mine, bot ? CharacterKind::Bot : CharacterKind::Human);
        s.slot = slot;
        s.c->object->AddComponent<PlayerBase>();
        s.viewId = s.c->object->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID();
        return s;
    }

    static TestItem* Held(PlayerItemBehaviour& slot) { return dynamic_cast<TestItem*>(slot.Item.Get()); }

    FakeItemWorld world;
    FakeItemPresentation itemPresentation;
    std::vector<ItemBase*> shownItems;
    uint64_t getItem = 0;
};

} // namespace Wobbly::Testing
