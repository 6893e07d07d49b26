#pragma once

#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// A byte array (int32 length and bytes) holding one value in the typed-value encoding, written with
// its type code: the argument part of remote calls, events and instantiations.
class TypedBytes
{
public:
    // False when the value has no encoding; nothing is written then.
    static bool Write(MessageWriter& writer, const Value& value);
    // False on a short body or bytes that are not one typed value.
    static bool Read(MessageReader& reader, Value& value);
    // As Read, and the value must be null or an object array.
    static bool ReadObjectArray(MessageReader& reader, Value& value);
};

} // namespace Corvid::Network
