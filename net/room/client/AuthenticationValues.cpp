#include "net/room/client/AuthenticationValues.h"

#include "net/room/http/Http.h"

namespace Corvid::Network
{

namespace
{
const char* AuthTypeName(CustomAuthenticationType type)
{
    switch (type)
    {
    case CustomAuthenticationType::Custom:
        return "Custom";
    case CustomAuthenticationType::Corvid:
        return "Corvid";
    case CustomAuthenticationType::Social:
        return "Social";
    case CustomAuthenticationType::None:
        return "None";
    }
    return "Unknown";
}
} // namespace

void AuthenticationValues::AddAuthParameter(const std::string& key, const std::string& value)
{
    const std::string pair = StringExtension::EscapeURL(key) + "=" + StringExtension::EscapeURL(value);
    AuthGetParameters = AuthGetParameters && !AuthGetParameters->empty() ? *AuthGetParameters + "&" + pair : pair;
}

AuthenticationValues& AuthenticationValues::CopyTo(AuthenticationValues& other) const
{
    other.AuthType = AuthType;
    other.AuthGetParameters = AuthGetParameters;
    other.AuthPostData = AuthPostData;
    other.UserId = UserId;
    return other;
}

std::string AuthenticationValues::ToString() const
{
    return std::string("AuthenticationValues = AuthType: ") + AuthTypeName(AuthType) +
           " UserId: " + UserId.value_or("") + (AuthGetParameters ? " GetParameters: yes" : "") +
           (!AuthPostData.IsNull() ? " PostData: yes" : "") + (!Token.IsNull() ? " Token: yes" : "");
}

} // namespace Corvid::Network
