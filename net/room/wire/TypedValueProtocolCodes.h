#pragma once
// Internal: the type-code helpers shared by the typed-value encoder and decoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/room/wire/TypedValueProtocol.h"

namespace Corvid::Network::TypedValueDetail
{

using G = TypedValueProtocol::GpType;

inline void SetError(std::string* error, std::string text)
{
    if (error && error->empty())
    {
        *error = std::move(text);
    }
}

inline bool IsReadableCode(std::uint8_t c)
{
    switch (c)
    {
    case G::Unknown:
    case G::Null:
    case G::Dictionary:
    case G::StringArray:
    case G::Byte:
    case G::Custom:
    case G::Double:
    case G::EventData:
    case G::Float:
    case G::Hashtable:
    case G::Integer:
    case G::Short:
    case G::Long:
    case G::IntegerArray:
    case G::Boolean:
    case G::String:
    case G::ByteArray:
    case G::Array:
    case G::ObjectArray:
        return true;
    default:
        return false;
    }
}

// Fewest bytes the payload of a code can take; used to bound counts before allocating.
inline std::size_t MinPayload(std::uint8_t c)
{
    switch (c)
    {
    case G::Byte:
    case G::Boolean:
        return 1;
    case G::Short:
    case G::String:
    case G::StringArray:
    case G::ObjectArray:
    case G::Hashtable:
        return 2;
    case G::Dictionary:
        return 4;
    case G::Integer:
    case G::Float:
    case G::ByteArray:
    case G::IntegerArray:
        return 4;
    case G::Long:
    case G::Double:
        return 8;
    case G::Array:
    case G::Custom:
    case G::EventData:
        return 3;
    default:
        return 1;
    }
}

} // namespace Corvid::Network::TypedValueDetail
