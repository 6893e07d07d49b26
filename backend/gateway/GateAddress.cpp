#include "backend/gateway/GateAddress.h"

#include <cctype>

namespace HalberdTransport
{
namespace
{
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

std::optional<GateAddress> GateAddress::Parse(std::string_view text)
{
    if (text.find('#') != std::string_view::npos)
        return std::nullopt;
    // Refuses spaces, control characters and all bytes outside ASCII. The casts matter where char
    // is signed, since such bytes would compare as negative.
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return std::nullopt;
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"; anything else is a relative reference.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    for (size_t i = 1; i < colon; ++i)
    {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    // "gate.test:443" gets this far, because "gate.test" is well formed as a scheme; it is refused
    // for being neither ws nor wss.
    const std::string scheme = Lower(text.substr(0, colon));
    GateAddress address;
    if (scheme == "wss")
        address.secure = true;
    else if (scheme != "ws")
        return std::nullopt;
    std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) != "//")
        return std::nullopt;
    rest.remove_prefix(2);
    const size_t authorityEnd = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view target =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return std::nullopt;
    std::string_view host;
    std::string_view port;
    if (authority[0] == '[')
    {
        // The colons of an IPv6 literal belong to the host, so a port is looked for just after the
        // bracket. A close at index 1 means "[]".
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1)
            return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty())
        {
            if (after[0] != ':')
                return std::nullopt;
            port = after.substr(1);
        }
    }
    else
    {
        const size_t portColon = authority.find(':');
        host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos)
            port = authority.substr(portColon + 1);
        if (host.find('[') != std::string_view::npos || host.find(']') != std::string_view::npos)
            return std::nullopt;
    }
    if (host.empty())
        return std::nullopt;
    uint32_t number = address.secure ? 443 : 80;
    if (!port.empty())
    {
        // Five digits give at most 99999, so the sum below cannot overflow before its range is
        // checked.
        if (port.size() > 5)
            return std::nullopt;
        number = 0;
        for (const char c : port)
        {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            number = number * 10 + static_cast<uint32_t>(c - '0');
        }
        if (number == 0 || number > 65535)
            return std::nullopt;
    }
    address.host = Lower(host);
    address.port = static_cast<uint16_t>(number);
    address.target = target.empty() || target[0] != '/' ? "/" + std::string(target) : std::string(target);
    return address;
}

} // namespace HalberdTransport
