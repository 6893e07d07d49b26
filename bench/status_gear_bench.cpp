// The movement-status gear on a battle server: 60 bots over 20 ice surfaces, a 6-band cake cream after
// the game start, 30 ice blocks that steer every frame and push the bots they touch, 20 balance cubes
// with three riders each (tilt on the server, carry per physics step) and 40 elastic walls pressed by
// the bots (a contact stay each frame). One iteration is one server frame of 0.02 s, which holds one
// physics step. The bots do not walk (walker_bench has their cost): they are moved by hand and touch the
// gear through its entry points, changing ice surface every 0.2 s. Reports the time and allocations
// per frame and the bytes per state frame that the 30 blocks' packed state costs to one client.
#include <benchmark/benchmark.h>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/hazards/CakeCream.h"
#include "gear/hazards/ElasticGear.h"
#include "gear/hazards/GravityGear.h"
#include "gear/hazards/IceGear.h"
#include "gear/hazards/IceSurface.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "sync/generated/Pack_IceObject.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace Engine;
using namespace Wobbly;

constexpr int kCharacters = 60;
constexpr int kSurfaces = 20;
constexpr int kBlocks = 30;
constexpr int kCubes = 20;
constexpr int kWalls = 40;
constexpr float kStep = 0.02f;

template <class G> G* MakeGear(const char* name, Vector3 at, Vector3 size, bool trigger)
{
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform()->SetPosition(at);
    BoxCollider* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return object->AddComponent<G>();
}

struct Level
{
    std::unique_ptr<PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverPlayer;
    std::vector<SceneObject*> characters;
    std::vector<Collider*> colliders;
    std::vector<IceSurface*> surfaces;
    std::vector<IceObject*> blocks;
    std::vector<BalanceCube*> cubes;
    std::vector<_ElasticBehaviour*> walls;
    std::vector<int> onSurface;
    std::vector<Contact> contacts;
    CakeCream* cream = nullptr;
    int frame = 0;

    Level()
    {
        Runtime::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        world = std::make_unique<PhysicsWorld>();
        serverPlayer = std::make_shared<Corvid::Network::Player>("server0", 1, true);
        Corvid::Network::NetworkBehaviorAdapter::SetServerPlayer(serverPlayer);
        PlayerManager* roster = SceneObject::Create("Roster")->AddComponent<PlayerManager>();
        auto config = std::make_shared<PlayerConfigData>();
        for (int i = 0; i < kCharacters; ++i)
        {
            SceneObject* c = SceneObject::Create("Bot");
            c->SetTag("Player");
            c->SetLayer(8);
            c->GetTransform()->SetPosition({static_cast<float>(i % kSurfaces) * 6.0f, 0.5f, 0.0f});
            Rigidbody* body = c->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetIsKinematic(true);
            colliders.push_back(c->AddComponent<CapsuleCollider>());
            c->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(2000 + i);
            Player_AI* bot = c->AddComponent<Player_AI>();
            c->AddComponent<Mover>();
            c->AddComponent<CharacterKeyboardInput>();
            AdvancedWalkerController* walker = c->AddComponent<AdvancedWalkerController>();
            bot->controller = walker;
            walker->SetupPlayerConfigData(config);
            walker->EnableSimulate(false);
            walker->GetMover()->isGrounded = true;
            auto profile = std::make_shared<PlayerBasicInfo>();
            profile->UID = 9000 + static_cast<uint64_t>(i);
            profile->IsAI = true;
            profile->State = PlayerState::Playing;
            bot->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
            bot->AINr = 9000 + i;
            roster->OnScenePlayerStart(*bot);
            characters.push_back(c);
            Contact contact;
            contact.collider = colliders.back();
            contact.rigidbody = body;
            contact.contactCount = 1;
            contact.contacts[0].normal = {0.0f, 0.0f, 1.0f};
            contacts.push_back(contact);
        }
        for (int s = 0; s < kSurfaces; ++s)
            surfaces.push_back(
                MakeGear<IceSurface>("IceSurface", {s * 6.0f, 0.0f, 0.0f}, {6.0f, 0.5f, 6.0f}, true));
        for (int b = 0; b < kBlocks; ++b)
        {
            IceObject* block =
                MakeGear<IceObject>("IceBlock", {b * 4.0f, 0.5f, 20.0f}, {1.0f, 1.0f, 1.0f}, true);
            Rigidbody* body = block->GetSceneObject()->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            block->forceType = IceObject::ForceType::addAccelerationIgnoreMass;
            blocks.push_back(block);
        }
        for (int c = 0; c < kCubes; ++c)
            cubes.push_back(
                MakeGear<BalanceCube>("BalanceCube", {c * 6.0f, -3.0f, 40.0f}, {4.0f, 4.0f, 4.0f}, true));
        for (int w = 0; w < kWalls; ++w)
        {
            _ElasticBehaviour* wall = MakeGear<_ElasticBehaviour>("ElasticWall", {w * 3.0f, 0.0f, 60.0f},
                                                                  {3.0f, 2.0f, 0.5f}, false);
            wall->power = 8.0f;
            walls.push_back(wall);
        }
        cream = SceneObject::Create("Cream")->AddComponent<CakeCream>();
        cream->disConfigList = {{PlayerConfigStatus::Slow, 10.0f},    {PlayerConfigStatus::Ice, 20.0f},
                                {PlayerConfigStatus::Elastic, 30.0f}, {PlayerConfigStatus::Gravity, 40.0f},
                                {PlayerConfigStatus::Ghost, 60.0f},   {PlayerConfigStatus::Normal, 200.0f}};
        cream->SetEnabled(false);
        cream->SetEnabled(true);
        Runtime::Get().Frame(kStep);
        GameEventAdapter::OnServerGameStart.Invoke();
        // Fixed touches: three riders per cube, two bots per block, each bot pressing one wall.
        for (int i = 0; i < kCharacters; ++i)
        {
            cubes[static_cast<size_t>(i % kCubes)]->TriggerEnter(*colliders[static_cast<size_t>(i)]);
            blocks[static_cast<size_t>(i % kBlocks)]->TriggerEnter(*colliders[static_cast<size_t>(i)]);
            walls[static_cast<size_t>(i % kWalls)]->CollisionEnter(contacts[static_cast<size_t>(i)]);
        }
        onSurface.assign(kCharacters, -1);
    }
    ~Level()
    {
        // The process-wide count holds handles into this runtime.
        IceSurface::IceNumber.clear();
        Corvid::Network::NetworkBehaviorAdapter::ClearServerPlayer();
        Runtime::Reset();
        world.reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
    }

