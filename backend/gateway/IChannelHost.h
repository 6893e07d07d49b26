#pragma once
// What the channels use of their manager: the real-name credentials, the session events, the error
// report and the return to the anonymous channel. TransportManager implements it; tests fake it.
#include "backend/gateway/ErrDefine.h"

#include <cstdint>
#include <string>

namespace HalberdTransport
{

class IChannelHost
{
public:
    virtual ~IChannelHost() = default;
    virtual uint64_t UserId() const = 0;
    virtual const std::string& SecurityKey() const = 0;
    virtual const std::string& SecurityToken() const = 0;
    virtual void RaiseKicked() = 0;
    virtual void RaiseExpired() = 0;
    // Whether Expired has at least one subscriber.
    virtual bool HasExpiredSubscribers() const = 0;
    virtual void RaiseDisconnect() = 0;
    virtual void RaiseReConnected() = 0;
    virtual void InvokeNetError(const NetErrorCode& error) = 0;
    virtual void ResetConnect() = 0;
};

} // namespace HalberdTransport
