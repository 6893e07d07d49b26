#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/room/wire/Value.h"

namespace Corvid::Network::Server
{

// The equality test of property values: strings ordinal, dictionaries and collections walked
// side by side in their own order, anything else by its own equality (same type required).
class PropertyValueComparer
{
public:
    static bool Compare(const Value& a, const Value& b);
};

// A property table of the server's room model: object keys in insertion order. A null value is
// stored like any other (DeleteNullProps is false in every bag of this system).
class PropertyBag
{
public:
    // Whether anything changed.
    bool Set(const Value& key, const Value& value);
    void SetProperties(const Table& values);
    // Null when the key is absent.
    const Value* GetProperty(const Value& key) const;
    const Value* GetProperty(std::uint8_t key) const;
    Table ToGenericDictionary() const;

    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    const std::vector<ValuePair>& Entries() const { return _entries; }

    bool DeleteNullProps = false;

private:
    std::vector<ValuePair> _entries;
};

} // namespace Corvid::Network::Server
