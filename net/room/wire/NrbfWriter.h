#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Writes one object graph in the binary object-graph format ([MS-NRBF]), laid out as the standard
// serialiser does for these shapes: byte-keyed and object-keyed dictionaries (Dictionary values
// with key codes 'b' or 0 and value code 0, and property tables), primitives, strings, arrays of
// these and enumeration values.
class NrbfWriter
{
public:
    static bool Serialize(const Value& root, std::vector<std::uint8_t>& out, std::string* error = nullptr);
};

} // namespace Corvid::Network
