#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Caps of the object-graph reader; a graph beyond any of them is refused.
struct NrbfLimits
{
    std::size_t maxRecords = 65536;
    std::size_t maxArrayLength = 65536;
    std::size_t maxStringBytes = 65536;
    std::size_t maxMembers = 16;
    int maxDepth = 32;
    // Values built from the graph, counting each visit of a shared object again.
    std::size_t maxValues = 262144;
};

// A restricted reader of the binary object-graph format ([MS-NRBF]). It builds only the byte- and
// object-keyed dictionaries with their pair and comparer records, primitives, strings, arrays of
// these and enumeration values; every other record or class, a reference cycle, a duplicate key or
// anything beyond the limits fails the read. It never throws.
class NrbfReader
{
public:
    static bool Deserialize(std::span<const std::uint8_t> bytes, Value& out, std::string* error = nullptr,
                            const NrbfLimits& limits = NrbfLimits{});
};

} // namespace Corvid::Network
