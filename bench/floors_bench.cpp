// A battle server's frame with the floor gear of a busy level: 200 breaking tiles of the four kinds
// (darkening, ice, tower, returning tower) under 60 bots, 4 fan buttons held and released in turn, 10 air
// streams and 20 two-way gates. Bots are kinematic capsules moved along their own circles; tower tiles
// hear the contact of a bot standing on them as the physics would report it. Without a room the
// server's calls are counted, not sent (the call sink), so the time is the gear's own decisions and
// physics. Reports server time and allocations per frame, calls per second (the fan buttons' depth calls
// among them) and the bytes of the gear's state to one client: a full frame and an unchanged frame.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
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
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/Tweens.h"
#include "gear/core/AirBlow.h"
#include "gear/core/AirBlowBehaviour.h"
#include "gear/core/BrokenFloor.h"
#include "gear/core/BrokenFloorSeveral.h"
#include "gear/core/BrokenFloorUseAnim.h"
#include "gear/core/CorvidGearTriggerArea.h"
#include "gear/core/FanButton.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/ForceArea.h"
#include "gear/core/Gate_TwoWay.h"
#include "gear/core/_CorvidGearTriggerArea.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "sync/generated/Pack_BrokenFloor.h"
#include "sync/generated/Pack_Gate_TwoWay.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace Engine;
using namespace Wobbly;

// Game time of one Step. The rates per second divide by frames times this value, so they refer to
// game time and not to the machine's speed.
constexpr float kStep = 0.02f;
constexpr int kBots = 60;
// Used both to lay out the tiles and to find the tile under a bot, so the two always agree.
constexpr int kColumns = 20;
constexpr float kTile = 2.0f;

// Counts the server's calls; the fan buttons' depth calls apart.
class CountingSink : public IFloorCallSink
{
public:
    // Receives the calls in place of a room. Argument and sender are ignored, and only the method
    // name separates the depth calls, which are counted in both totals.
    void Sent(const Component&, std::string_view method, const Corvid::Network::Value&) override
    {
        ++calls;
        if (method == "RpcSetButton")
            ++depthCalls;
    }
    uint64_t calls = 0;
    uint64_t depthCalls = 0;
};

// Builds a gear with a look root, a physics root and a box volume below the latter. The relay sits
// beside the collider, where contacts and triggers arrive, and points to the gear on the parent
// object. The object is already active on return, unlike its state during assembly.
template <class G, class Relay> G* Gear(const char* name, Vector3 at, Vector3 box, bool trigger)
{
    SceneObject* object = SceneObject::Create(name);
    object->SetActive(false);
    object->GetTransform()->SetPosition(at);
    SceneObject* look = SceneObject::Create("PR_root");
    look->GetTransform()->SetParent(object->GetTransform(), false);
    look->AddComponent<MeshRenderer>()->SetSharedMaterial(MaterialLibrary::Get("bench_floor"));
    SceneObject* physics = SceneObject::Create("PY_root");
    physics->GetTransform()->SetParent(object->GetTransform(), false);
    SceneObject* volume = SceneObject::Create(trigger ? "Trigger" : "Solid");
    volume->GetTransform()->SetParent(physics->GetTransform(), false);
    auto* collider = volume->AddComponent<BoxCollider>();
    collider->SetSize(box);
    collider->SetIsTrigger(trigger);
    G* gear = object->AddComponent<G>();
    // Linked while the object is inactive, so the relay never becomes active without its gear.
    volume->AddComponent<Relay>()->gear = gear;
    object->SetActive(true);
    return gear;
}

// Builds the whole level in its constructor and removes it in its destructor, working on
// process-wide state, so only one may exist at a time. It also publishes the address of its own
// sink and must therefore stay where it was created.
struct Level
{
    std::unique_ptr<PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverParticipant;
    CountingSink sink;
    std::vector<SceneObject*> bots;
    // Holds both tower kinds in field order, two entries for each four tiles. Step computes an
    // index from that order, so nothing may be inserted between or sorted.
    std::vector<BrokenFloorUseAnim*> towers;
    std::vector<FanButton*> buttons;
    std::vector<BrokenFloor*> ice;
    std::vector<Gate_TwoWay*> gates;
    // Frames run so far. The constructor's warm-up leaves it at 300, so measurements begin at t =
    // 6 s.
    int step = 0;

