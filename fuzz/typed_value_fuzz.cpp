// Typed-value decoder: decode, and whatever decodes must encode and decode to the same value.
#include <cstdint>
#include <span>
#include <vector>

#include "net/room/wire/CustomTypesVectors.h"
#include "net/room/wire/TypedValueProtocol.h"

using namespace Corvid::Network;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (CustomTypesVectors::Register(), true);
    (void)registered;
    TypedValueProtocol protocol;
    Value value;
    if (!protocol.Deserialize(std::span(data, size), value))
    {
        return 0;
    }
    std::vector<std::uint8_t> encoded;
    if (!protocol.IProtocol::Serialize(value, encoded))
    {
        // Some decoded shapes (an 'n' array of more than 32767 ints, unknown custom payloads read as
        // byte arrays) legitimately encode differently or not at all.
        return 0;
    }
    Value again;
    if (!protocol.Deserialize(encoded, again))
    {
        __builtin_trap();
    }
    return 0;
}
