#pragma once
// The base of the gateway's two channels: request numbers shared by both, one outstanding request
// per route with a 10-s time-out, the heartbeat every 10 ticks, the watchdog every 60 and the kick
// push; and the frame codec (flag byte, gzip above 300 bytes, XOR with the 7-byte gateway key).
// Main thread only.
#include "backend/gateway/IChannelHost.h"
#include "backend/gateway/IGatewayTransport.h"
#include "backend/gateway/PendingManager.h"
#include "backend/gateway/TransportMsgDic.h"
#include "protocol/IMessage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Halberd::Packet
{
class LGCMessage;
}

namespace HalberdTransport
{

using Quillo::Google::Protobuf::IMessage;

class ChannelEntity
{
public:
    static constexpr uint32_t HEATBEAT_INTERVAL = 10;
    static constexpr uint32_t HEATBEATRESP_CHECK = 60;
    static constexpr int32_t PENDING_INTERVAL = 1;
    static constexpr int32_t SEND_TIME_OUT = 10;

    // --- codec ---
    // Off: frames are bare envelopes in both directions.
    static inline bool EnableCompressCfg = true;
    static constexpr size_t LengthToCompress = 300;
    static constexpr size_t MaxFrameBytes = 64512;
    static constexpr size_t KeyLength = 7;

    // The scrambling key shared with the gateway, a deployment setting: 7 printable ASCII
    // characters, from SetEncrptKey or else the environment variable CORVID_GATEWAY_KEY. Empty while
    // neither gave a valid one. Never logged.
    static const std::string& EncrptKey();
    // False, keeping the key, for anything but 7 printable ASCII characters.
    static bool SetEncrptKey(std::string_view key);
    static bool IsValidKey(std::string_view key);
    // Forgets the key (the environment is read again); tests only.
    static void ResetKeyForTests();

    // Appends the frame of the envelope to `stream`.
    static void CompressEncrypt(const IMessage& envelope, std::vector<uint8_t>& stream);

    enum class DecodeResult : int32_t
    {
        Ok = 0,
        Damaged,  // flagged as compressed, but not a valid gzip stream
        TooLarge, // a frame over 64,512 bytes, or a body that inflates beyond 1 MiB
    };
    // Finds the serialised envelope of a received frame: a view into `received` (unscrambled in
    // place) or, for a compressed body, into `inflated`. Never throws.
    static DecodeResult DecryptDeCompress(std::span<uint8_t> received, std::vector<uint8_t>& inflated,
                                          std::span<const uint8_t>& envelope);

    // --- channel ---
    ChannelEntity(IGatewayTransport& transport, IChannelHost& host);
    virtual ~ChannelEntity();
    ChannelEntity(const ChannelEntity&) = delete;
    ChannelEntity& operator=(const ChannelEntity&) = delete;

    virtual void OnConnected() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnClientError(const std::string& error) = 0;
    virtual void OnDataReceived(const Halberd::Packet::LGCMessage& envelope) = 0;
    virtual void Clear() = 0;
    // Null message: an empty payload. Null user data: none.
    virtual void SendPackage(const std::string& route, const IMessage* message,
                             const std::vector<uint8_t>* userData, bool oneWay) = 0;
    virtual void HandleHeartBeatResp(std::optional<std::span<const uint8_t>> payload);

    // Restarts the heartbeat watchdog's age; called when the channel becomes current.
    void Initialize();
    void TickPerSecond();
    // Builds, numbers, registers and sends one envelope; false when the route already waits for a
    // reply (nothing sent, the number used up).
    bool PacketC2SMsgAndSend(const std::string& route, const IMessage* message, bool oneWay);
    static uint32_t GenerateSeqId();
    void OnCmdTimeOut(const std::string& route);
    void HeartBeatToServer();
    void HeartBeatCheck();
    void HandleUserKicked(std::optional<std::span<const uint8_t>> payload);

    bool IsPending(const std::string& route) const { return _pendingMgr.IsPending(route); }
    size_t PendingCount() const { return _pendingMgr.Count(); }

    // Class-wide state, kept for the process.
    static uint32_t LastSeqId();
    static uint32_t TickCount();
    static int64_t LastHeartBeatRecv();
    // Back to the process-start values; tests only.
    static void ResetProcessStateForTests();

protected:
    // Replies must match their pending request; then the route's handler, if any, gets the payload.
    void Dispatch(const Halberd::Packet::LGCMessage& envelope);
    // A handler for the registry that calls `method` on this channel while it exists.
    template <class Self, class Method> RouteHandler Bind(Method method)
    {
        std::shared_ptr<ChannelEntity*> life = _life;
        return [life, method](std::optional<std::span<const uint8_t>> payload)
        {
            if (*life != nullptr)
                (static_cast<Self*>(*life)->*method)(payload);
        };
    }

    IGatewayTransport& _transport;
    IChannelHost& _host;
    PendingManager _pendingMgr;

private:
    std::shared_ptr<ChannelEntity*> _life;
};

} // namespace HalberdTransport
