#pragma once
// The tick engine's state-frame messages: the net-tick send of every controlled object (event 215),
// the server-client exchange (event 214) and the parse that routes each received record to its
// networked object.
//
// Message 215: frame id (frameCountBits), records, a packed view id 0. Record: packed view id, a
// has-content bit, then 16 bits of size (16 + payload bits) and the payload. Message 214 adds a
// 4-bit sub-frame id after the frame id.
#include "net/objects/sync/ITickNetwork.h"
#include "net/objects/sync/NetMsgCallbacks.h"
#include "net/objects/sync/NetMsgSends.h"

#include <cstdint>
#include <span>

namespace Corvid::Network
{

class NetMaster
{
public:
    static constexpr int32_t BITS_FOR_NETOBJ_SIZE = 16;
    static constexpr int32_t subFrameCountBits = 4;
    // The terminator: a packed view id of 0.
    static constexpr int32_t TerminatorBits = 3;

    NetMaster(ITickNetwork& network, NetMsgSends& sends, IIncomingFrameLog& frameLog,
              int32_t frameCount = 30);

    int32_t FrameCount() const { return frameCount; }
    int32_t FrameCountBits() const { return frameCountBits; }

    // Registers ReceiveMessage for 215 and ReceiveServerClientMessage for 214.
    void RegisterMessageHandlers(NetMsgCallbacks& callbacks);

    // The net-tick send of frame f: the records of the controlled objects in table order, then the
    // server-client pass over the server-client table.
    void SerializeAllAndSend(int32_t frameId, std::span<IStateFrameObject* const> controlled,
                             std::span<IStateFrameObject* const> serverClientObjects);
    // Writes one record per object. A record that does not fit the buffer (with room for the
    // terminator) is taken back whole and the object is skipped with an error.
    void SerializeNetObjDict(std::span<IStateFrameObject* const> objects, std::span<uint8_t> buffer,
                             int32_t& bitposition, SerializationFlags& messageFlags,
                             SerializationFlags writeFlags, int32_t frameId);

    void ReceiveMessage(int32_t sender, std::span<const uint8_t> content);
    void ReceiveServerClientMessage(int32_t sender, std::span<const uint8_t> content);

    // Set when an actor joined: the next send is whole and reliable.
    bool needToSendInitialForNewConn = false;
    // Objects skipped because their record did not fit; malformed messages dropped.
    int32_t SkippedRecords() const { return skippedRecords; }
    int32_t DroppedMessages() const { return droppedMessages; }

private:
    enum class PayloadKind
    {
        StateFrame,
        ServerClient,
    };
    // One record at the position; the result is the payload's flags (None when the record is empty
    // or was taken back).
    SerializationFlags WriteRecord(IStateFrameObject& obj, PayloadKind kind, std::span<uint8_t> buffer,
                                   int32_t& bitposition, int32_t frameId, SerializationFlags writeFlags);
    SerializationFlags SerializeGroupObject(IStateFrameObject& obj, int32_t frameId,
                                            SerializationFlags writeFlags);
    void ServerClientPass(int32_t frameId, std::span<IStateFrameObject* const> serverClientObjects);
    void LogSkipped(const IStateFrameObject& obj, int32_t bits);
    void LogDropped(const char* what, int32_t sender);
    static bool AcceptsFrom(const IStateFrameObject& obj, int32_t sender);

    ITickNetwork& network;
    NetMsgSends& sends;
    IIncomingFrameLog& frameLog;
    int32_t frameCount;
    int32_t frameCountBits;
    int32_t skippedRecords = 0;
    int32_t droppedMessages = 0;
    // Scratch for the payload pass that must not collide with the record being built.
    int32_t originFrameId = -1;
    int32_t originSubFrameId = -1;
};

} // namespace Corvid::Network
