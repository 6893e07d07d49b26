#pragma once
// The item benchmarks' battle server: the server peer of the in-process room harness over the real room
// stack (no phones joined) in the dedicated-server role, with the content's item templates registered for
// network creation, a floor and bot characters with item slots; what the room server received from it,
// and the clock of a measurement. One per round: its destructor leaves a fresh engine and network state.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearComponents.h"
#include "items/ItemComponents.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "player/walker/WalkerHooks.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace Bench
{

class ItemBenchLevel : public Wobbly::IWalkerLevel
{
public:
    Wobbly::GameState State() const override { return Wobbly::GameState::Gaming; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const Wobbly::PlayerConfigData> FallbackPlayerConfigData() const override
    {
        return nullptr;
    }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 1; }
    void AddNumOfCollision(Wobbly::IWalkerCharacter&) override {}
};

struct Sent
{
    size_t messages = 0;
    size_t bytes = 0;
};

// What the room server received so far: of one tag, or of all.
inline Sent Received(Corvid::Network::Testing::NetworkPeerHarness& harness, std::uint8_t tag)
{
    Sent sent;
    for (const auto& message : harness.Tapped(tag))
    {
        ++sent.messages;
        sent.bytes += message.body.size();
    }
    return sent;
}

inline Sent Received(Corvid::Network::Testing::NetworkPeerHarness& harness)
{
    Sent sent;
    for (std::uint8_t tag = 0; tag < 255; ++tag)
    {
        const Sent of = Received(harness, tag);
        sent.messages += of.messages;
        sent.bytes += of.bytes;
    }
    return sent;
}

inline double Micros(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

struct ItemBot
{
    Engine::SceneObject* object = nullptr;
    Wobbly::AdvancedWalkerController* walker = nullptr;
    Wobbly::PlayerItemBehaviour* slot = nullptr;
};

class ItemServer
{
public:
    ItemServer()
    {
        Engine::Log::SetEchoToStderr(false);
        Engine::Runtime::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        world = std::make_unique<Engine::PhysicsWorld>();
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        Wobbly::RegisterGearComponents();
        Wobbly::RegisterItemComponents();
        Engine::ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        Wobbly::IWalkerLevel::SetCurrent(&level);
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        harness = std::make_unique<Corvid::Network::Testing::NetworkPeerHarness>(
            Corvid::Network::Testing::FreeUdpPort());
    }
    ~ItemServer()
    {
        harness.reset();
        Wobbly::IWalkerLevel::SetCurrent(nullptr);
        Engine::Runtime::Reset();
        world.reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
    }
    ItemServer(const ItemServer&) = delete;
    ItemServer& operator=(const ItemServer&) = delete;

    // The content's templates, registered for network creation; then the server peer in the room as its
    // server participant. Empty, or what went wrong.
    std::string Start(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            auto loaded = Engine::AssetStore::Main().LoadTemplate(FrameWork::ResourceLoader::Resolve(name));
            if (!loaded)
                return std::string("no template ") + name + " (run with CORVID_SOURCE_DIR set)";
            templates[name] = loaded;
            harness->RegisterTemplate(name, loaded);
        }
        server = &harness->StartServer();
        server->state.runtimeType = Wobbly::RuntimeType::server;
        if (!harness->PumpUntil([&] { return server->InRoom(); }) || !harness->MarkServerPlayer())
            return "the server peer did not enter the room";
        harness->PumpUntil(
            [&] {
                return server->Run(
                    [] { return Corvid::Network::NetworkBehaviorAdapter::ServerPlayer() != nullptr; });
            });
        return {};
    }

    std::shared_ptr<const Engine::ObjectTemplate> Template(const std::string& name) const
    {
        auto it = templates.find(name);
        return it != templates.end() ? it->second : nullptr;
    }

    template <class F> decltype(auto) Run(F&& f) { return server->Run(std::forward<F>(f)); }
    // Server frames of one physics step each.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            server->Run([] { Engine::Runtime::Get().Frame(0.02f); });
    }
    // Lets what the server sent reach the room server.
    void Land()
    {
        for (int i = 0; i < 20; ++i)
        {
            for (auto& peer : harness->peers)
                peer->Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Run on the server peer: a static floor with its top at y = 0.
    static Engine::SceneObject* Floor(Engine::Vector3 size, int32_t layer = 0)
    {
        Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
        floor->SetLayer(layer);
        floor->GetTransform()->SetPosition({0.0f, -size.y * 0.5f, 0.0f});
        floor->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return floor;
    }
    // Run on the server peer: a bot character with an item slot, built as the character templates build
    // one; `useItems` lets its AI use what it gets.
    static ItemBot Bot(int32_t viewId, Engine::Vector3 at, bool useItems)
    {
        ItemBot bot;
        bot.object = Engine::SceneObject::Create("Bot");
        bot.object->SetActive(false);
        bot.object->SetTag("Player");
        bot.object->SetLayer(8);
        bot.object->GetTransform()->SetPosition(at);
        bot.object->AddComponent<Engine::Rigidbody>();
        bot.object->AddComponent<Engine::CapsuleCollider>();
        bot.object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
        bot.object->AddComponent<Wobbly::Player_AI>();
        bot.object->AddComponent<Wobbly::Mover>();
        bot.object->AddComponent<Wobbly::CharacterKeyboardInput>();
        bot.walker = bot.object->AddComponent<Wobbly::AdvancedWalkerController>();
        bot.slot = bot.object->AddComponent<Wobbly::PlayerItemBehaviour>();
        bot.slot->useItemAI = useItems;
        bot.object->SetActive(true);
        return bot;
    }

    std::unique_ptr<Engine::PhysicsWorld> world;
    ItemBenchLevel level;
    std::unique_ptr<Corvid::Network::Testing::NetworkPeerHarness> harness;
    Corvid::Network::Testing::NetworkPeer* server = nullptr;
    std::map<std::string, std::shared_ptr<const Engine::ObjectTemplate>> templates;
};

} // namespace Bench
