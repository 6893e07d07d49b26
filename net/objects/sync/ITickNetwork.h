#pragma once
// What the tick engine needs of the network facade: room state, the players, raising custom events
// and finding the networked object of a view. The facade implements it; tests use a double.
#include "net/objects/sync/IStateFrameObject.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/SendOptions.h"

#include <cstdint>
#include <span>

namespace Corvid::Network
{

class ITickNetwork
{
public:
    virtual ~ITickNetwork() = default;

    // A current room.
    virtual bool InRoom() const = 0;
    virtual bool OfflineMode() const = 0;
    virtual bool HasPlayerList() const = 0;
    virtual int32_t PlayerCount() const = 0;
    // The room client's state is Joined.
    virtual bool IsJoined() const = 0;
    virtual int32_t LocalActorNumber() const = 0;
    // The participant that runs the authoritative simulation (the master client); -1 when none.
    virtual int32_t ServerClientActorNumber() const = 0;
    bool IsServerClient() const
    {
        return ServerClientActorNumber() >= 0 && LocalActorNumber() == ServerClientActorNumber();
    }

    // Raises a custom event whose content is the given bytes (copied before the call returns).
    virtual void RaiseEvent(uint8_t eventCode, std::span<const uint8_t> content,
                            const RaiseEventOptions& options, const Models::SendOptions& sendOptions) = 0;

    // The facade's message queue runs (it is paused during level loads).
    virtual bool IsMessageQueueRunning() const = 0;
    // Runs one task handed over from the network threads; true when one ran.
    virtual bool DispatchQueuedTask() = 0;
    // Round-trip time in milliseconds.
    virtual int32_t GetPing() const = 0;

    // The net tick's messages are all raised: they may leave together (links that send at once
    // ignore it).
    virtual void SendOutgoingCommands() {}
    // No net tick comes for now: sends leave at once again.
    virtual void StopHoldingSends() {}

    // The networked object of a view, or null (no such view, or a view without one).
    virtual IStateFrameObject* GetStateFrameObject(int32_t viewId) = 0;
};

// Records a received frame against the sender's jitter buffer and says how it stands against the
// current frame (a FrameArrival value).
class IIncomingFrameLog
{
public:
    virtual ~IIncomingFrameLog() = default;
    virtual int32_t LogIncomingFrame(int32_t actorNumber, int32_t originFrameId) = 0;
};

} // namespace Corvid::Network
