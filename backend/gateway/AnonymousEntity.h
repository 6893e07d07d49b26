#pragma once
// The channel before the login: only the two login routes, the heartbeat and the kick pass, and
// nothing else is sent while a login request is outstanding.
#include "backend/gateway/ChannelEntity.h"

#include <array>

namespace HalberdTransport
{

class AnonymousEntity final : public ChannelEntity
{
public:
    AnonymousEntity(IGatewayTransport& transport, IChannelHost& host);

    static const std::array<std::string, 2>& LoginCmds();
    static const std::array<std::string, 4>& ValidCmds();

    bool IsValidCmd(const std::string& route) const;
    bool IsLoginProcessing() const;
    bool CheckMsgCmd(const std::string& route) const { return IsValidCmd(route) && !IsLoginProcessing(); }

    void OnConnected() override {}
    void OnDisconnected() override {}
    void OnClientError(const std::string& error) override { (void)error; }
    void OnDataReceived(const Halberd::Packet::LGCMessage& envelope) override;
    void Clear() override { _pendingMgr.ClearPendingPacket(); }
    // User data is ignored on this channel.
    void SendPackage(const std::string& route, const IMessage* message, const std::vector<uint8_t>* userData,
                     bool oneWay) override;
};

} // namespace HalberdTransport
