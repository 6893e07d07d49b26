/*
 * Filters traffic by route in both directions before a login. An incoming envelope must name an
 * accepted route before the base class matches and dispatches it; an outgoing one also needs a
 * connected transport and no login request still pending.
 */
#include "backend/gateway/AnonymousEntity.h"

#include "backend/gateway/CmdDefine.h"
#include "protocol/proto/packet.msg.h"

#include <algorithm>

namespace HalberdTransport
{

AnonymousEntity::AnonymousEntity(IGatewayTransport& transport, IChannelHost& host)
    : ChannelEntity(transport, host)
{
}

const std::array<std::string, 2>& AnonymousEntity::LoginCmds()
{
    static const std::array<std::string, 2> cmds{CmdDefine::LOGIN, CmdDefine::LOGIN_TEST};
    return cmds;
}

const std::array<std::string, 4>& AnonymousEntity::ValidCmds()
{
    static const std::array<std::string, 4> cmds{CmdDefine::LOGIN, CmdDefine::LOGIN_TEST,
                                                 CmdDefine::HEART_BEAT, CmdDefine::User_Kicked};
    return cmds;
}

bool AnonymousEntity::IsValidCmd(const std::string& route) const
{
    const auto& valid = ValidCmds();
    return std::find(valid.begin(), valid.end(), route) != valid.end();
}

bool AnonymousEntity::IsLoginProcessing() const
{
    for (const std::string& login : LoginCmds())
        if (_pendingMgr.IsPending(login))
            return true;
    return false;
}

void AnonymousEntity::OnDataReceived(const Halberd::Packet::LGCMessage& envelope)
{
    if (!IsValidCmd(envelope.CmdId()))
        return;
    Dispatch(envelope);
}

void AnonymousEntity::SendPackage(const std::string& route, const IMessage* message,
                                  const std::vector<uint8_t>* userData, bool oneWay)
{
    (void)userData;
    // A refused send returns silently: nothing is queued and no sequence number is used. A pending
    // LOGIN also holds back LOGIN_TEST and a heartbeat sent through here, while HeartBeatToServer
    // calls PacketC2SMsgAndSend directly and still goes out.
    if (_transport.IsConnected() && CheckMsgCmd(route))
        PacketC2SMsgAndSend(route, message, oneWay);
}

} // namespace HalberdTransport
