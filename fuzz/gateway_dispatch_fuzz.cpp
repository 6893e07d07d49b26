// The phone's gateway client past the frame decoder: frames into the transport manager, through the
// current channel's route filter into the dispatch that matches replies to pending requests and runs
// the route handlers (heartbeat, kick, re-login and handlers registered for other routes). The input is
// a sequence of steps, each picked by one byte:
//  0  an envelope built from the input (a known or any route, no number, the last number sent or any,
//     a payload), framed as the gateway frames it;
//  1  a raw frame;
//  2  a request on a route, which then waits for its reply;
//  3  a switch to the other channel;
//  4  seconds of the channel's clock (time-outs, heartbeats);
//  5  the connection event.
// One manager lives for the process; each input starts from the anonymous channel with nothing pending.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "backend/gateway/ChannelEntity.h"
#include "backend/gateway/CmdDefine.h"
#include "backend/gateway/TransportManager.h"
#include "backend/gateway/TransportMsgDic.h"
#include "engine/loop/Runtime.h"
#include "engine/services/Log.h"
#include "fuzz/FuzzInput.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/account.msg.h"
#include "protocol/proto/packet.msg.h"

using namespace HalberdTransport;
using FrameworkHotfix::MsgHelper;
using FuzzSupport::Input;

namespace
{

const char* const kRoutes[] = {
    CmdDefine::HEART_BEAT, CmdDefine::User_Kicked, CmdDefine::User_Relogin,        CmdDefine::LOGIN,
    CmdDefine::LOGIN_TEST, CmdDefine::TEST,        CmdDefine::NEWBIE_BATTLE_FINISH};
constexpr size_t kRouteCount = sizeof kRoutes / sizeof kRoutes[0];

// What a handler of a reply does first: its payload decoded as the reply it expects.
void ReadReply(std::optional<std::span<const uint8_t>> payload)
{
    if (!payload)
        return;
    auto reply = MsgHelper::Acquire<Halberd::Account::DownstreamPacket>();
    (void)reply->MergeFrom(*payload);
    (void)reply->ToString();
    MsgHelper::Release(std::move(reply));
}

std::string Route(Input& in)
{
    const uint8_t pick = in.Byte();
    if (pick < 0xF0)
        return kRoutes[pick % kRouteCount];
    const std::span<const uint8_t> bytes = in.Take(pick & 0x0F);
    return std::string(bytes.begin(), bytes.end());
}

TransportManager* g_manager = nullptr;

template <class M> std::vector<uint8_t> Encoded(const M& message)
{
    return message.ToByteArray();
}

// Step 0: an envelope on route `pick` (an index into kRoutes), numbered 0 (none) or 1 (the last sent).
void Envelope(std::vector<uint8_t>& to, uint8_t pick, uint8_t numbering, const std::vector<uint8_t>& payload)
{
    to.insert(to.end(), {0, pick, numbering, static_cast<uint8_t>(payload.size())});
    to.insert(to.end(), payload.begin(), payload.end());
}

std::vector<FuzzSupport::Seed> Seeds()
{
    std::vector<FuzzSupport::Seed> seeds;
    std::vector<uint8_t> s;
    Envelope(s, 0, 0, {});
    seeds.emplace_back("heartbeat_reply", s);
    s.clear();
    Envelope(s, 1, 0, {});
    seeds.emplace_back("kicked", s);

    Halberd::Account::DownstreamPacket down;
    down.SetSeq(7);
    down.SetServiceCmd("halberd.account.login");
    s = {2, 3};
    Envelope(s, 3, 1, Encoded(down));
    seeds.emplace_back("login_request_and_reply", s);

    for (const uint32_t result : {0u, 1u})
    {
        Halberd::Packet::G2CReloginResp reply;
        reply.SetUid(42);
        reply.SetResult(result);
        s = {3, 5};
        Envelope(s, 2, 1, Encoded(reply));
        seeds.emplace_back(result == 0 ? "relogin_accepted" : "relogin_refused", s);
    }
    s = {2, 5, 4, 15, 4, 15};
    seeds.emplace_back("request_times_out", s);

    // A frame the gateway compresses (a payload over the compression threshold), sent whole.
    auto envelope = MsgHelper::Acquire<Halberd::Packet::LGCMessage>();
    envelope->SetCmdId(CmdDefine::HEART_BEAT);
    envelope->SetPayload(std::string(400, 'p'));
    std::vector<uint8_t> frame;
    ChannelEntity::CompressEncrypt(*envelope, frame);
    MsgHelper::Release(std::move(envelope));
    s = {1, static_cast<uint8_t>(frame.size()), static_cast<uint8_t>(frame.size() >> 8)};
    s.insert(s.end(), frame.begin(), frame.end());
    seeds.emplace_back("compressed_frame", s);

    // A route outside the list, numbered with a number nothing waits for.
    s = {0, 0xF4, 't', 'e', 's', 't', 2, 9, 0, 0, 0, 1, 'x'};
    seeds.emplace_back("unknown_route", s);
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEchoToStderr(false);
    FUZZ_CHECK(ChannelEntity::SetEncrptKey("fUzz3r!"));
    FuzzSupport::WriteSeedsIfAsked(Seeds);
    Engine::Runtime::Reset();
    for (const char* route :
         {CmdDefine::LOGIN, CmdDefine::LOGIN_TEST, CmdDefine::TEST, CmdDefine::NEWBIE_BATTLE_FINISH})
        TransportMsgDic::Register(route, &ReadReply);
    g_manager = TransportManager::Instance();
    FUZZ_CHECK(g_manager != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TransportManager& manager = *g_manager;
    // Back to the start: both channels cleared, not kicked, the anonymous channel current.
    manager.ResetConnect();
    manager.Shutdown();
    ChannelEntity::ResetProcessStateForTests();
    manager.AnonymousInit();
    FUZZ_CHECK(!manager.IsKicked() && manager.CurrentChannel() == &manager.Anonymous());

    Input in(data, size);
    std::vector<uint8_t> frame;
    bool kickSent = false;
    for (int32_t n = 0; n < 64 && in.Remaining() > 0; ++n)
    {
        const uint8_t step = in.Byte();
        switch (step % 6)
        {
        case 0:
        {
            auto envelope = MsgHelper::Acquire<Halberd::Packet::LGCMessage>();
            const std::string route = Route(in);
            envelope->SetCmdId(route);
            const uint8_t numbering = in.Byte() % 3;
            envelope->SetSeqId(numbering == 0 ? 0 : numbering == 1 ? ChannelEntity::LastSeqId() : in.U32());
            const std::span<const uint8_t> payload = in.Take(in.Byte());
            envelope->SetPayload(
                std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
            frame.clear();
            ChannelEntity::CompressEncrypt(*envelope, frame);
            MsgHelper::Release(std::move(envelope));
            kickSent = kickSent || route == CmdDefine::User_Kicked;
            manager.OnDataReceived(frame, 0);
            break;
        }
        case 1:
        {
            const std::span<const uint8_t> bytes = in.Take(in.U16() % 2048);
            frame.assign(bytes.begin(), bytes.end());
            manager.OnDataReceived(frame, 0);
            break;
        }
        case 2:
            if (ChannelEntity* channel = manager.CurrentChannel())
            {
                const std::string route = Route(in);
                const size_t before = channel->PendingCount();
                if (channel->PacketC2SMsgAndSend(route, nullptr, false))
                    FUZZ_CHECK(channel->IsPending(route) && channel->PendingCount() == before + 1);
            }
            break;
        case 3:
            if (manager.CurrentChannel() == &manager.Anonymous())
                manager.RealNameInit(42, "key", "token");
            else
                manager.AnonymousInit();
            break;
        case 4:
            for (int32_t s = in.InRange(1, 16); s > 0; --s)
                if (ChannelEntity* channel = manager.CurrentChannel())
                    channel->TickPerSecond();
            break;
        default:
            manager.OnConnected();
            break;
        }
        // Only a kick notice, or a raw frame that may hold one, kicks.
        if (manager.IsKicked())
            FUZZ_CHECK(kickSent || step % 6 == 1);
        kickSent = kickSent || step % 6 == 1;
    }
    return 0;
}
