#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/room/wire/NrbfReader.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Helpers of the networking library around the request dictionaries: the object-graph bytes of
// byte-keyed parameter dictionaries, the conversions of property tables, and small utilities.
class NetSupport
{
public:
    // A byte-keyed dictionary (a Dictionary whose key code is 'b' and value code 0) as graph bytes.
    static bool FromDictionaryToByteArray(const Value& dictionary, std::vector<std::uint8_t>& out,
                                          std::string* error = nullptr);
    // Reads one graph; anything but a byte-keyed dictionary fails.
    static bool FromByteArrayToDictionary(std::span<const std::uint8_t> bytes, Value& dictionary,
                                          std::string* error = nullptr,
                                          const NrbfLimits& limits = NrbfLimits{});

    // A property table (or an object-keyed dictionary) as an object-keyed dictionary: byte keys and
    // primitive or string values stay; other values become their own graph bytes. A null value
    // stays null, so that a deleted custom property reaches the other side.
    static bool ToDictionary(const Value& table, Value& dictionary, std::string* error = nullptr);
    // The reverse: under non-byte keys, byte arrays are read back as graphs.
    static bool ToHashtable(const Value& dictionary, Value& table, std::string* error = nullptr,
                            const NrbfLimits& limits = NrbfLimits{});

    // Not null and a primitive or a string.
    static bool IsSupported(const Value& value);

    // Milliseconds since the process started, wrapping as a signed 32-bit number.
    static std::int32_t GetTickCount();

    // Debug text: "{k=v, ...}", or "({type}){k}=({type}){v}" with types.
    static std::string DictionaryToString(const Value& dictionary, bool includeTypes);
    // Two-digit upper-case hexadecimal bytes joined by "-".
    static std::string ByteArrayToString(std::span<const std::uint8_t> bytes);
};

} // namespace Corvid::Network
