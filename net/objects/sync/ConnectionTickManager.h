#pragma once
// The per-connection frame mapping and jitter buffers: every received frame is logged against its
// sender's buffer, and at each new frame the buffer decides how many sender frames the remotely
// controlled objects consume (advanceCount).
#include "net/objects/sync/ConnectionTickOffsets.h"
#include "net/objects/sync/ITickNetwork.h"
#include "net/objects/sync/TickEngineSettings.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Corvid::Network
{

class NetMsgSends;

class ConnectionTickManager : public IIncomingFrameLog
{
public:
    // sends may be null; when set, new actors are added to its set of new players.
    explicit ConnectionTickManager(const TickEngineSettings& settings, NetMsgSends* sends = nullptr);

    // A FrameArrival value.
    int32_t LogIncomingFrame(int32_t actorNumber, int32_t originFrameId) override;
    ConnectionTickOffsets& LogIncomingFrame(int32_t actorNumber, int32_t originFrameId, int32_t& arrival);

    // Room callbacks: an actor entered (ignored for the local player) or left.
    void OnPlayerEnteredRoom(int32_t actorNumber, bool isLocal);
    void OnPlayerLeftRoom(int32_t actorNumber);

    // Around the consumption of a new frame by the uncontrolled objects.
    void PreSnapshot(int32_t currentFrameId);
    void PostSnapshot(int32_t currentFrameId);

    // The established offsets of the actor, or null.
    const ConnectionTickOffsets* GetOffsets(int32_t actorNumber) const;
    ConnectionTickOffsets* GetOffsets(int32_t actorNumber);
    // The frame the next received frames are measured against.
    int32_t CurrentFrameId() const { return currentFrameId; }

    std::vector<int32_t> connections;
    bool needToSendInitialForNewConn = false;

private:
    void RegisterNewConnection(int32_t actorNumber);
    void SnapshotAdvance(ConnectionTickOffsets& offsets, int32_t originFrameId) const;

    const TickEngineSettings& settings;
    NetMsgSends* sends;
    // An empty entry (null) waits for the actor's next frame to rebuild the mapping.
    std::unordered_map<int32_t, std::unique_ptr<ConnectionTickOffsets>> perConnOffsets;
    int32_t currentFrameId = 0;
};

} // namespace Corvid::Network
