#pragma once
// The channel after the login: every route but the login ones; each time the connection comes up it
// restores the session with a re-login request (3 tries a cycle).
#include "backend/gateway/ChannelEntity.h"

#include <array>

namespace HalberdTransport
{

class RealNameEntity final : public ChannelEntity
{
public:
    static constexpr int32_t MAX_RETRY = 3;

    enum class EReloginState : int32_t
    {
        E_Success = 0,
        E_Trying = 1,
        E_Failed = 2,
    };

    RealNameEntity(IGatewayTransport& transport, IChannelHost& host);

    static const std::array<std::string, 2>& InvalidCmds();
    bool IsValidCmd(const std::string& route) const;

    void OnConnected() override { TryRelogin(); }
    void OnDisconnected() override { _host.RaiseDisconnect(); }
    void OnClientError(const std::string& error) override { (void)error; }
    void OnDataReceived(const Halberd::Packet::LGCMessage& envelope) override { Dispatch(envelope); }
    void Clear() override;
    void SendPackage(const std::string& route, const IMessage* message, const std::vector<uint8_t>* userData,
                     bool oneWay) override;

    void TryRelogin();
    void SendReloginPacket();
    void HandleReloginResp(std::optional<std::span<const uint8_t>> payload);

    EReloginState ReloginState() const { return _eReloginState; }
    int32_t RetryTimes() const { return _retryTimes; }

private:
    int32_t _retryTimes = 0;
    EReloginState _eReloginState = EReloginState::E_Success;
};

} // namespace HalberdTransport
