#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvid::Network
{

// What the room client and the driver ask of the punch manager.
class IPunchManager
{
public:
    virtual ~IPunchManager() = default;
    // An established direct link to that actor exists.
    virtual bool HasPunchedConnection(std::int32_t actorNr) const = 0;
    // The public address the server saw, from the own join answer; empty when it did not parse.
    virtual void SetExternalAddress(std::optional<std::string> ipAddress, std::int32_t port) = 0;
    // The frame step, run late in every frame.
    virtual void DoUpdate() = 0;
};

} // namespace Corvid::Network
