// Received STUN datagrams: decode without crashing; whatever decodes re-encodes to bytes that decode
// to the same encoding.
#include <cstdint>
#include <span>

#include "net/room/stun/STUNMessage.h"

using namespace Corvid::Network;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    STUNMessage message;
    if (!message.TryParse(std::span(data, size)))
    {
        return 0;
    }
    const auto bytes = message.GetBytes();
    STUNMessage again;
    if (bytes.empty() || !again.TryParse(bytes) || again.Attributes.size() != message.Attributes.size() ||
        again.GetBytes() != bytes)
    {
        __builtin_trap();
    }
    (void)message.Find<STUNXorMappedAddressAttribute>();
    return 0;
}
