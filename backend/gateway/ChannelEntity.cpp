/*
 * Carries requests from serialisation to the transport and routes replies back to handlers.
 * PacketC2SMsgAndSend wraps a message, registers its number under the route and sends the encoded
 * frame; Dispatch matches a numbered reply against that entry before calling the handler
 * registered for the route. TickPerSecond drives the rest: time-outs, then heartbeats, then the
 * watchdog. Sequence number, tick count and last heartbeat time sit in one process-wide state, so
 * Initialize has to renew the heartbeat time before a newly current channel is ticked.
 */
#include "backend/gateway/ChannelEntity.h"

#include "backend/gateway/CmdDefine.h"
#include "backend/gateway/Utils.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/packet.msg.h"

#include <cstdlib>
#include <exception>

namespace HalberdTransport
{
namespace
{
struct ProcessState
{
    uint32_t seqId = 0;
    uint32_t tickCount = 0;
    int64_t lastHeartBeatRecv = Engine::Time::UnixTimeMs();
};

ProcessState& State()
{
    static ProcessState state;
    return state;
}

struct KeySetting
{
    std::string key;
    // Set by the first lookup or by SetEncrptKey. It keeps a missing or rejected environment value
    // from being read again on each call.
    bool looked = false;
};

KeySetting& Key()
{
    static KeySetting setting;
    return setting;
}

constexpr uint8_t FlagCompressed = 1;
constexpr uint8_t FlagScrambled = 2;
} // namespace

bool ChannelEntity::IsValidKey(std::string_view key)
{
    if (key.size() != KeyLength)
        return false;
    // Space (0x20) and DEL (0x7F) fall just outside the range. Bytes from 0x80 up fail too,
    // whether char is signed (negative, so below 0x21) or unsigned (above 0x7E).
    for (const char c : key)
        if (c < 0x21 || c > 0x7E)
            return false;
    return true;
}

const std::string& ChannelEntity::EncrptKey()
{
    KeySetting& setting = Key();
    if (setting.key.empty() && !setting.looked)
    {
        setting.looked = true;
        const char* fromEnvironment = std::getenv("CORVID_GATEWAY_KEY");
        if (fromEnvironment != nullptr && IsValidKey(fromEnvironment))
            setting.key = fromEnvironment;
    }
    return setting.key;
}

bool ChannelEntity::SetEncrptKey(std::string_view key)
{
    if (!IsValidKey(key))
        return false;
    Key().key.assign(key);
    Key().looked = true;
    return true;
}

void ChannelEntity::ResetKeyForTests()
{
    Key() = KeySetting{};
}

void ChannelEntity::CompressEncrypt(const IMessage& envelope, std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> body = envelope.ToByteArray();
    if (!EnableCompressCfg)
    {
        stream.insert(stream.end(), body.begin(), body.end());
        return;
    }
    uint8_t flag = FlagScrambled;
    // The test is strict: a 300-byte body stays uncompressed with flag 2, one of 301 bytes is
    // compressed and gets flag 3.
    if (body.size() > LengthToCompress)
    {
        body = Utils::GzipCompress(body);
        flag |= FlagCompressed;
    }
    // Scrambling comes last because DecryptDeCompress unscrambles before it inflates.
    Utils::EncryptSelf(body, EncrptKey());
    stream.push_back(flag);
    stream.insert(stream.end(), body.begin(), body.end());
}

ChannelEntity::DecodeResult ChannelEntity::DecryptDeCompress(std::span<uint8_t> received,
                                                             std::vector<uint8_t>& inflated,
                                                             std::span<const uint8_t>& envelope)
{
    // Cleared first so that a result other than Ok leaves the caller an empty view, not one from
    // an earlier frame.
    envelope = {};
    if (received.size() > MaxFrameBytes)
        return DecodeResult::TooLarge;
    if (!EnableCompressCfg)
    {
        envelope = received;
        return DecodeResult::Ok;
    }
    if (received.empty())
        return DecodeResult::Ok; // no flag byte: an empty envelope
    const uint8_t flag = received[0];
    std::span<uint8_t> body = received.subspan(1);
    if ((flag & FlagScrambled) != 0)
        Utils::EncryptSelf(body, EncrptKey());
    if ((flag & FlagCompressed) == 0)
    {
        envelope = body;
        return DecodeResult::Ok;
    }
    switch (Utils::GzipDeCompress(body, inflated))
    {
    case Utils::InflateResult::Ok:
        envelope = inflated;
        return DecodeResult::Ok;
    case Utils::InflateResult::TooLarge:
        return DecodeResult::TooLarge;
    case Utils::InflateResult::Damaged:
        break;
    }
    return DecodeResult::Damaged;
}

ChannelEntity::ChannelEntity(IGatewayTransport& transport, IChannelHost& host)
    : _transport(transport), _host(host), _life(std::make_shared<ChannelEntity*>(this))
{
    (void)State();
    TransportMsgDic::Register(CmdDefine::HEART_BEAT,
                              Bind<ChannelEntity>(&ChannelEntity::HandleHeartBeatResp));
    TransportMsgDic::Register(CmdDefine::User_Kicked, Bind<ChannelEntity>(&ChannelEntity::HandleUserKicked));
}

// Registered handlers share the _life cell, so clearing it turns those still in the registry into
// no-ops instead of calls on a destroyed channel.
ChannelEntity::~ChannelEntity()
{
    *_life = nullptr;
}

uint32_t ChannelEntity::LastSeqId()
{
    return State().seqId;
}
uint32_t ChannelEntity::TickCount()
{
    return State().tickCount;
}
int64_t ChannelEntity::LastHeartBeatRecv()
{
    return State().lastHeartBeatRecv;
}
void ChannelEntity::ResetProcessStateForTests()
{
    State() = ProcessState{};
}

void ChannelEntity::Initialize()
{
    State().lastHeartBeatRecv = Engine::Time::UnixTimeMs();
}

uint32_t ChannelEntity::GenerateSeqId()
{
    // Incrementing first makes the first number 1, because 0 stands for one-way envelopes and
    // pushes.
    return ++State().seqId;
}

bool ChannelEntity::PacketC2SMsgAndSend(const std::string& route, const IMessage* message, bool oneWay)
{
    using FrameworkHotfix::MsgHelper;
    auto envelope = MsgHelper::Acquire<Halberd::Packet::CGLMessage>();
    if (message != nullptr)
    {
        const std::vector<uint8_t> payload = message->ToByteArray();
        envelope->SetPayload(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
    }
    envelope->SetCmdId(route);
    if (!oneWay)
    {
        const uint32_t seqId = GenerateSeqId();
        envelope->SetSeqId(seqId);
        // Registered before the send, so the entry already exists when a reply arrives.
        if (!_pendingMgr.PutPendingMsg(route, seqId))
        {
            MsgHelper::Release(std::move(envelope));
            return false;
        }
    }
    std::vector<uint8_t> frame;
    CompressEncrypt(*envelope, frame);
    MsgHelper::Release(std::move(envelope));
    _transport.Send(0, frame);
    return true;
}

void ChannelEntity::Dispatch(const Halberd::Packet::LGCMessage& envelope)
{
    // Number 0 marks a push and skips the match. A numbered envelope without a matching entry,
    // such as a late or repeated reply, is dropped before a handler sees it.
    if (envelope.SeqId() != 0 && !_pendingMgr.TryMatchResponse(envelope.CmdId(), envelope.SeqId()))
        return;
    const RouteHandler* handler = TransportMsgDic::TryGetType(envelope.CmdId());
    if (handler == nullptr)
        return;
    const std::string& payload = envelope.Payload();
    (*handler)(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
}

void ChannelEntity::TickPerSecond()
{
    // The sweep runs before the heartbeat: one sent at second 0 expires at second 10, which frees
    // its route for the request due on tick 10. In the other order that request would be refused.
    _pendingMgr.TidyExpirePacket(SEND_TIME_OUT, [this](const std::string& route) { OnCmdTimeOut(route); });
    ProcessState& state = State();
    if (state.tickCount % HEATBEAT_INTERVAL == 0)
        HeartBeatToServer();
    if (state.tickCount % HEATBEATRESP_CHECK == 0)
        HeartBeatCheck();
    ++state.tickCount;
}

void ChannelEntity::OnCmdTimeOut(const std::string& route)
{
    if (const RouteHandler* handler = TransportMsgDic::TryGetType(route))
    {
        // A failing handler must not stop the sweep, the heartbeat or the error report.
        try
        {
            (*handler)(std::nullopt);
        }
        catch (const std::exception& e)
        {
            Engine::Log::Exception(std::string("TransportManager: the time-out handler of a route failed: ") +
                                   e.what());
        }
        catch (...)
        {
            Engine::Log::Exception("TransportManager: the time-out handler of a route failed");
        }
    }
    // Raised for an expired route with or without a handler.
    _host.InvokeNetError(ErrDefine::Err_TimeOut);
}

void ChannelEntity::HeartBeatToServer()
{
    if (_transport.IsConnected())
        PacketC2SMsgAndSend(CmdDefine::HEART_BEAT, nullptr, false);
}

void ChannelEntity::HandleHeartBeatResp(std::optional<std::span<const uint8_t>> payload)
{
    // A time-out calls this with nullopt and must not count as a sign of life.
    if (payload)
        State().lastHeartBeatRecv = Engine::Time::UnixTimeMs();
}

void ChannelEntity::HeartBeatCheck()
{
    // Strictly more than 60,000 ms is needed. With one tick a second and no answer since tick 0,
    // tick 60 sees exactly 60,000 and passes; tick 120 disconnects.
    if (Engine::Time::UnixTimeMs() - State().lastHeartBeatRecv >
        static_cast<int64_t>(HEATBEATRESP_CHECK) * 1000)
        _transport.Disconnect();
}

void ChannelEntity::HandleUserKicked(std::optional<std::span<const uint8_t>> payload)
{
    (void)payload;
    _transport.Disconnect();
    _host.RaiseKicked();
}

} // namespace HalberdTransport
