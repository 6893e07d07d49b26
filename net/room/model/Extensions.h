#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/room/model/Hashtable.h"

namespace Corvid::Network::Utilities
{

// Static operations on property tables.
class Extensions
{
public:
    // Sets every entry of the addition into the target; nothing when it is null or the target.
    static void Merge(Hashtable& target, const Hashtable* addition);
    // The same for the string-keyed entries only.
    static void MergeStringKeys(Hashtable& target, const Hashtable* addition);
    // A new table of the string-keyed entries; empty for null.
    static Hashtable StripToStringKeys(const Hashtable* table);
    // Drops every entry whose value is null.
    static void StripKeysWithNullValues(Hashtable& table);
    static bool Contains(const std::vector<std::int32_t>* array, std::int32_t value);
    // Debug texts: the empty text for a null table; array elements joined by ", ", null as "null".
    static std::string ToStringFull(const Hashtable* table);
    static std::string ToStringFull(std::span<const Value> array);
    // h = 23, then h = h * 31 + unit for every UTF-16 unit, wrapping: the remote-call method hash.
    static std::int32_t GetStableHashCode(std::string_view text);
};

} // namespace Corvid::Network::Utilities
