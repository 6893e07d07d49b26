#pragma once
// The tick engine of one peer: the early physics-step and frame handlers with the frame counters
// (sub-frames 0 .. sendEveryXTick - 1 make one frame, frame ids wrap at the frame count), the
// end-of-sub-frame work, and the state-frame messages: the net-tick send of every controlled object
// (event 215), the server-client exchange (event 214) and the parse that routes each received record
// to its networked object.
//
// Message 215: frame id (frameCountBits), records, a packed view id 0. Record: packed view id, a
// has-content bit, then 16 bits of size (16 + payload bits) and the payload. Message 214 adds a
// 4-bit sub-frame id after the frame id.
#include "net/objects/sync/DoubleTime.h"
#include "net/objects/sync/ITickNetwork.h"
#include "net/objects/sync/NetMasterCallbacks.h"
#include "net/objects/sync/NetMsgCallbacks.h"
#include "net/objects/sync/NetMsgSends.h"
#include "net/objects/sync/NetObjectTables.h"
#include "net/objects/sync/TickEngineSettings.h"

#include <cstdint>
#include <span>

namespace Corvid::Network
{

class ConnectionTickManager;

class NetMaster
{
public:
    // Ahead of every other physics-step handler, the network driver's included.
    static constexpr int kExecutionOrder = -32500;
    static constexpr int32_t subFrameCountBits = 4;
    // The terminator: a packed view id of 0.
    static constexpr int32_t TerminatorBits = 3;

    // The message pass alone (no tick loop), against any frame log.
    NetMaster(ITickNetwork& network, NetMsgSends& sends, IIncomingFrameLog& frameLog,
              int32_t frameCount = 30);
    // The whole tick engine of a peer; settings must have run CalculateBufferValues. Becomes single.
    NetMaster(ITickNetwork& network, NetMsgSends& sends, ConnectionTickManager& connections,
              const TickEngineSettings& settings);
    ~NetMaster();
    NetMaster(const NetMaster&) = delete;
    NetMaster& operator=(const NetMaster&) = delete;

    // The live instance (the last one made), or null.
    static NetMaster* single;

    // Registers the early handlers with the engine loop (physics step, frame, late frame); Detach
    // removes them. The destructor detaches.
    void Attach();
    void Detach();

    // --- the early handlers ---
    void OnPhysicsStepEarly();
    void OnFrameEarly();
    void OnLateFrameEarly();
    void OnApplicationQuit();
    // The end of a sub-frame; runs at the start of the next physics step or rendered frame.
    void PostSimulate();
    void IncrementFrameId();
    // The engine is on and some networked object is active.
    bool Active() const;

    int32_t CurrentFrameId() const { return _currFrameId; }
    int32_t CurrentSubFrameId() const { return _currSubFrameId; }
    int32_t PreviousFrameId() const { return _prevFrameId; }
    int32_t PreviousSubFrameId() const { return _prevSubFrameId; }
    float NormTimeSinceFixed() const { return normTimeSinceFixed; }
    float RTT() const { return rtt; }
    float LastSentTickTime() const { return lastSentTickTime; }
    bool SimulationHasRun() const { return simulationHasRun; }
    bool IsShuttingDown() const { return isShuttingDown; }

    const TickEngineSettings& Settings() const { return settings; }
    ITickNetwork& Network() { return network; }
    NetMsgSends& Sends() { return sends; }
    // Null for the message-pass-only form.
    ConnectionTickManager* Connections() { return connections; }
    NetMasterCallbacks& Callbacks() { return callbacks; }
    NetObjectTables& Tables() { return tables; }
    const DoubleTime& Time() const { return doubleTime; }

    // The command scheduler on the tick engine's object (a later part of the system); may be null.
    void SetCommandScheduler(ICommandScheduler* scheduler) { commandScheduler = scheduler; }
    ICommandScheduler* CommandScheduler() const { return commandScheduler; }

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
    // `previousViewId` is the id of the message's last record (0 for none) and becomes this one's when
    // the record stays.
    SerializationFlags WriteRecord(IStateFrameObject& obj, PayloadKind kind, std::span<uint8_t> buffer,
                                   int32_t& bitposition, int32_t frameId, SerializationFlags writeFlags,
                                   int32_t& previousViewId);
    SerializationFlags SerializeGroupObject(IStateFrameObject& obj, int32_t frameId,
                                            SerializationFlags writeFlags);
    void ServerClientPass(int32_t frameId, std::span<IStateFrameObject* const> serverClientObjects);
    void LogSkipped(const IStateFrameObject& obj, int32_t bits);
    void LogDropped(const char* what, int32_t sender);
    // Walks the object records from `bitposition` to the terminator, calling
    // `record(viewId, bitposition)` for each record that has data and moving past it afterwards; a
    // cut body is dropped and logged with `unterminated` or `pastEnd`.
    template <class Record>
    void ReadRecords(int32_t sender, std::span<const uint8_t> content, int32_t bitposition,
                     const char* unterminated, const char* pastEnd, Record&& record);
    bool AcceptsFrom(const IStateFrameObject& obj, int32_t sender) const;

    void LogMissingSchedulerOnce();

    TickEngineSettings ownSettings;
    const TickEngineSettings& settings;
    ITickNetwork& network;
    NetMsgSends& sends;
    IIncomingFrameLog& frameLog;
    ConnectionTickManager* connections = nullptr;
    NetMasterCallbacks callbacks;
    NetObjectTables tables;
    DoubleTime doubleTime;
    ICommandScheduler* commandScheduler = nullptr;
    int32_t frameCount;
    int32_t frameCountBits;
    int32_t _currFrameId = 0;
    int32_t _currSubFrameId = 0;
    int32_t _prevFrameId = 0;
    int32_t _prevSubFrameId = 0;
    float lastSentTickTime = 0;
    float normTimeSinceFixed = 0;
    float rtt = 0;
    bool simulationHasRun = false;
    // Engine frames since the last net tick; past kFramesHoldingSends the link stops holding sends.
    int32_t framesSinceNetTick = 0;
    static constexpr int32_t kFramesHoldingSends = 8;
    bool isShuttingDown = false;
    bool schedulerChecked = false;
    int physicsStepCallback = 0;
    int frameCallback = 0;
    int lateFrameCallback = 0;
    int32_t skippedRecords = 0;
    int32_t droppedMessages = 0;
    // Scratch for the payload pass that must not collide with the record being built.
    int32_t originFrameId = -1;
    int32_t originSubFrameId = -1;
};

} // namespace Corvid::Network
