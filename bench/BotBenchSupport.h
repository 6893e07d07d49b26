#pragma once
// What the bot benches set up alike: the server-role world they play in, the bots as the bots' set-up
// builds them, the level's bot tuning, a call sink that drops the floors' calls, the content folder, and
// the timing figures they report.
#include "bench/Series.h"

#include "bots/AIConfigData.h"
#include "bots/BotComponents.h"
#include "bots/BotServices.h"
#include "engine/loop/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearComponents.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace Bench
{

using Clock = std::chrono::steady_clock;

inline double Micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// A folder of the sources (CORVID_SOURCE_DIR, else the working folder): "/content", "/content/bots_test".
inline std::string SourceFolder(const char* below)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + below;
}

// The counters "<name>_mean_us", "<name>_p99_us" and "<name>_max_us" of a series of microseconds.
inline void ReportMicros(benchmark::State& state, const std::string& name, const Series& series)
{
    state.counters[name + "_mean_us"] = series.Mean();
    state.counters[name + "_p99_us"] = series.Percentile(0.99);
    state.counters[name + "_max_us"] = series.Max();
}

// The world of a bot bench, from a fresh engine and network state: the server role, the physics layers
// and world, the gear, character and bot components, and with `withEvents` the battle's event hub and the
// tweens fresh as well. Its end resets the engine and drops the world.
class BotWorld
{
public:
    explicit BotWorld(bool withEvents = false)
    {
        Engine::Runtime::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        world = std::make_unique<Engine::PhysicsWorld>();
        Wobbly::RegisterGearComponents();
        Wobbly::Testing::RegisterCharacterTestComponents();
        Wobbly::RegisterBotComponents();
        if (withEvents)
        {
            Wobbly::GameEventAdapter::Dispose();
            Engine::Tweens::Reset();
            Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
        }
    }
    ~BotWorld()
    {
        Engine::Runtime::Reset();
        world.reset();
    }
    BotWorld(const BotWorld&) = delete;
    BotWorld& operator=(const BotWorld&) = delete;

    std::unique_ptr<Engine::PhysicsWorld> world;
};

// The level's navigation mesh, built from `source` and active while it lives.
class ActiveNavMesh
{
public:
    explicit ActiveNavMesh(const Engine::NavMeshSource& source)
    {
        mesh.Build(source);
        Engine::NavMesh::SetActive(&mesh);
    }
    ~ActiveNavMesh() { Engine::NavMesh::SetActive(nullptr); }
    ActiveNavMesh(const ActiveNavMesh&) = delete;
    ActiveNavMesh& operator=(const ActiveNavMesh&) = delete;

    Engine::NavMesh mesh;
};

// A navigation source of one box of ground.
inline Engine::NavMeshSource Ground(Engine::Vector3 center, Engine::Vector3 halfExtents)
{
    Engine::NavMeshSource source;
    source.AddBox(center, halfExtents);
    return source;
}

// The level's bot tuning, one for every strength.
class BotLevel final : public Wobbly::IBotLevel
{
public:
    BotLevel() : config(std::make_shared<Wobbly::AIConfigData>()) {}
    Wobbly::NPCType NpcInputType() const override { return Wobbly::NPCType::Normal; }
    std::shared_ptr<const Wobbly::AIConfigData> AIConfig(Wobbly::AILevel) const override { return config; }
    bool IsAccelerated() const override { return false; }
    bool DirectorHasBall() const override { return false; }
    std::shared_ptr<Wobbly::AIConfigData> config;
};

// The floors' calls to the phones, counted and dropped.
class NullCallSink final : public Wobbly::IFloorCallSink
{
public:
    void Sent(const Engine::Component&, std::string_view, const Corvid::Network::Value&) override { ++calls; }
    uint64_t calls = 0;
};

// A bot as the bots' set-up builds one: "Player_AI2" tagged "Player" on layer 8 at `at`, a body without
// gravity, a capsule, the mover, the bot character number `nr`, and the input `Input` driving its walker
// as a bot's. `prepare(object)` runs before the body (a network view), `equip(object, character)` between
// the character and the input (a team, a child volume).
template <class Input, class Prepare, class Equip>
Input* MakeBot(int32_t nr, Engine::Vector3 at, Prepare prepare, Equip equip)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Player_AI2");
    object->SetTag("Player");
    object->SetLayer(8);
    object->GetTransform()->SetPosition(at);
    prepare(*object);
    object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    object->AddComponent<Engine::CapsuleCollider>();
    object->AddComponent<Wobbly::Mover>();
    auto* character = object->AddComponent<Wobbly::Player_AI>();
    character->AINr = nr;
    equip(*object, *character);
    auto* input = object->AddComponent<Input>();
    auto* walker = object->AddComponent<Wobbly::AdvancedWalkerController>();
    character->controller = walker;
    walker->SetInput(input);
    walker->setToAI(true);
    return input;
}
template <class Input> Input* MakeBot(int32_t nr, Engine::Vector3 at)
{
    return MakeBot<Input>(
        nr, at, [](Engine::SceneObject&) {}, [](Engine::SceneObject&, Wobbly::Player_AI&) {});
}

// A bot that fell off the level (below y = -5) comes back at `place()`, as the level's reset puts it;
// the count of the returns.
template <class Bots, class Place> int64_t ReturnFallen(const Bots& bots, Place place)
{
    int64_t returned = 0;
    for (auto* input : bots)
    {
        if (input->Position().y < -5.0f)
        {
            ++returned;
            input->Character()->GetTransform()->SetPosition(place());
        }
    }
    return returned;
}

// The bot in the roster as a playing bot with the user id `uid`.
inline void JoinRoster(Wobbly::PlayerManager& roster, Wobbly::Player_AI& bot, uint64_t uid)
{
    auto profile = std::make_shared<Wobbly::PlayerBasicInfo>();
    profile->UID = uid;
    profile->IsAI = true;
    profile->State = Wobbly::PlayerState::Playing;
    bot.PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
    roster.OnScenePlayerStart(bot);
}

} // namespace Bench