    Level()
    {
        Log::SetEchoToStderr(false);
        Runtime::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        GameEventAdapter::Dispose();
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        serverParticipant = std::make_shared<Corvid::Network::Player>("server0", 1, true);
        Corvid::Network::NetworkBehaviorAdapter::SetServerPlayer(serverParticipant);
        world = std::make_unique<PhysicsWorld>();
        // A fixed seed keeps the gear's random draws the same from run to run.
        Random::SetSeed(5);
        // Installed before the gear is built, so calls from set-up and warm-up are counted too.
        // The benchmark subtracts them through its starting values.
        IFloorCallSink::SetCurrent(&sink);

        // 200 tiles in a 20 x 10 field, the four kinds in turn.
        for (int i = 0; i < 200; ++i)
        {
            // Tile 47 has column 7 and row 2, so its centre is at (14, 0, 4).
            const Vector3 at{static_cast<float>(i % kColumns) * kTile, 0.0f,
                             static_cast<float>(i / kColumns) * kTile};
            // Twenty columns divide evenly by four, so the kind depends on the column alone: the
            // kinds form stripes along z, with 50 tiles of each.
            switch (i % 4)
            {
            case 0:
            {
                auto* tile =
                    Gear<BrokenFloorSeveral, _CorvidGearTriggerArea>("Tile", at, {kTile, 1, kTile}, true);
                // Gear has already activated the tile, so these settings reach a live object. No
                // frame runs until the Frame call at the end of the constructor.
                tile->brokenTimes = 3;
                tile->resetTime = 4.0f;
                break;
            }
            case 1:
            {
                auto* tile = Gear<BrokenFloor, CorvidGearTriggerArea>("Ice", at, {kTile, 1, kTile}, true);
                tile->inertia = 0.5f;
                tile->triggerTimes = 2;
                ice.push_back(tile);
                break;
            }
            case 2:
                // Towers get a thin solid box instead of a trigger, because they react to
                // contacts, which Step hands to them.
                towers.push_back(Gear<BrokenFloorUseAnim, _CorvidGearTriggerArea>(
                    "Tower", at, {kTile, 0.2f, kTile}, false));
                break;
            default:
            {
                auto* tile = Gear<BrokenFloorUseAnim_Repeat, _CorvidGearTriggerArea>(
                    "Again", at, {kTile, 0.2f, kTile}, false);
                tile->ResetTime = 2.0f;
                // Pushed right after the plain tower of the same group of four, which keeps the
                // order Step relies on.
                towers.push_back(tile);
                break;
            }
            }
        }
        // 4 fan buttons with their fans beside the field.
        for (int i = 0; i < 4; ++i)
        {
            SceneObject* fan = SceneObject::Create("Fan");
            fan->GetTransform()->SetPosition({-10.0f, 1.0f, static_cast<float>(i) * 5.0f});
            fan->AddComponent<BoxCollider>()->SetIsTrigger(true);
            auto* area = fan->AddComponent<ForceArea>();
            // The button stands at the same z as its fan, five units apart from the next. Bots 0
            // to 3 use exactly these positions in Where.
            auto* button = Gear<FanButton, _CorvidGearTriggerArea>(
                "FanButton", {-5.0f, 0.0f, static_cast<float>(i) * 5.0f}, {1, 1, 1}, true);
            button->rounds = {2, 4, 6};
            button->forceArea = area;
            buttons.push_back(button);
        }
        // 10 air streams.
        for (int i = 0; i < 10; ++i)
        {
            SceneObject* stream = SceneObject::Create("AirStream");
            // Assembled by hand and not through Gear, because the timing, the air component and
            // the box refer to one another. The stream stays inactive until those links are set.
            stream->SetActive(false);
            stream->GetTransform()->SetPosition({static_cast<float>(i) * 4.0f, 0.0f, 30.0f});
            SceneObject* volume = SceneObject::Create("AirVolume");
            volume->GetTransform()->SetParent(stream->GetTransform(), false);
            // The box is 10 high and centred 5 up, so it reaches from the stream's base to a
            // height of 10.
            volume->GetTransform()->SetLocalPosition({0, 5, 0});
            auto* box = volume->AddComponent<BoxCollider>();
            box->SetSize({2, 10, 2});
            box->SetIsTrigger(true);
            auto* timing = stream->AddComponent<AirBlowBehaviour>();
            timing->Air = stream;
            stream->AddComponent<MeshRenderer>()->SetSharedMaterial(MaterialLibrary::Get("bench_air"));
            auto* air = stream->AddComponent<AirBlow>();
            air->Abb = timing;
            air->AirPre = box;
            volume->AddComponent<_CorvidGearTriggerArea>()->gear = air;
            stream->SetActive(true);
        }
        // 20 gates.
        for (int i = 0; i < 20; ++i)
        {
            // Gates stand two units apart along z = -6. Bot 4 walks at x = 16 and so meets gate 8.
            auto* gate = Gear<Gate_TwoWay, CorvidGearTriggerArea>(
                "Gate", {static_cast<float>(i) * 2.0f, 0.0f, -6.0f}, {2, 2, 2}, true);
            gate->doorOpenNumber = 2;
            gates.push_back(gate);
        }
        for (int i = 0; i < kBots; ++i)
        {
            SceneObject* bot = SceneObject::Create("Bot");
            bot->SetTag("Player");
            bot->SetLayer(8);
            auto* body = bot->AddComponent<Rigidbody>();
            // Kinematic, since Step sets the positions itself and physics must not push the bots
            // off their paths.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            bot->AddComponent<CapsuleCollider>();
            bot->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(2000 + i);
            bot->AddComponent<Player_AI>();
            bot->AddComponent<Mover>();
            bot->AddComponent<CharacterKeyboardInput>();
            bot->AddComponent<AdvancedWalkerController>();
            bots.push_back(bot);
        }
        Runtime::Get().Frame(kStep);
        // Raised after the first frame, so the gear has been through one update when the start
        // event reaches it. The steps that follow are not measured.
        GameEventAdapter::OnServerGameStart.Invoke();
        // Let the level reach its working sizes.
        for (int i = 0; i < 300; ++i)
            Step();
    }
    // The sink is withdrawn first, because it is a member and about to disappear. The runtime is
    // reset before the physics world is destroyed, so the scene does not outlive the world it was
    // built in.
    ~Level()
    {
        IFloorCallSink::SetCurrent(nullptr);
        GameEventAdapter::Dispose();
        Runtime::Reset();
        Tweens::Reset();
        world.reset();
        Corvid::Network::NetworkBehaviorAdapter::ClearServerPlayer();
    }

