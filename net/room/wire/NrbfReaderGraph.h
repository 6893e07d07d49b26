#pragma once
// Internal: the object-graph reader's records, nodes and reader, shared by its sources.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/room/wire/NrbfNames.h"
#include "net/room/wire/NrbfReader.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network::NrbfDetail
{

using N = NrbfNames;

enum class Role : std::uint8_t
{
    ByteDictionary,
    ObjectDictionary,
    BytePair,
    ObjectPair,
    Comparer,
    Enum,
};

struct Meta
{
    Role role = Role::Enum;
    std::string name;
    std::string library;
    std::vector<std::string> members;
    std::vector<std::uint8_t> binaryTypes;
    std::vector<std::uint8_t> primitiveTypes;
};

enum class NodeKind : std::uint8_t
{
    Null,
    Primitive,
    String,
    Reference,
    Class,
    PrimitiveArray,
    StringArray,
    ObjectArray,
    PairArray,
};

struct Node
{
    NodeKind kind = NodeKind::Null;
    std::int32_t ref = 0;
    std::size_t meta = 0;
    Value value;
    std::vector<std::size_t> children;
    bool visiting = false;
};

inline std::size_t PrimitiveSize(std::uint8_t t)
{
    switch (t)
    {
    case N::Boolean:
    case N::Byte:
    case N::SByte:
        return 1;
    case N::Int16:
    case N::UInt16:
        return 2;
    case N::Int32:
    case N::UInt32:
    case N::Single:
        return 4;
    case N::Int64:
    case N::UInt64:
    case N::Double:
        return 8;
    case N::Char:
        return 1; // at least
    default:
        return 0;
    }
}

class Reader
{
public:
    Reader(std::span<const std::uint8_t> data, std::string* error, const NrbfLimits& limits)
        : _data(data), _error(error), _limits(limits)
    {
    }

    bool Fail(std::string text)
    {
        if (_error && _error->empty())
        {
            *_error = std::move(text) + " (at byte " + std::to_string(_pos) + ")";
        }
        return false;
    }

    bool Run(Value& out);

private:
    // Primitive readers.
    bool Byte(std::uint8_t& v)
    {
        if (_pos >= _data.size())
        {
            return Fail("Unexpected end of the graph");
        }
        v = _data[_pos++];
        return true;
    }

    bool Little(std::size_t n, std::uint64_t& v)
    {
        if (_data.size() - _pos < n)
        {
            return Fail("Unexpected end of the graph");
        }
        v = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            v |= static_cast<std::uint64_t>(_data[_pos + i]) << (8 * i);
        }
        _pos += n;
        return true;
    }

    bool Int32(std::int32_t& v)
    {
        std::uint64_t raw = 0;
        if (!Little(4, raw))
        {
            return false;
        }
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        return true;
    }

    bool String(std::string& out);
    bool Primitive(std::uint8_t type, Value& out);

    std::size_t NewNode(NodeKind kind);
    bool Register(std::int32_t id, std::size_t node);
    bool CountRecord();
    bool ClassMetadata(std::uint8_t type, std::int32_t& id, std::size_t& meta);
    bool Classify(std::uint8_t type, Meta& m);
    bool Depth(int depth);
    bool ClassBody(std::int32_t id, std::size_t meta, int depth, std::size_t& node);
    bool ArrayElements(std::size_t node, std::size_t length, int depth);
    bool Length(std::int32_t& length, std::size_t minEach);
    bool PrimitiveElements(std::size_t node, std::uint8_t prim, std::size_t length);
    // Reads one record whose type byte has been read; `topLevel` says it stands on its own.
    bool Record(std::uint8_t type, int depth, bool topLevel, std::size_t& node);

    // Resolves references; a reference to an object being converted is a cycle.
    bool Resolve(std::size_t node, std::size_t& target);
    bool Convert(std::size_t start, int depth, Value& out);
    bool ConvertContainer(std::size_t index, int depth, Value& out);
    bool ConvertPairs(std::size_t pairsNode, bool byteKeys, int depth, Dictionary& dictionary);

    std::span<const std::uint8_t> _data;
    std::size_t _pos = 0;
    std::string* _error;
    const NrbfLimits& _limits;
    std::size_t _records = 0;
    std::size_t _values = 0;
    std::vector<Node> _nodes;
    std::vector<Meta> _metas;
    std::unordered_map<std::int32_t, std::size_t> _ids;
    std::unordered_map<std::int32_t, std::size_t> _metaById;
    std::unordered_map<std::int32_t, std::string> _libraries;
};

} // namespace Corvid::Network::NrbfDetail
