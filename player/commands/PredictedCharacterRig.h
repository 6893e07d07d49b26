#pragma once
// Test and measurement support: a battle server and two phones in one process over the real room
// stack (ENet on loopback), each with its own tick engine and command scheduler, the human character
// "Player4" instantiated by the first phone and predicted there. The phones' tick messages are held
// back by a number of physics steps and may be dropped at a seeded rate.
//
// The peers share one physics world, so every peer's simulation step runs with the bodies of the other
// peers frozen (kinematic, colliders off, velocities kept) and their colliders out of reach, as if each
// peer had a world of its own.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/facade/FacadeTestComponents.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetMasterLate.h"
#include "net/objects/sync/NetMsgCallbacks.h"
#include "net/objects/sync/NetMsgSends.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"
#include "player/character/Player.h"
#include "player/commands/PlayerCommandController.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/WalkerHooks.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Wobbly::Testing
{

// Between a peer's facade and its tick engine: holds every received message `delay` physics steps
// (in order) and drops the share `loss` of received and sent messages.
class LinkTap final : public Corvid::Network::ITickNetwork
{
public:
    LinkTap(Corvid::Network::CorvidTickNetwork& inner, int32_t delay, float loss, uint32_t seed)
        : inner(inner), delay(delay), loss(loss), random(seed)
    {
        using Corvid::Network::NetMsgSends;
        inbound.RegisterCallback(NetMsgSends::DEF_MSG_ID, {this, &Receive<NetMsgSends::DEF_MSG_ID>});
        inbound.RegisterCallback(NetMsgSends::SERVER_CLIENT_MSG_ID,
                                 {this, &Receive<NetMsgSends::SERVER_CLIENT_MSG_ID>});
    }

    struct Held
    {
        uint8_t code;
        int32_t sender;
        std::vector<uint8_t> content;
        int64_t due;
    };

    Corvid::Network::CorvidTickNetwork& inner;
    int32_t delay;
    float loss;
    std::mt19937 random;
    Corvid::Network::NetMsgCallbacks inbound; // what the facade feeds
    Corvid::Network::NetMsgCallbacks engine;  // what the tick engine reads
    std::deque<Held> held;
    int64_t dropped = 0;
    // Deliveries the sends so far asked for, and the messages that came in.
    int64_t expected = 0;
    int64_t arrived = 0;
    // The messages that came in, by event code and sender, and the largest of them in bytes.
    std::map<std::pair<uint8_t, int32_t>, int64_t> receivedFrom;
    std::map<std::pair<uint8_t, int32_t>, size_t> largestFrom;
    // When set, what this peer sends instead of each message: `send` as often as it likes, with any bytes.
    using Send = std::function<void(std::span<const uint8_t>)>;
    std::function<void(uint8_t code, std::span<const uint8_t> content, const Send& send)> rewrite;

    bool Drop() { return loss > 0.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < loss; }

    template <uint8_t Code>
    static void Receive(void* target, const void*, int32_t sender, std::span<const uint8_t> content)
    {
        auto& self = *static_cast<LinkTap*>(target);
        ++self.arrived;
        ++self.receivedFrom[{Code, sender}];
        size_t& largest = self.largestFrom[{Code, sender}];
        largest = std::max(largest, content.size());
        if (self.Drop())
        {
            ++self.dropped;
            return;
        }
        self.held.push_back({Code, sender, std::vector<uint8_t>(content.begin(), content.end()),
                             Engine::Time::FrameCount() + self.delay});
    }

    bool InRoom() const override { return inner.InRoom(); }
    bool OfflineMode() const override { return inner.OfflineMode(); }
    bool HasPlayerList() const override { return inner.HasPlayerList(); }
    int32_t PlayerCount() const override { return inner.PlayerCount(); }
    bool IsJoined() const override { return inner.IsJoined(); }
    int32_t LocalActorNumber() const override { return inner.LocalActorNumber(); }
    int32_t ServerClientActorNumber() const override { return inner.ServerClientActorNumber(); }
    void RaiseEvent(uint8_t eventCode, std::span<const uint8_t> content,
                    const Corvid::Network::RaiseEventOptions& options,
                    const Corvid::Network::Models::SendOptions& sendOptions) override
    {
        if (Drop())
        {
            ++dropped;
            return;
        }
        const Send send = [&](std::span<const uint8_t> bytes)
        {
            if (!options.TargetActors.empty() && options.TargetActors[0] > 0)
                expected += static_cast<int64_t>(options.TargetActors.size());
            else
                expected += PlayerCount() - 1;
            inner.RaiseEvent(eventCode, bytes, options, sendOptions);
        };
        if (rewrite)
            rewrite(eventCode, content, send);
        else
            send(content);
    }
    bool IsMessageQueueRunning() const override { return inner.IsMessageQueueRunning(); }
    bool DispatchQueuedTask() override
    {
        if (inner.DispatchQueuedTask())
            return true;
        if (held.empty() || held.front().due > Engine::Time::FrameCount())
            return false;
        const Held h = std::move(held.front());
        held.pop_front();
        engine.OnCustomEvent(h.code, h.sender, h.content);
        return true;
    }
    int32_t GetPing() const override { return inner.GetPing(); }
    Corvid::Network::IStateFrameObject* GetStateFrameObject(int32_t viewId) override
    {
        return inner.GetStateFrameObject(viewId);
    }
};

// The phone's joystick and the little of a presentation the walker reads; scripted by the caller.
class ScriptedJoystick final : public IJoystick, public HeadlessWalkerPresentation
{
public:
    float horizontal = 0.0f;
    float vertical = 0.0f;

    float Horizontal() const override { return horizontal; }
    float Vertical() const override { return vertical; }
    float GetHorizontalAxisRaw() const override { return horizontal; }
    float GetVerticalAxisRaw() const override { return vertical; }

    Engine::Transform* MainCameraTransform() override { return nullptr; }
    IJoystick* Joystick() override { return this; }
};

// The human character that counts what the walker raises while a correction replays ticks (remote calls
// and effects; the button art of the phone's interface is neither).
class ReplayProbePlayer : public Player
{
public:
    static inline int raisedWhileResimulating = 0;
    void Call(WalkerCall call, const WalkerCallArgs& args) override
    {
        const bool buttonArt =
            call == WalkerCall::SetAttackButtonToSpecial || call == WalkerCall::SetAttackButtonToNormal ||
            call == WalkerCall::SetJumpButtonToSpecial || call == WalkerCall::SetJumpButtonToNormal;
        if (Corvid::Network::CorvidNetwork::IsResimulating() && !buttonArt)
            ++raisedWhileResimulating;
        Player::Call(call, args);
    }
};

// What the phone's comparisons of its results with the server's found.
struct ComparisonStats
{
    int64_t comparisons = 0;
    double errorSum = 0.0;
    float maxError = 0.0f;
    // The first comparison after each correction.
    int64_t afterCorrection = 0;
    double afterCorrectionSum = 0.0;
    float afterCorrectionMax = 0.0f;
    // The position error of each corrected tick before its correction.
    int64_t corrected = 0;
    double correctedSum = 0.0;
};

// The predicted-command controller that measures every comparison.
class MeasuringCommandController : public PlayerCommandController
{
public:
    static inline ComparisonStats stats;

    bool LocalAndRemoteResultEqual(const CommandType& command) override
    {
        const float error =
            Engine::Vector3::Distance(command.Result.RigidBodyResult.Position.Vector3,
                                      command.Correction.CorrectionTo.RigidBodyResult.Position.Vector3);
        ++stats.comparisons;
        stats.errorSum += error;
        stats.maxError = std::max(stats.maxError, error);
        if (correctedSinceCompare)
        {
            ++stats.afterCorrection;
            stats.afterCorrectionSum += error;
            stats.afterCorrectionMax = std::max(stats.afterCorrectionMax, error);
            correctedSinceCompare = false;
        }
        const bool equal = PlayerCommandController::LocalAndRemoteResultEqual(command);
        lastError = error;
        return equal;
    }
    void BeforeCorrection() override
    {
        PlayerCommandController::BeforeCorrection();
        ++stats.corrected;
        stats.correctedSum += lastError;
    }
    void AfterCorrection() override
    {
        PlayerCommandController::AfterCorrection();
        correctedSinceCompare = true;
    }

private:
    bool correctedSinceCompare = false;
    float lastError = 0.0f;
};

class PredictedCharacterRig
{
public:
    struct Options
    {
        // Physics steps (0.02 s) each phone's received tick messages are held back.
        int32_t clientDelaySteps = 5;
        // Share of a phone's tick messages lost, received and sent.
        float clientLoss = 0.0f;
        uint32_t seed = 7;
        // Ticks a phone may predict beyond the newest result of the server (none beyond twice this plus
        // two). A 100 ms link keeps about 15 ticks in flight (input and result batching, the server's
        // jitter buffer, the delay), more than the tick engine's default of 3 allows.
        int32_t aheadTicks = 8;
        // Predicted commands (the level flow's `predictionEnabled`); off, the phones write their
        // characters' state.
        bool commandsEnabled = true;
    };

    // One peer's tick engine; peers[0] is the battle server, then the two phones.
    struct PeerTick
    {
        Corvid::Network::Testing::NetworkPeer* peer = nullptr;
        std::unique_ptr<LinkTap> tap;
        // Held where the tick engine's parts keep referring to it.
        std::unique_ptr<Corvid::Network::TickEngineSettings> settings;
        std::unique_ptr<Corvid::Network::NetMsgSends> sends;
        std::unique_ptr<Corvid::Network::ConnectionTickManager> connections;
        std::unique_ptr<Corvid::Network::NetMaster> master;
        std::unique_ptr<Corvid::Network::NetMasterLate> late;
        std::unique_ptr<Corvid::Network::CommandScheduler> scheduler;
    };

    explicit PredictedCharacterRig(Options options) : options(options) {}
    ~PredictedCharacterRig() { Stop(); }
    PredictedCharacterRig(const PredictedCharacterRig&) = delete;
    PredictedCharacterRig& operator=(const PredictedCharacterRig&) = delete;

    // The room with the server and two phones, their tick engines and schedulers; false (with the
    // reason in `error`) when a step does not complete.
    bool Start()
    {
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::Testing::RegisterFacadeTestComponents();
        Wobbly::Testing::RegisterCharacterTestComponents();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        world = std::make_unique<Engine::PhysicsWorld>();
        Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
        floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
        auto characterTemplate = Engine::AssetStore::Main().LoadTemplate(
            FrameWork::ResourceLoader::Resolve(kHumanCharacterTemplate));
        if (!characterTemplate)
            return Fail("the character template does not load");
        harness = std::make_unique<Corvid::Network::Testing::NetworkPeerHarness>(
            Corvid::Network::Testing::FreeUdpPort());
        harness->SetTapping(false);
        harness->RegisterTemplate(kHumanCharacterTemplate, characterTemplate);
        harness->AllowClientTemplate(kHumanCharacterTemplate);
        Corvid::Network::Testing::NetworkPeer& server = harness->StartServer();
        server.state.runtimeType = RuntimeType::server;
        if (!harness->PumpUntil([&] { return server.InRoom(); }) || !harness->MarkServerPlayer())
            return Fail("the server did not make the room");
        for (const char* uid : {"1001", "1002"})
        {
            Corvid::Network::Testing::NetworkPeer& phone = harness->AddClient(uid);
            phone.state.runtimeType = RuntimeType::client;
            if (!harness->PumpUntil([&] { return phone.InRoom(); }))
                return Fail("a phone did not join");
        }
        if (!harness->PumpUntil(
                [&]
                {
                    for (auto& p : harness->peers)
                        if (p->Run(
                                [] {
                                    return Corvid::Network::CorvidNetwork::CurrentRoom()->PlayerCount();
                                }) != 3 ||
                            p->Run([] { return Corvid::Network::CorvidNetwork::ServerPlayerNr(); }) != 1)
                            return false;
                    return true;
                }))
            return Fail("the peers do not agree on the room");
        for (size_t i = 0; i < harness->peers.size(); ++i)
            AddTickEngine(*harness->peers[i], i == 0 ? 0 : options.clientDelaySteps,
                          i == 0 ? 0.0f : options.clientLoss, options.seed + static_cast<uint32_t>(i));
        return true;
    }

    void Stop()
    {
        if (!harness)
            return;
        Engine::Runtime& runtime = Engine::Runtime::Get();
        for (int id : callbacks)
            runtime.RemoveCallback(id);
        callbacks.clear();
        for (auto& p : harness->peers)
            p->state.TickNetwork().Detach();
        for (auto& t : ticks)
        {
            t.scheduler.reset();
            t.late.reset();
        }
        ticks.clear();
        harness.reset();
        Engine::Physics::SetAutoSimulation(true);
    }

    bool Fail(std::string why)
    {
        error = std::move(why);
        return false;
    }

    // Instantiates the character on a phone (the first by default); its view id (0 when it failed).
    int32_t SpawnOnPhone(Engine::Vector3 position, size_t peer = 1)
    {
        PeerTick& phone = ticks[peer];
        Corvid::Network::NetMaster::single = phone.master.get();
        return phone.peer->Run(
            [&]
            {
                Engine::SceneObject* o = Corvid::Network::CorvidNetwork::Instantiate(
                    kHumanCharacterTemplate, position, Engine::Quaternion::Identity());
                return o != nullptr ? Corvid::Network::CorvidNetworkView::Get(*o)->ViewID() : 0;
            });
    }

    Player* Copy(size_t peer, int32_t viewId)
    {
        Corvid::Network::CorvidNetworkView* view = ticks[peer].peer->View(viewId);
        return view != nullptr ? view->GetComponent<Player>() : nullptr;
    }

    // One engine frame of 0.02 s, then every peer's received messages (each under its own tick engine)
    // until every tick message sent so far has come in: the links add no delay of their own beyond
    // the taps' (the machine's load and the transport's flushing do not count as game time). A message
    // the transport dropped (unreliable sends under load) is written off after 2 s, so that later
    // frames do not wait for it again.
    void Frame()
    {
        Engine::Runtime::Get().Frame(0.02f);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (true)
        {
            Drain();
            int64_t expected = 0;
            int64_t arrived = 0;
            for (const PeerTick& t : ticks)
            {
                expected += t.tap->expected;
                arrived += t.tap->arrived;
            }
            if (arrived + writtenOff >= expected)
                break;
            if (std::chrono::steady_clock::now() > limit)
            {
                writtenOff = expected - arrived;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    bool FrameUntil(const std::function<bool()>& condition, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            Frame();
            if (condition())
                return true;
        }
        return false;
    }

    // The measuring parts under the template's names (before the character is instantiated).
    static void UseMeasuringComponents()
    {
        Engine::ComponentRegistry::Register<ReplayProbePlayer>("Player");
        Engine::ComponentRegistry::Register<MeasuringCommandController>("PlayerCommandController");
        ReplayProbePlayer::raisedWhileResimulating = 0;
        MeasuringCommandController::stats = {};
    }

    // Until every peer holds the started character with its avatar.
    bool WaitForCharacter(int32_t viewId, int maxFrames = 300)
    {
        return FrameUntil(
            [&]
            {
                for (size_t peer = 0; peer < ticks.size(); ++peer)
                {
                    Player* copy = Copy(peer, viewId);
                    if (copy == nullptr || !copy->Started() ||
                        copy->GetController()->GetRagdollMaster() == nullptr)
                        return false;
                }
                return true;
            },
            maxFrames);
    }

    struct WalkRecord
    {
        float serverHighest = 0.0f;
        float otherHighest = 0.0f;
        float farthestApart = 0.0f;
        int32_t frames = 0;
    };

    // 20 s of scripted play on the first phone: still, forward, diagonal, left, still, with a jump every
    // 1.5 s while moving; then 2 s still.
    WalkRecord WalkAndJump(int32_t viewId, ScriptedJoystick& joystick)
    {
        WalkRecord record;
        Player* onServer = Copy(0, viewId);
        Player* onOwner = Copy(1, viewId);
        Player* onOther = Copy(2, viewId);
        auto* input = onOwner->GetComponent<CharacterKeyboardInput>();
        for (int frame = 0; frame < 1100; ++frame)
        {
            joystick.horizontal =
                frame >= 400 && frame < 600 ? 0.7f : (frame >= 600 && frame < 800 ? -1.0f : 0.0f);
            joystick.vertical = frame >= 100 && frame < 600 ? (frame < 400 ? 1.0f : 0.7f) : 0.0f;
            if (frame >= 150 && frame < 800 && frame % 75 == 0)
                input->JumpStart();
            if (frame >= 150 && frame < 800 && frame % 75 == 10)
                input->JumpEnd();
            Frame();
            ++record.frames;
            record.serverHighest = std::max(record.serverHighest, onServer->GetTransform()->Position().y);
            record.otherHighest = std::max(record.otherHighest, onOther->GetTransform()->Position().y);
            if (frame > 50)
                record.farthestApart = std::max(
                    record.farthestApart, Engine::Vector3::Distance(onServer->GetTransform()->Position(),
                                                                    onOwner->GetTransform()->Position()));
        }
        joystick.horizontal = joystick.vertical = 0.0f;
        return record;
    }

    Corvid::Network::CommandScheduler& Scheduler(size_t peer) { return *ticks[peer].scheduler; }
    LinkTap& Tap(size_t peer) { return *ticks[peer].tap; }

    Options options;
    std::string error;
    std::unique_ptr<Engine::PhysicsWorld> world;
    std::unique_ptr<Corvid::Network::Testing::NetworkPeerHarness> harness;
    std::vector<PeerTick> ticks;
    // Tick messages sent but never received, given up on by `Frame`.
    int64_t writtenOff = 0;

private:
    void Drain()
    {
        for (PeerTick& t : ticks)
        {
            Corvid::Network::NetMaster::single = t.master.get();
            t.peer->Drain();
        }
    }

    void AddTickEngine(Corvid::Network::Testing::NetworkPeer& peer, int32_t delay, float loss, uint32_t seed)
    {
        ticks.emplace_back();
        PeerTick& t = ticks.back();
        t.peer = &peer;
        Corvid::Network::CorvidTickNetwork& network = peer.state.TickNetwork();
        t.tap = std::make_unique<LinkTap>(network, delay, loss, seed);
        t.settings = std::make_unique<Corvid::Network::TickEngineSettings>();
        if (options.aheadTicks > 0)
            t.settings->aheadTicks = options.aheadTicks;
        t.settings->CalculateBufferValues(0.02f);
        t.sends = std::make_unique<Corvid::Network::NetMsgSends>(*t.tap);
        t.connections = std::make_unique<Corvid::Network::ConnectionTickManager>(*t.settings, t.sends.get());
        t.master =
            std::make_unique<Corvid::Network::NetMaster>(*t.tap, *t.sends, *t.connections, *t.settings);
        t.late = std::make_unique<Corvid::Network::NetMasterLate>(*t.master);
        t.master->Attach();
        t.master->RegisterMessageHandlers(t.tap->engine);
        network.Attach(&t.tap->inbound, t.connections.get());
        t.scheduler = std::make_unique<Corvid::Network::CommandScheduler>(*t.master);
        t.scheduler->SetCommandEnabled(options.commandsEnabled);
        // The late handlers of this peer, its step run with every other peer's bodies frozen.
        Engine::Runtime& runtime = Engine::Runtime::Get();
        const size_t index = ticks.size() - 1;
        callbacks.push_back(runtime.AddPhysicsStepCallback(Corvid::Network::NetMasterLate::kExecutionOrder,
                                                           [this, index]
                                                           {
                                                               FreezeOthers(index);
                                                               ticks[index].late->OnPhysicsStepLate();
                                                               Thaw();
                                                           }));
        callbacks.push_back(runtime.AddFrameCallback(Corvid::Network::NetMasterLate::kExecutionOrder,
                                                     [this, index] { ticks[index].late->OnFrameLate(); }));
        callbacks.push_back(runtime.AddLateFrameCallback(Corvid::Network::NetMasterLate::kExecutionOrder,
                                                         [this, index]
                                                         { ticks[index].late->OnLateFrameLate(); }));
    }

    // Every body and collider of the characters a peer holds, with its ragdoll.
    void CollectPeer(size_t index, std::vector<Engine::Rigidbody*>& bodies,
                     std::vector<Engine::Collider*>& colliders)
    {
        Corvid::Network::Testing::NetworkPeer* peer = ticks[index].peer;
        for (Corvid::Network::CorvidNetworkView* view :
             peer->Run([] { return Corvid::Network::CorvidNetwork::CorvidViewCollection(); }))
        {
            Engine::SceneObject* root = view->GetSceneObject();
            std::vector<Engine::SceneObject*> parts{root};
            if (const Player* player = root->GetComponent<Player>())
                if (player->GetController() != nullptr &&
                    player->GetController()->GetRagdollMaster() != nullptr)
                    parts.push_back(player->GetController()->GetRagdollMaster()->GetSceneObject());
            for (Engine::SceneObject* part : parts)
            {
                for (Engine::Rigidbody* b : part->GetComponentsInChildren<Engine::Rigidbody>(true))
                    bodies.push_back(b);
                for (Engine::Collider* c : part->GetComponentsInChildren<Engine::Collider>(true))
                    colliders.push_back(c);
            }
        }
    }

    struct FrozenBody
    {
        Engine::Rigidbody* body;
        bool kinematic;
        Engine::Vector3 velocity;
        Engine::Vector3 angularVelocity;
    };

    void FreezeOthers(size_t index)
    {
        frozenBodies.clear();
        frozenColliders.clear();
        for (size_t other = 0; other < ticks.size(); ++other)
        {
            if (other == index)
                continue;
            bodies.clear();
            colliders.clear();
            CollectPeer(other, bodies, colliders);
            for (Engine::Rigidbody* b : bodies)
            {
                frozenBodies.push_back({b, b->IsKinematic(), b->Velocity(), b->AngularVelocity()});
                b->SetIsKinematic(true);
            }
            for (Engine::Collider* c : colliders)
            {
                frozenColliders.emplace_back(c, c->Enabled());
                c->SetEnabled(false);
            }
        }
    }

    void Thaw()
    {
        for (auto& [c, enabled] : frozenColliders)
            c->SetEnabled(enabled);
        for (const FrozenBody& f : frozenBodies)
        {
            f.body->SetIsKinematic(f.kinematic);
            if (!f.kinematic)
            {
                f.body->SetVelocity(f.velocity);
                f.body->SetAngularVelocity(f.angularVelocity);
            }
        }
    }

    std::vector<int> callbacks;
    std::vector<Engine::Rigidbody*> bodies;
    std::vector<Engine::Collider*> colliders;
    std::vector<FrozenBody> frozenBodies;
    std::vector<std::pair<Engine::Collider*, bool>> frozenColliders;
};

} // namespace Wobbly::Testing