    // Depends only on bot and time, so Step can ask twice in one frame and get the same place.
    // Bots 0 to 3 spend 3 s on their button and 3 s away, each shifted by a second: bot 1 is on it
    // at t = 1, where fmod gives 2, and leaves at t = 2, where it gives 3.
    Vector3 Where(int bot, float t) const
    {
        // Ten bots work the buttons and gates, the rest roam the field and the air streams.
        if (bot < 4)
            return std::fmod(t + bot, 6.0f) < 3.0f ? Vector3{-5.0f, 0.0f, static_cast<float>(bot) * 5.0f}
                                                   : Vector3{-5.0f, 0.0f, 60.0f};
        // Swings 1.5 to either side of the gate line, from z = -7.5 to -4.5. A gate's box covers
        // -7 to -5, so the bot passes right through and comes out on both sides.
        if (bot < 10)
            return {static_cast<float>(bot) * 4.0f, 0.5f, -6.0f + 1.5f * std::sin(t * 0.7f + bot)};
        const float a = t * 0.4f + static_cast<float>(bot);
        const float r = 6.0f + static_cast<float>(bot % 5);
        // Radii run from 6 to 10 around (19, 12). Bot 14 has radius 10 and reaches z = 22, beyond
        // the last row at 18, so Step must check the range.
        return {19.0f + r * std::cos(a), 0.5f, 12.0f + r * std::sin(a)};
    }