    // moving: the bots circle through the cream's bands and change ice surface every 0.2 s; otherwise
    // they hold still, so no status changes and only the gear's own per-frame work remains.
    void Step(bool moving = true)
    {
        const float t = static_cast<float>(frame) * kStep;
        for (int i = 0; i < kCharacters && !moving; ++i)
            walls[static_cast<size_t>(i) % kWalls]->CollisionStay(contacts[static_cast<size_t>(i)]);
        for (int i = 0; i < kCharacters && moving; ++i)
        {
            const size_t k = static_cast<size_t>(i);
            const float a = t + static_cast<float>(i);
            characters[k]->GetTransform()->SetPosition(
                {std::cos(a) * 30.0f + 60.0f, 0.5f, std::sin(a) * 30.0f});
            // A new ice surface every 0.2 s, each bot at its own moment.
            if ((frame + i) % 10 == 0)
            {
                const int next = (i + frame / 10) % kSurfaces;
                if (onSurface[k] >= 0)
                    surfaces[static_cast<size_t>(onSurface[k])]->TriggerExit(*colliders[k]);
                surfaces[static_cast<size_t>(next)]->TriggerEnter(*colliders[k]);
                onSurface[k] = next;
            }
            walls[k % kWalls]->CollisionStay(contacts[k]);
        }
        Runtime::Get().Frame(kStep);
        ++frame;
    }
};

void BM_StatusGearServerFrame(benchmark::State& state)
{
    Level level;
    const bool moving = state.range(0) != 0;
    for (int warm = 0; warm < 50; ++warm)
        level.Step(moving);
    const size_t before = Bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state)
    {
        level.Step(moving);
        ++frames;
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_StatusGearServerFrame)->ArgName("moving")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The blocks' packed state per frame to one client: each block against what that client last received.
void BM_IceBlockStateFrame(benchmark::State& state)
{
    using Pack = Corvid::Network::Packer<IceObject>;
    Level level;
    std::vector<Corvid::Network::PackFrameOf<IceObject>> last(kBlocks);
    for (size_t b = 0; b < kBlocks; ++b)
        Pack::Capture(*level.blocks[b], last[b]);
    std::array<uint8_t, 64> buffer{};
    int64_t bytes = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        level.Step();
        for (size_t b = 0; b < kBlocks; ++b)
        {
            Corvid::Network::FastBitMask128 mask(Pack::FieldCount);
            int32_t offset = 0;
            int32_t position = 0;
            Pack::Pack(*level.blocks[b], last[b], mask, offset, buffer, position, 3,
                       Corvid::Network::SerializationFlags::None);
            Pack::Capture(*level.blocks[b], last[b]);
            bytes += (position + 7) / 8;
        }
        ++frames;
    }
    state.counters["bytes_per_state_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_IceBlockStateFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
