/*
 * Builds the world in which item tests run. The fixture's SetUp opens an offline room and installs
 * its own level, presentation and relay as the process-wide current services; code under test
 * calls those, and a test then reads what they recorded. Helper methods add an item manager,
 * characters with slots and network views on top of that. TearDown clears the services again,
 * because they point at members of the fixture that die with it.
 */
#pragma once
// Test support for the items: the gear test scene on a dedicated server with the item components, the
// level's item manager over the content's item templates, characters with item slots, a level whose
// state a test sets, and recording doubles of the item presentation and the battle-message relay.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearMessageRelay.h"
#include "gear/core/GearTestSupport.h"
#include "items/ItemComponents.h"
#include "items/ItemManager.h"
#include "items/ItemPresentation.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/room/model/EnterRoomParams.h"
#include "player/items/ItemSlotServices.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/WalkerHooks.h"

#include <memory>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

// These ids have to match the cases in ItemTemplateName, which turns them into template names.
constexpr int32_t kInvincibleId = 1001;
constexpr int32_t kShoeId = 1006;
constexpr int32_t kUnLtdShoeId = 1021;

class ItemLevel : public IWalkerLevel
{
public:
    // A test writes this directly, and State() hands it to the code under test on the next call.
    GameState state = GameState::Gaming;
    GameState State() const override { return state; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const override { return nullptr; }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 1; }
    void AddNumOfCollision(IWalkerCharacter&) override {}
};

// One object serves both presentation interfaces, so world effects and slot calls land in a single
// list in the order they happened. Show calls are stored as a word and the object's name, such as
// "speed Bob", and the matching removal gets a leading minus, "-speed Bob". Overrides with an
// empty body leave no entry, so counting them gives 0.
class RecordingItemPresentation : public IItemPresentation, public IItemSlotPresentation
{
public:
    std::vector<std::string> calls;
    // The seconds of the latest SetItemCd call; the list holds only "cd", so earlier values are
    // lost.
    float cd = 0.0f;

    void SpawnSpeedUpEffect(Engine::SceneObject& c) override { calls.push_back("speed " + c.GetName()); }
    void DestroySpeedUpEffect(Engine::SceneObject& c) override { calls.push_back("-speed " + c.GetName()); }
    void SetItemCd(float seconds, bool) override
    {
        cd = seconds;
        calls.push_back("cd");
    }
    void SpawnEffect(const std::string&, Engine::Vector3, Engine::Quaternion) override {}
    void SpawnMagnetLineEffect(Engine::SceneObject&, Engine::Vector3) override {}
    void DestroyMagnetLineEffect(Engine::SceneObject&) override {}
    void SpawnInvincibleEffect(Engine::SceneObject& c) override { calls.push_back("immune " + c.GetName()); }
    void DestroyInvincibleEffect(Engine::SceneObject& c) override
    {
        calls.push_back("-immune " + c.GetName());
    }
    void SpawnIceCubeEffect(Engine::SceneObject&, float) override {}
    void DestroyIceCubeEffect(Engine::SceneObject&) override {}
    void SpawnElectricShockEffect(Engine::SceneObject&, const std::string&) override {}
    void DestroyElectricShockEffect(Engine::SceneObject&) override {}
    bool NeedReset() const override { return false; }
    void ClearNeedReset() override {}
    void BeginTankCannonAim(Engine::SceneObject&) override {}
    void EndTankCannonAim(Engine::SceneObject&) override {}

    // Compares whole strings: after "speed Bob" and "-speed Bob", Count("speed Bob") is 1.
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
};

// Keeps a copy of each message in sending order instead of passing it on to clients.
class RecordingRelay : public IGearMessageRelay
{
public:
    std::vector<GearEffectMessage> messages;
    void ClientRPCGameMessage(const GearEffectMessage& message) override { messages.push_back(message); }
};

// The content's item templates by id.
inline const char* ItemTemplateName(int32_t id)
{
    switch (id)
    {
    case kInvincibleId:
        return "Item_Invincible";
    case kShoeId:
        return "Item_AcceleratedShoe";
    case kUnLtdShoeId:
        return "Item_UnLtdAcceleratedShoe";
    default:
        return "";
    }
}

inline std::shared_ptr<const Engine::ObjectTemplate> ContentTemplate(const std::string& name)
{
    return Engine::AssetStore::Main().LoadTemplate(FrameWork::ResourceLoader::Resolve(name));
}

class ItemsTest : public GearTest
{
protected:
    // The base fixture comes first, then the component registrations, so that the templates loaded
    // later find their component types known.
    void SetUp() override
    {
        GearTest::SetUp();
        Engine::ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        RegisterItemComponents();
        // Offline mode is switched on before the room is created. If the room fails, the ASSERT
        // leaves SetUp here and the services below are not installed; TearDown still runs and
        // copes, as it only sets them to null.
        Corvid::Network::CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(Corvid::Network::CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        IWalkerLevel::SetCurrent(&level);
        IItemPresentation::SetCurrent(&itemPresentation);
        IItemSlotPresentation::SetCurrent(&itemPresentation);
        IGearMessageRelay::SetCurrent(&relay);
        // A fixed seed makes random item choices repeat from run to run.
        Engine::Random::SetSeed(11);
    }
    void TearDown() override
    {
        IWalkerLevel::SetCurrent(nullptr);
        IItemPresentation::SetCurrent(nullptr);
        IItemSlotPresentation::SetCurrent(nullptr);
        IGearMessageRelay::SetCurrent(nullptr);
        // SetUp installs no slot world; clearing it here covers a test that set its own.
        IItemSlotWorld::SetCurrent(nullptr);
        Corvid::Network::CorvidNetwork::SetOfflineMode(false);
        GearTest::TearDown();
    }

    // The level's item manager over the content templates of `ids`.
    template <class M = ItemManager> M* Manager(const std::vector<int32_t>& ids)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("ItemManager");
        M* manager = object->AddComponent<M>();
        for (int32_t id : ids)
        {
            auto loaded = ContentTemplate(ItemTemplateName(id));
            EXPECT_NE(loaded, nullptr) << id;
            if (loaded)
            {
                manager->AddTemplate(ItemTemplateName(id), *loaded);
                Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(ItemTemplateName(id), loaded);
            }
        }
        return manager;
    }

    struct Holder
    {
        GearCharacter c;
        // Not owned: the component belongs to the character's scene object.
        PlayerItemBehaviour* slot = nullptr;
    };
    // A character with an item slot; a bot uses what it gets only when `botUses`.
    Holder Character(const std::string& name, Who who, Engine::Vector3 position = {}, bool botUses = false)
    {
        Holder h;
        h.c = MakeCharacter(name, who, position);
        h.slot = h.c.object->AddComponent<PlayerItemBehaviour>();
        h.slot->useItemAI = botUses;
        return h;
    }
    // A networked object (level gear that the server removes over the network carries a view).
    Corvid::Network::CorvidNetworkView* GiveView(Engine::SceneObject& object)
    {
        auto* view = object.AddComponent<Corvid::Network::CorvidNetworkView>();
        // The counter moves on with each call, so views made here get different ids.
        view->SetViewID(nextViewId++);
        return view;
    }

    ItemLevel level;
    RecordingItemPresentation itemPresentation;
    RecordingRelay relay;
};

} // namespace Wobbly::Testing
