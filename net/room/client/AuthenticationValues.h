#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    // Post data as text (an empty text stores none), bytes or any other value (a table).
    void SetAuthPostData(const std::string& text) { AuthPostData = text.empty() ? Value() : Value(text); }
    void SetAuthPostData(std::vector<std::uint8_t> bytes) { AuthPostData = Value(std::move(bytes)); }
    void SetAuthPostData(Value data) { AuthPostData = std::move(data); }
    // Appends "key=value", both escaped as URI data, behind "&" when parameters are there already.
    void AddAuthParameter(const std::string& key, const std::string& value);
    // Copies everything but the token into `other` and returns it.
    AuthenticationValues& CopyTo(AuthenticationValues& other) const;
    // Says which members are set; never their values.
    std::string ToString() const;

    std::optional<std::string> AuthGetParameters;
    Value AuthPostData;
    Value Token;
    std::optional<std::string> UserId;
};

} // namespace Corvid::Network
