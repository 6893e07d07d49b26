#pragma once
// Test doubles for the tick loop: a network view component, one peer's tick engine wired to a fake
// network, and the records the tests read.
#include "engine/scene/SceneObject.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/ITickView.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetMasterLate.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/StateFrameTestDoubles.h"

#include <memory>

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

} // namespace Corvid::Network::Testing
