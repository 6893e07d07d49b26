#pragma once
// Test doubles for the tick loop: a network view component, one peer's tick engine wired to a fake
// network, and the records the tests read.
#include "engine/scene/SceneObject.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/ITickNetwork.h"
#include "net/objects/sync/ITickView.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetMasterLate.h"
#include "net/objects/sync/NetMsgCallbacks.h"
#include "net/objects/sync/NetMsgSends.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/StateFrameTestDoubles.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Corvid::Network::Testing
{

class FakeView : public Engine::Component, public ITickView
{
public:
    FakeView(int32_t viewId, int32_t owner, bool mine)
        : viewId(viewId), owner(owner), controller(owner), mine(mine)
    {
    }
    int32_t viewId;
    int32_t owner;
    int32_t controller;
    bool mine;
    uint8_t group = 0;
    bool enabled = true;

    int32_t ViewID() const override { return viewId; }
    bool IsMine() const override { return mine; }
    int32_t OwnerActorNr() const override { return owner; }
    int32_t ControllerActorNr() const override { return controller; }
    uint8_t Group() const override { return group; }
    bool ViewEnabled() const override { return enabled; }
};

// Writes a counter of 8 bits into every state frame and reads it back; readShortBy provokes a
// reader mismatch.
class Beacon : public Engine::Component, public IOnNetSerialize
{
public:
    int32_t value = 0;
    int32_t received = -1;
    int32_t readShortBy = 0;
    int32_t reads = 0;
    SerializationFlags OnNetSerialize(int32_t, std::span<uint8_t> buffer, int32_t& bitposition,
                                      SerializationFlags) override
    {
        Compression::ArraySerializeExt::Write(buffer, static_cast<uint64_t>(value & 0xFF), bitposition, 8);
        return SerializationFlags::HasContent;
    }
    void OnNetDeserialize(int32_t, std::span<const uint8_t> buffer, int32_t& bitposition, int32_t) override
    {
        ++reads;
        received = static_cast<int32_t>(Compression::ArraySerializeExt::Read(buffer, bitposition, 8));
        bitposition -= readShortBy;
    }
    bool SkipWhenEmpty() const override { return false; }
};

// One peer's tick engine: settings, sends, jitter buffers, the early and late handlers.
struct TickPeer
{
    explicit TickPeer(ITickNetwork& network, TickEngineSettings s = {}) : settings(s)
    {
        settings.CalculateBufferValues(0.02f);
        sends = std::make_unique<NetMsgSends>(network);
        connections = std::make_unique<ConnectionTickManager>(settings, sends.get());
        master = std::make_unique<NetMaster>(network, *sends, *connections, settings);
        late = std::make_unique<NetMasterLate>(*master);
        master->Attach();
        late->Attach();
    }
    // A scene object with a view and a networked object, built inactive so that the networked
    // object collects every component added by `build` when it is activated.
    template <class Build>
    NetObject* MakeObject(const char* name, int32_t viewId, int32_t owner, bool mine, Build&& build)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->SetActive(false);
        view = object->AddComponent<FakeView>(viewId, owner, mine);
        build(*object);
        NetObject* netObject = object->AddComponent<NetObject>(master.get());
        object->SetActive(true);
        return netObject;
    }

    TickEngineSettings settings;
    std::unique_ptr<NetMsgSends> sends;
    std::unique_ptr<ConnectionTickManager> connections;
    std::unique_ptr<NetMaster> master;
    std::unique_ptr<NetMasterLate> late;
    FakeView* view = nullptr;
};

// Between a peer's facade and its tick engine: counts the deliveries each send asks for and the
// messages that arrived, and hands each arrival to `Arrived` (by default straight to the engine).
// Attach the facade with `inbound`, register the engine's handlers on `engine`.
class TickTap : public ITickNetwork
{
public:
    // `reliable`: every frame travels reliably, whatever the engine asks.
    TickTap(ITickNetwork& inner, bool reliable) : inner(inner), reliable(reliable)
    {
        inbound.RegisterCallback(NetMsgSends::DEF_MSG_ID, {this, &Receive<NetMsgSends::DEF_MSG_ID>});
        inbound.RegisterCallback(NetMsgSends::SERVER_CLIENT_MSG_ID,
                                 {this, &Receive<NetMsgSends::SERVER_CLIENT_MSG_ID>});
    }

    ITickNetwork& inner;
    const bool reliable;
    NetMsgCallbacks inbound;   // what the facade feeds
    NetMsgCallbacks engine;    // what the tick engine reads
    std::int64_t expected = 0; // deliveries this peer's sends ask for
    std::int64_t arrived = 0;

    bool InRoom() const override { return inner.InRoom(); }
    bool OfflineMode() const override { return inner.OfflineMode(); }
    bool HasPlayerList() const override { return inner.HasPlayerList(); }
    std::int32_t PlayerCount() const override { return inner.PlayerCount(); }
    bool IsJoined() const override { return inner.IsJoined(); }
    std::int32_t LocalActorNumber() const override { return inner.LocalActorNumber(); }
    std::int32_t ServerClientActorNumber() const override { return inner.ServerClientActorNumber(); }
    void RaiseEvent(std::uint8_t eventCode, std::span<const std::uint8_t> content,
                    const RaiseEventOptions& options, const Models::SendOptions& sendOptions) override
    {
        const std::int32_t others = PlayerCount() - 1;
        if (!options.TargetActors.empty() && options.TargetActors[0] > 0)
            expected += static_cast<std::int64_t>(options.TargetActors.size());
        else if (options.Receivers == ReceiveGroup::All)
            expected += others + 1;
        else if (options.Receivers == ReceiveGroup::MasterClient)
            expected += IsServerClient() ? 0 : 1;
        else
            expected += others;
        inner.RaiseEvent(eventCode, content, options,
                         reliable ? Models::SendOptions::SendReliable : sendOptions);
    }
    bool IsMessageQueueRunning() const override { return inner.IsMessageQueueRunning(); }
    bool DispatchQueuedTask() override { return inner.DispatchQueuedTask(); }
    std::int32_t GetPing() const override { return inner.GetPing(); }
    IStateFrameObject* GetStateFrameObject(std::int32_t viewId) override
    {
        return inner.GetStateFrameObject(viewId);
    }

protected:
    virtual void Arrived(std::uint8_t code, std::int32_t sender, std::span<const std::uint8_t> content)
    {
        engine.OnCustomEvent(code, sender, content);
    }

private:
    template <std::uint8_t Code>
    static void Receive(void* target, const void*, std::int32_t sender, std::span<const std::uint8_t> content)
    {
        auto& self = *static_cast<TickTap*>(target);
        ++self.arrived;
        self.Arrived(Code, sender, content);
    }
};

// Over the real room stack: every frame reliably, and the test lands every frame in flight before its
// next step. A loaded link drops unreliable frames and carries the rest over a number of steps that
// depends on the machine; in lockstep the outcome depends on steps.
class LockstepTickLink final : public TickTap
{
public:
    explicit LockstepTickLink(ITickNetwork& inner) : TickTap(inner, true) {}

    // Runs `drain` (every peer's received messages) until each link got what the sends so far asked
    // for; false when that did not happen within a generous limit, a safety net only.
    template <class Drain>
    static bool LandInFlight(const std::vector<std::unique_ptr<LockstepTickLink>>& links, Drain&& drain)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (true)
        {
            drain();
            std::int64_t due = 0;
            std::int64_t got = 0;
            for (const auto& link : links)
            {
                due += link->expected;
                got += link->arrived;
            }
            if (got >= due)
                return true;
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::yield();
        }
    }
};

} // namespace Corvid::Network::Testing