    // Moves the bots, hands contacts to the towers and then runs the engine frame, so the gear
    // decides on this step's positions and contacts.
    void Step()
    {
        const float t = static_cast<float>(step++) * kStep;
        for (int i = 0; i < kBots; ++i)
            bots[static_cast<size_t>(i)]->GetTransform()->SetPosition(Where(i, t));
        // The contact stays a standing bot gives a tower tile.
        for (int i = 10; i < kBots; i += 3)
        {
            // Every third roaming bot is used, 17 in all. This is the position it was just given.
            const Vector3 at = Where(i, t);
            // Tiles are centred on multiples of the tile size, so rounding finds the one
            // underneath: x = 13.2 gives 6.6 and thus column 7.
            const int column = static_cast<int>(std::lround(at.x / kTile));
            const int row = static_cast<int>(std::lround(at.z / kTile));
            const int index = row * kColumns + column;
            // Off the field there is no tile, and the first two kinds of each four are not towers.
            // Both cases must be gone before the index is used below.
            if (column < 0 || column >= kColumns || row < 0 || row >= 10 || index % 4 < 2)
                continue;
            // Two of each four tiles are towers. Tile 47 gives 11 * 2 + 3 - 2 = 23, and the last
            // tile, 199, gives 99, the end of the list.
            BrokenFloorUseAnim* tower = towers[static_cast<size_t>(index / 4 * 2 + index % 4 - 2)];
            // A tower that is currently inactive cannot be stood on, so it gets no contact.
            if (!tower->GetSceneObject()->ActiveInHierarchy())
                continue;
            Contact contact;
            // The contact carries the bot's real collider and body, so the tower can tell who is
            // standing on it.
            contact.collider = bots[static_cast<size_t>(i)]->GetComponent<CapsuleCollider>();
            contact.rigidbody = bots[static_cast<size_t>(i)]->GetComponent<Rigidbody>();
            contact.contactCount = 1;
            tower->CollisionEnter(contact);
            tower->CollisionStay(contact);
        }
        Runtime::Get().Frame(kStep);
    }
};

void BM_FloorGearServerFrame(benchmark::State& state)
{
    Level level;
    // Starting values are taken after the constructor, so building and warm-up do not enter the
    // rates.
    const uint64_t calls = level.sink.calls;
    const uint64_t depth = level.sink.depthCalls;
    const size_t allocations = Bench::Allocations();
    for (auto _ : state)
        level.Step();
    const double frames = static_cast<double>(state.iterations());
    const double seconds = frames * kStep;
    state.counters["calls/s"] = static_cast<double>(level.sink.calls - calls) / seconds;
    state.counters["depthCalls/s"] = static_cast<double>(level.sink.depthCalls - depth) / seconds;
    state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - allocations) / frames;
}
// The library picks the number of frames to fill the minimum time and may call the function more
// than once, building a new level each time. That is why the counters are rates and not totals.
BENCHMARK(BM_FloorGearServerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The gear's state to one client: every ice tile and gate (the classes with served fields), as a full
// frame and as a frame in which nothing changed.
template <class X> int32_t FrameBits(const std::vector<X*>& objects, bool full)
{
    using Pack = Corvid::Network::Packer<X>;
    // Scratch space for one object at a time. Each object starts again at bit 0, and only the
    // number of bits is kept.
    std::array<uint8_t, 64> buffer{};
    int32_t bits = 0;
    for (const X* object : objects)
    {
        Corvid::Network::PackFrameOf<X> previous;
        // Capturing the present state first makes the object equal to its baseline, which is the
        // unchanged case. For a full frame the baseline stays default-built and the Force flag is
        // passed instead.
        if (!full)
            Pack::Capture(*object, previous);
        Corvid::Network::FastBitMask128 mask(Pack::FieldCount);
        int32_t offset = 0, position = 0;
        Pack::Pack(*object, previous, mask, offset, buffer, position, 1,
                   full ? Corvid::Network::SerializationFlags::Force
                        : Corvid::Network::SerializationFlags::None);
        // The field mask is counted even when no field was written, so an unchanged frame is not
        // free: three fields would still cost 3 bits per object.
        bits += Pack::FieldCount + position;
    }
    return bits;
}

// The level is not stepped inside the loop, so each iteration packs the same state and the values
// of the last one stand for all. The time is that of packing both frames.
void BM_FloorGearStateFrame(benchmark::State& state)
{
    Level level;
    int32_t full = 0, unchanged = 0;
    for (auto _ : state)
    {
        full = FrameBits(level.ice, true) + FrameBits(level.gates, true);
        unchanged = FrameBits(level.ice, false) + FrameBits(level.gates, false);
        // Keeps the compiler from dropping packing work whose result is overwritten on the next
        // iteration.
        benchmark::DoNotOptimize(full);
    }
    // Bits of the 50 ice tiles and 20 gates are added before rounding up, so at most 7 bits are
    // padding for the whole frame, not for each object.
    state.counters["fullFrameBytes"] = static_cast<double>((full + 7) / 8);
    state.counters["unchangedFrameBytes"] = static_cast<double>((unchanged + 7) / 8);
}
BENCHMARK(BM_FloorGearStateFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
