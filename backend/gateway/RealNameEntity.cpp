/*
 * Restores the login session on a new connection and holds other traffic back meanwhile.
 * TryRelogin counts the tries and SendReloginPacket sends one; the answer, or the lack of one,
 * comes back through the message table to HandleReloginResp, which ends the cycle or calls
 * TryRelogin again. The relogin state they share decides in SendPackage whether a packet goes out,
 * is dropped, or is dropped and starts a new cycle.
 */
#include "backend/gateway/RealNameEntity.h"

#include "backend/gateway/CmdDefine.h"
#include "engine/services/Log.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/packet.msg.h"

#include <algorithm>

namespace HalberdTransport
{
using FrameworkHotfix::MsgHelper;

RealNameEntity::RealNameEntity(IGatewayTransport& transport, IChannelHost& host)
    : ChannelEntity(transport, host)
{
    TransportMsgDic::Register(CmdDefine::User_Relogin,
                              Bind<RealNameEntity>(&RealNameEntity::HandleReloginResp));
}

const std::array<std::string, 2>& RealNameEntity::InvalidCmds()
{
    static const std::array<std::string, 2> cmds{CmdDefine::LOGIN, CmdDefine::LOGIN_TEST};
    return cmds;
}

bool RealNameEntity::IsValidCmd(const std::string& route) const
{
    const auto& invalid = InvalidCmds();
    return std::find(invalid.begin(), invalid.end(), route) == invalid.end();
}

void RealNameEntity::Clear()
{
    _retryTimes = 0;
    _eReloginState = EReloginState::E_Success;
    _pendingMgr.ClearPendingPacket();
}

void RealNameEntity::SendPackage(const std::string& route, const IMessage* message,
                                 const std::vector<uint8_t>* userData, bool oneWay)
{
    // Nothing is queued for later: a packet sent during a cycle is lost, and so is the one that
    // starts the next cycle after a failure.
    switch (_eReloginState)
    {
    case EReloginState::E_Trying:
        return;
    case EReloginState::E_Failed:
        TryRelogin();
        return;
    case EReloginState::E_Success:
        break;
    }
    if (!IsValidCmd(route) || _pendingMgr.IsPending(route))
        return;
    // Stored after the checks above, so a dropped send leaves the user data registered for a
    // pending route alone.
    if (userData != nullptr)
        TransportMsgDic::RegisterUserData(route, *userData);
    PacketC2SMsgAndSend(route, message, oneWay);
}

void RealNameEntity::TryRelogin()
{
    // With MAX_RETRY 3, three calls send with the count at 1, 2 and 3; the fourth resets the count
    // and raises Expired.
    if (_retryTimes < MAX_RETRY)
    {
        ++_retryTimes;
        _eReloginState = EReloginState::E_Trying;
        SendReloginPacket();
        return;
    }
    _retryTimes = 0;
    _eReloginState = EReloginState::E_Failed;
    _host.RaiseExpired();
}

void RealNameEntity::SendReloginPacket()
{
    auto request = MsgHelper::Acquire<Halberd::Packet::C2GRelogin>();
    request->SetUid(_host.UserId());
    request->SetSecurityKey(_host.SecurityKey());
    request->SetServiceToken(_host.SecurityToken());
    // Bypasses SendPackage, which drops everything while the state is E_Trying.
    PacketC2SMsgAndSend(CmdDefine::User_Relogin, request.get(), false);
    MsgHelper::Release(std::move(request));
}

void RealNameEntity::HandleReloginResp(std::optional<std::span<const uint8_t>> payload)
{
    auto reply = MsgHelper::Acquire<Halberd::Packet::G2CReloginResp>();
    const bool parsed = payload && reply->MergeFrom(*payload) == Quillo::Google::Protobuf::ParseError::None;
    // Copied out before Release takes the message; it counts only if the parse succeeded.
    const uint32_t result = reply->Result();
    MsgHelper::Release(std::move(reply));
    if (!parsed)
    {
        TryRelogin();
        return;
    }
    if (result == 0)
    {
        _retryTimes = 0;
        _eReloginState = EReloginState::E_Success;
        _host.RaiseReConnected();
        return;
    }
    // A refusal is final and is not retried. On a running manager ResetConnect clears this
    // channel, makes the anonymous one current and wipes the credentials, so listeners of Expired
    // already find user id 0.
    _retryTimes = 0;
    _eReloginState = EReloginState::E_Failed;
    _host.ResetConnect();
    Engine::Log::Error("TransportManager relogin failed");
    Engine::Log::Error(std::string("TransportManager call Expired ") +
                       (_host.HasExpiredSubscribers() ? "False" : "True"));
    _host.RaiseExpired();
}

} // namespace HalberdTransport
