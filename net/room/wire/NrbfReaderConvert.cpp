// Nodes of the object graph turned into values: references resolved, dictionaries and their keys checked.
#include "net/room/wire/NrbfReaderGraph.h"

#include <type_traits>
#include <unordered_set>
#include <variant>

#include "net/room/wire/TypedValueProtocol.h"

namespace Corvid::Network::NrbfDetail
{

bool Reader::Resolve(std::size_t node, std::size_t& target)
{
    target = node;
    if (_nodes[node].kind == NodeKind::Reference)
    {
        const auto found = _ids.find(_nodes[node].ref);
        if (found == _ids.end())
        {
            return Fail("Reference to a missing object " + std::to_string(_nodes[node].ref));
        }
        target = found->second;
    }
    if (_nodes[target].visiting)
    {
        return Fail("Reference cycle");
    }
    return true;
}

bool Reader::Convert(std::size_t start, int depth, Value& out)
{
    if (++_values > _limits.maxValues)
    {
        return Fail("Graph expands to too many values");
    }
    if (!Depth(depth))
    {
        return false;
    }
    std::size_t index = 0;
    if (!Resolve(start, index))
    {
        return false;
    }
    Node& node = _nodes[index];
    switch (node.kind)
    {
    case NodeKind::Null:
        out.SetNull();
        return true;
    case NodeKind::Primitive:
    case NodeKind::String:
    case NodeKind::PrimitiveArray:
        out = node.value;
        return true;
    case NodeKind::Reference:
        return Fail("Reference to a reference");
    case NodeKind::PairArray:
        return Fail("Key/value pairs outside a dictionary");
    default:
        break;
    }
    node.visiting = true;
    const bool ok = ConvertContainer(index, depth, out);
    _nodes[index].visiting = false;
    return ok;
}

bool Reader::ConvertContainer(std::size_t index, int depth, Value& out)
{
    const NodeKind kind = _nodes[index].kind;
    const std::vector<std::size_t> children = _nodes[index].children;
    if (kind == NodeKind::StringArray)
    {
        std::vector<std::string> strings(children.size());
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            Value v;
            if (!Convert(children[i], depth + 1, v))
            {
                return false;
            }
            auto* s = v.Get<std::string>();
            if (!s)
            {
                return Fail("String array element that is not a string");
            }
            strings[i] = std::move(*s);
        }
        out = Value(std::move(strings));
        return true;
    }
    if (kind == NodeKind::ObjectArray)
    {
        ObjectArray array;
        array.items.resize(children.size());
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            if (!Convert(children[i], depth + 1, array.items[i]))
            {
                return false;
            }
        }
        out = Value(std::move(array));
        return true;
    }
    const Meta& meta = _metas[_nodes[index].meta];
    if (meta.role == Role::Enum)
    {
        EnumValue e;
        e.typeName = meta.name;
        e.libraryName = meta.library;
        const Value& raw = _nodes[children[0]].value;
        e.underlying = raw.Kind();
        std::visit(
            [&e](const auto& x)
            {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                              !std::is_same_v<T, char16_t>)
                {
                    e.value = static_cast<std::int64_t>(x);
                }
            },
            raw.Raw());
        out = Value(std::move(e));
        return true;
    }
    if (meta.role != Role::ByteDictionary && meta.role != Role::ObjectDictionary)
    {
        return Fail("Object of this class cannot stand as a value");
    }
    const bool byteKeys = meta.role == Role::ByteDictionary;
    Dictionary dictionary;
    dictionary.type.codes[0] = byteKeys ? TypedValueProtocol::GpType::Byte : 0;
    dictionary.type.codes[1] = 0;
    for (std::size_t m = 0; m < meta.members.size(); ++m)
    {
        if (meta.members[m] != "KeyValuePairs")
        {
            continue;
        }
        std::size_t pairs = 0;
        if (!Resolve(children[m], pairs))
        {
            return false;
        }
        if (_nodes[pairs].kind == NodeKind::Null)
        {
            break;
        }
        if (_nodes[pairs].kind != NodeKind::PairArray)
        {
            return Fail("Dictionary pairs are not a pair array");
        }
        if (!ConvertPairs(pairs, byteKeys, depth, dictionary))
        {
            return false;
        }
    }
    out = Value(std::move(dictionary));
    return true;
}

bool Reader::ConvertPairs(std::size_t pairsNode, bool byteKeys, int depth, Dictionary& dictionary)
{
    _nodes[pairsNode].visiting = true;
    const std::vector<std::size_t> pairs = _nodes[pairsNode].children;
    std::vector<bool> seenBytes(byteKeys ? 256 : 0);
    std::unordered_set<std::string> seen;
    dictionary.entries.resize(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        std::size_t pair = 0;
        if (!Resolve(pairs[i], pair))
        {
            return false;
        }
        const Node& p = _nodes[pair];
        if (p.kind != NodeKind::Class ||
            _metas[p.meta].role != (byteKeys ? Role::BytePair : Role::ObjectPair))
        {
            return Fail("Dictionary pair of the wrong class");
        }
        const std::size_t keyNode = p.children[0];
        const std::size_t valueNode = p.children[1];
        auto& entry = dictionary.entries[i];
        if (!Convert(keyNode, depth + 1, entry.key) || !Convert(valueNode, depth + 1, entry.value))
        {
            return false;
        }
        if (byteKeys)
        {
            const auto* key = entry.key.Get<std::uint8_t>();
            if (!key)
            {
                return Fail("Byte-keyed dictionary with a key that is not a byte");
            }
            if (seenBytes[*key])
            {
                return Fail("Duplicate dictionary key " + std::to_string(*key));
            }
            seenBytes[*key] = true;
            continue;
        }
        if (!entry.key.IsPrimitive() && !entry.key.Is<std::string>())
        {
            return Fail("Dictionary key that is neither a primitive nor a string");
        }
        std::string fingerprint(1, static_cast<char>(entry.key.Kind()));
        std::visit(
            [&fingerprint](const auto& x)
            {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::string>)
                {
                    fingerprint += x;
                }
                else if constexpr (std::is_arithmetic_v<T>)
                {
                    fingerprint.append(reinterpret_cast<const char*>(&x), sizeof x);
                }
            },
            entry.key.Raw());
        if (!seen.insert(std::move(fingerprint)).second)
        {
            return Fail("Duplicate dictionary key");
        }
    }
    _nodes[pairsNode].visiting = false;
    return true;
}

} // namespace Corvid::Network::NrbfDetail
