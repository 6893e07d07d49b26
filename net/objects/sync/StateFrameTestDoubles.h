#pragma once
// Test doubles for the state-frame pass: a network that records raised events, and a networked
// object with one packed component of three fields (a bool, an int and a float).
#include "engine/scene/Component.h"
#include "net/objects/sync/ITickNetwork.h"
#include "net/objects/sync/PackError.h"
#include "net/objects/sync/Packer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvid::Network::Testing
{

class Trio : public Engine::Component
{
public:
    bool flag = false;
    int32_t count = 0;
    float level = 0.0f;
};

} // namespace Corvid::Network::Testing

template <> struct Corvid::Network::PackTable<Corvid::Network::Testing::Trio>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&Testing::Trio::flag), SyncVar(&Testing::Trio::count), SyncVar(&Testing::Trio::level));
};

namespace Corvid::Network::Testing
{

struct RaisedEvent
{
    uint8_t code = 0;
    std::vector<uint8_t> content;
    ReceiveGroup receivers = ReceiveGroup::Others;
    std::vector<int32_t> targets;
    bool reliable = false;
};

class FakeNetwork : public ITickNetwork
{
public:
    bool inRoom = true;
    bool offline = false;
    bool hasPlayerList = true;
    int32_t players = 3;
    bool joined = true;
    int32_t local = 1;
    int32_t serverClient = 1;
    std::vector<RaisedEvent> events;
    std::map<int32_t, IStateFrameObject*> views;

    bool InRoom() const override { return inRoom; }
    bool OfflineMode() const override { return offline; }
    bool HasPlayerList() const override { return hasPlayerList; }
    int32_t PlayerCount() const override { return players; }
    bool IsJoined() const override { return joined; }
    int32_t LocalActorNumber() const override { return local; }
    int32_t ServerClientActorNumber() const override { return serverClient; }
    void RaiseEvent(uint8_t eventCode, std::span<const uint8_t> content, const RaiseEventOptions& options,
                    const Models::SendOptions& sendOptions) override
    {
        events.push_back({eventCode, std::vector<uint8_t>(content.begin(), content.end()), options.Receivers,
                          options.TargetActors, sendOptions.SendMode == SendMode::Reliable});
    }
    bool IsMessageQueueRunning() const override { return true; }
    bool DispatchQueuedTask() override { return false; }
    int32_t GetPing() const override { return 0; }
    IStateFrameObject* GetStateFrameObject(int32_t viewId) override
    {
        const auto found = views.find(viewId);
        return found == views.end() ? nullptr : found->second;
    }
};

class FakeFrameLog : public IIncomingFrameLog
{
public:
    int32_t arrival = 0;
    std::vector<std::pair<int32_t, int32_t>> logged;
    int32_t LogIncomingFrame(int32_t actorNumber, int32_t originFrameId) override
    {
        logged.emplace_back(actorNumber, originFrameId);
        return arrival;
    }
};

// A networked object with one packed Trio: capture into ring slot f, pack against slot f - 1, the
// mask ahead of the values.
class TrioObject : public IStateFrameObject
{
public:
    static constexpr int32_t F = 30;
    using Pack = Packer<Trio>;

    TrioObject(int32_t viewId, int32_t owner) : viewId(viewId), owner(owner), controller(owner)
    {
        for (auto& f : frames)
            f = std::make_unique<PackFrameOf<Trio>>();
    }

    Trio live;
    int32_t viewId;
    int32_t owner;
    int32_t controller;
    bool skipWhenEmpty = false;
    bool ignoreNonController = true;
    uint8_t group = 0;
    bool serverClientNetObject = false;
    bool serverNetObject = false;
    // Bits the reader leaves unread, to provoke a mismatch.
    int32_t readShortBy = 0;
    // Extra payload bits written after the packed component (to make records large).
    int32_t extraBits = 0;
    int32_t deserialized = 0;
    int32_t serverClientDeserialized = 0;
    int32_t lastSender = -1;
    std::unique_ptr<PackFrameOf<Trio>> frames[F];

    int32_t ViewID() const override { return viewId; }
    std::string_view ObjectName() const override { return "Trio"; }
    bool SkipWhenEmpty() const override { return skipWhenEmpty; }
    bool IgnoreNonControllerUpdates() const override { return ignoreNonController; }
    int32_t OwnerActorNr() const override { return owner; }
    int32_t ControllerActorNr() const override { return controller; }
    uint8_t Group() const override { return group; }
    bool ServerClientNetObject() const override { return serverClientNetObject; }
    bool ServerNetObject() const override { return serverNetObject; }

    SerializationFlags WritePayload(int32_t frameId, std::span<uint8_t> buffer, int32_t& bitposition,
                                    SerializationFlags writeFlags) override
    {
        auto& frame = *frames[frameId];
        const auto& prev = *frames[frameId == 0 ? F - 1 : frameId - 1];
        Pack::Capture(live, frame);
        const int32_t maskPosition = bitposition;
        bitposition += Pack::FieldCount;
        int32_t offset = 0;
        SerializationFlags flags =
            Pack::Pack(frame, prev, frame.mask, offset, buffer, bitposition, frameId, writeFlags);
        int32_t m = maskPosition;
        for (int32_t i = 0; i < Pack::FieldCount; ++i)
            Compression::ArraySerializeExt::WriteBool(buffer, frame.mask.Get(i), m);
        if (extraBits > 0)
        {
            for (int32_t left = extraBits; left > 0; left -= 64)
                Compression::ArraySerializeExt::Write(buffer, ~0ull, bitposition, left < 64 ? left : 64);
            flags |= SerializationFlags::HasContent;
        }
        return flags;
    }
    void OnDeserialize(int32_t sender, int32_t frameId, std::span<const uint8_t> buffer, int32_t& bitposition,
                       bool, int32_t) override
    {
        ++deserialized;
        lastSender = sender;
        auto& frame = *frames[frameId];
        for (int32_t i = 0; i < Pack::FieldCount; ++i)
            frame.mask.Set(i, Compression::ArraySerializeExt::ReadBool(buffer, bitposition));
        int32_t offset = 0;
        try
        {
            Pack::Unpack(frame, frame.mask, frame.isCompleteMask, offset, buffer, bitposition, frameId,
                         SerializationFlags::None);
        }
        catch (const PackError&)
        {
            // As a networked object does: a record it cannot read leaves the object as it was.
            return;
        }
        offset = 0;
        Pack::Apply(frame, live, frame.mask, offset);
        bitposition -= readShortBy;
    }
    SerializationFlags WriteServerClientPayload(std::span<uint8_t> buffer, int32_t& bitposition,
                                                SerializationFlags, int32_t frameId, int32_t& originFrameId,
                                                int32_t& originSubFrameId) override
    {
        Compression::ArraySerializeExt::Write(buffer, static_cast<uint64_t>(live.count), bitposition, 8);
        originFrameId = frameId;
        originSubFrameId = 2;
        return SerializationFlags::HasContent;
    }
    void OnDeserializeServerClient(int32_t sender, int32_t, int32_t, std::span<const uint8_t> buffer,
                                   int32_t& bitposition, bool) override
    {
        ++serverClientDeserialized;
        lastSender = sender;
        live.count = static_cast<int32_t>(Compression::ArraySerializeExt::Read(buffer, bitposition, 8));
    }
};

} // namespace Corvid::Network::Testing
