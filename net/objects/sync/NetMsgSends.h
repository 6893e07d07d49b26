#pragma once
// Sends the tick engine's state messages as custom events 215 (to the room) and 214 (to one actor).
// The two message buffers, the raise options and the target list are allocated once.
#include "net/objects/sync/ITickNetwork.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Corvid::Network
{

class NetMsgSends
{
public:
    static constexpr uint8_t DEF_MSG_ID = 215;
    static constexpr uint8_t SERVER_CLIENT_MSG_ID = 214;
    static constexpr int32_t BufferBytes = 16384;

    explicit NetMsgSends(ITickNetwork& network);

    // The state-frame message and the messages of single objects.
    std::span<uint8_t> ReusableBuffer() { return reusableBuffer; }
    std::span<uint8_t> ReusableNetObjBuffer() { return reusableNetObjBuffer; }

    // True when the room client is joined.
    bool ReadyToSend() const { return network.IsJoined(); }
    // Sends the first (bitLength + 7) / 8 bytes of buffer; targetActor < 0 means the room. False when
    // the send was dropped (no room, offline, no player list, alone without sendWhenSolo).
    bool Send(std::span<const uint8_t> buffer, int32_t bitLength, SerializationFlags flags, bool flush,
              int32_t targetActor = -1);
    // The server-client message to every other actor of the room (the results of server-driven objects).
    bool SendServerClientToRoom(std::span<const uint8_t> buffer, int32_t bitLength, SerializationFlags flags);

    // An actor joined: the next send goes out reliably.
    void AddNewPlayer(int32_t actorNumber);

    bool unreliableCapable = true;
    bool sendWhenSolo = false;

private:
    ITickNetwork& network;
    std::vector<uint8_t> reusableBuffer;
    std::vector<uint8_t> reusableNetObjBuffer;
    std::vector<int32_t> newPlayers;
    // Indexed by receiver group: Others 0, All 1, MasterClient 2.
    std::array<RaiseEventOptions, 3> opts;
    RaiseEventOptions targetOpts;
    bool warnOnce = false;
};

} // namespace Corvid::Network
