#pragma once
// A gate address: a whole absolute ws or wss URI with a port other than 0 and no fragment; without a
// port, 80 (ws) or 443 (wss). A host and port without a scheme reads as a relative URI and is
// refused, as are addresses with user information.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace HalberdTransport
{

struct GateAddress
{
    bool secure = false;
    // Without the brackets of an IPv6 literal.
    std::string host;
    uint16_t port = 0;
    // The path ("/" when empty) and the query.
    std::string target;

    // None when the text is refused.
    static std::optional<GateAddress> Parse(std::string_view text);
};

} // namespace HalberdTransport
