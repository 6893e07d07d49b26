#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/room/wire/Value.h"

namespace Corvid::Network::Utilities
{

// The property table: byte keys for the protocol's own entries, string keys for custom ones, any
// value. A missing key reads as null. Entries keep their insertion order; tables are small, so a
// look-up is a scan.
class Hashtable
{
public:
    Hashtable() = default;
    explicit Hashtable(std::size_t capacity) { _table.entries.reserve(capacity); }
    explicit Hashtable(Table table) : _table(std::move(table)) {}

    Hashtable Clone() const { return *this; }

    // Null for a missing key.
    const Value& operator[](const Value& key) const;
    const Value& operator[](std::uint8_t key) const { return (*this)[Value(key)]; }
    // The entry's value, or null when absent.
    const Value* Find(const Value& key) const;

    // Adds or replaces.
    void Set(const Value& key, Value value);
    void Set(std::uint8_t key, Value value) { Set(Value(key), std::move(value)); }
    // Adds; false (and no change) when the key exists.
    bool Add(std::uint8_t key, Value value);
    bool Remove(const Value& key);
    bool Remove(std::uint8_t key) { return Remove(Value(key)); }
    bool ContainsKey(const Value& key) const { return Find(key) != nullptr; }
    bool ContainsKey(std::uint8_t key) const { return ContainsKey(Value(key)); }
    void Clear() { _table.entries.clear(); }

    std::size_t Count() const { return _table.entries.size(); }
    bool Empty() const { return _table.entries.empty(); }
    auto begin() const { return _table.entries.begin(); }
    auto end() const { return _table.entries.end(); }

    // "(Byte)255=(String)name, (String)score=(Int32)3"; a null value shows as "key=".
    std::string ToString() const;

    // The wire form of the table.
    const Table& AsTable() const { return _table; }
    Table& MutableTable() { return _table; }

    bool operator==(const Hashtable&) const = default;

private:
    Table _table;
};

// Readable text of a value for debug output.
std::string ValueToString(const Value& value);

} // namespace Corvid::Network::Utilities
