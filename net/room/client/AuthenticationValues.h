#pragma once

#include <optional>
#include <string>

#include "net/room/client/ClientState.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// The room client's login values for the master server; type None means no login.
class AuthenticationValues
{
public:
    AuthenticationValues() = default;
    explicit AuthenticationValues(std::string userId) : UserId(std::move(userId)) {}

    CustomAuthenticationType AuthType = CustomAuthenticationType::None;
    std::optional<std::string> AuthGetParameters;
    Value AuthPostData;
    Value Token;
    std::optional<std::string> UserId;
};

} // namespace Corvid::Network
