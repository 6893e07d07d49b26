#include "net/room/wire/NrbfReader.h"

#include <bit>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "net/room/wire/NrbfNames.h"
#include "net/room/wire/TypedValueProtocol.h"
#include "net/room/wire/Utf16.h"

namespace Corvid::Network
{

namespace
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

std::size_t PrimitiveSize(std::uint8_t t)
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

bool IsIntegerPrimitive(std::uint8_t t)
{
    switch (t)
    {
    case N::Byte:
    case N::SByte:
    case N::Int16:
    case N::UInt16:
    case N::Int32:
    case N::UInt32:
    case N::Int64:
    case N::UInt64:
        return true;
    default:
        return false;
    }
}

bool IsComparerName(std::string_view name)
{
    return name == N::ByteComparer || name == N::ObjectComparer ||
           (name.starts_with("System.Collections.Generic.") &&
            name.find("EqualityComparer") != std::string_view::npos &&
            name.find("[[System.Byte,") != std::string_view::npos);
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

    bool Run(Value& out)
    {
        std::uint8_t type = 0;
        std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!Byte(type) || type != N::SerializedStreamHeader)
        {
            return Fail("Not a serialized object graph");
        }
        if (!Int32(rootId) || !Int32(headerId) || !Int32(major) || !Int32(minor))
        {
            return false;
        }
        if (major != 1 || minor != 0)
        {
            return Fail("Unsupported format version");
        }
        for (;;)
        {
            if (!Byte(type))
            {
                return false;
            }
            if (type == N::MessageEnd)
            {
                break;
            }
            std::size_t node = 0;
            if (!Record(type, 0, true, node))
            {
                return false;
            }
        }
        const auto root = _ids.find(rootId);
        if (root == _ids.end())
        {
            return Fail("The root object is missing");
        }
        return Convert(root->second, 0, out);
    }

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

    bool String(std::string& out)
    {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            std::uint8_t b = 0;
            if (shift > 28 || !Byte(b))
            {
                return Fail("Bad string length");
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
            {
                break;
            }
        }
        if (length > _limits.maxStringBytes || length > _data.size() - _pos)
        {
            return Fail("String of " + std::to_string(length) + " bytes is too long");
        }
        const auto bytes = _data.subspan(_pos, length);
        if (!Utf16::IsValidUtf8(bytes))
        {
            return Fail("Invalid UTF-8 text");
        }
        out.assign(reinterpret_cast<const char*>(bytes.data()), length);
        _pos += length;
        return true;
    }

    bool Primitive(std::uint8_t type, Value& out)
    {
        std::uint64_t raw = 0;
        switch (type)
        {
        case N::Boolean:
        {
            std::uint8_t b = 0;
            if (!Byte(b))
            {
                return false;
            }
            out = Value(b != 0);
            return true;
        }
        case N::Byte:
        {
            std::uint8_t b = 0;
            if (!Byte(b))
            {
                return false;
            }
            out = Value(b);
            return true;
        }
        case N::SByte:
            if (!Little(1, raw))
                return false;
            out = Value(static_cast<std::int8_t>(raw));
            return true;
        case N::Int16:
            if (!Little(2, raw))
                return false;
            out = Value(static_cast<std::int16_t>(raw));
            return true;
        case N::UInt16:
            if (!Little(2, raw))
                return false;
            out = Value(static_cast<std::uint16_t>(raw));
            return true;
        case N::Int32:
            if (!Little(4, raw))
                return false;
            out = Value(static_cast<std::int32_t>(raw));
            return true;
        case N::UInt32:
            if (!Little(4, raw))
                return false;
            out = Value(static_cast<std::uint32_t>(raw));
            return true;
        case N::Int64:
            if (!Little(8, raw))
                return false;
            out = Value(static_cast<std::int64_t>(raw));
            return true;
        case N::UInt64:
            if (!Little(8, raw))
                return false;
            out = Value(raw);
            return true;
        case N::Single:
            if (!Little(4, raw))
            {
                return false;
            }
            out = Value(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
            return true;
        case N::Double:
            if (!Little(8, raw))
            {
                return false;
            }
            out = Value(std::bit_cast<double>(raw));
            return true;
        case N::Char:
        {
            const std::string_view rest(reinterpret_cast<const char*>(_data.data()) + _pos,
                                        _data.size() - _pos);
            if (rest.empty())
            {
                return Fail("Unexpected end of the graph");
            }
            std::size_t used = 0;
            bool valid = true;
            const std::uint32_t cp = Utf16::NextCodePoint(rest, used, valid);
            if (!valid || cp > 0xFFFF)
            {
                return Fail("Bad char value");
            }
            _pos += used;
            out = Value(static_cast<char16_t>(cp));
            return true;
        }
        default:
            return Fail("Unsupported primitive type " + std::to_string(type));
        }
    }

    std::size_t NewNode(NodeKind kind)
    {
        _nodes.emplace_back();
        _nodes.back().kind = kind;
        return _nodes.size() - 1;
    }

    bool Register(std::int32_t id, std::size_t node)
    {
        if (id == 0 || !_ids.emplace(id, node).second)
        {
            return Fail("Duplicate or zero object id " + std::to_string(id));
        }
        return true;
    }

    bool CountRecord()
    {
        if (++_records > _limits.maxRecords)
        {
            return Fail("Too many records");
        }
        return true;
    }

    bool ClassMetadata(std::uint8_t type, std::int32_t& id, std::size_t& meta)
    {
        Meta m;
        std::int32_t count = 0;
        if (!Int32(id) || !String(m.name) || !Int32(count))
        {
            return false;
        }
        if (count < 0 || static_cast<std::size_t>(count) > _limits.maxMembers)
        {
            return Fail("Class with " + std::to_string(count) + " members");
        }
        m.members.resize(static_cast<std::size_t>(count));
        for (auto& name : m.members)
        {
            if (!String(name))
            {
                return false;
            }
        }
        m.binaryTypes.resize(m.members.size());
        m.primitiveTypes.assign(m.members.size(), 0);
        for (auto& t : m.binaryTypes)
        {
            if (!Byte(t))
            {
                return false;
            }
        }
        for (std::size_t i = 0; i < m.members.size(); ++i)
        {
            std::string ignored;
            std::int32_t lib = 0;
            switch (m.binaryTypes[i])
            {
            case N::Primitive:
            case N::PrimitiveArray:
                if (!Byte(m.primitiveTypes[i]))
                {
                    return false;
                }
                if (PrimitiveSize(m.primitiveTypes[i]) == 0)
                {
                    return Fail("Unsupported primitive member type");
                }
                break;
            case N::SystemClass:
                if (!String(ignored))
                {
                    return false;
                }
                break;
            case N::Class:
                if (!String(ignored) || !Int32(lib))
                {
                    return false;
                }
                break;
            case N::String:
            case N::Object:
            case N::ObjectArray:
            case N::StringArray:
                break;
            default:
                return Fail("Unknown member type " + std::to_string(m.binaryTypes[i]));
            }
        }
        if (type == N::ClassWithMembersAndTypes)
        {
            std::int32_t lib = 0;
            if (!Int32(lib))
            {
                return false;
            }
            const auto found = _libraries.find(lib);
            if (found == _libraries.end())
            {
                return Fail("Class names an unknown library");
            }
            m.library = found->second;
        }
        if (!Classify(type, m))
        {
            return false;
        }
        _metas.push_back(std::move(m));
        meta = _metas.size() - 1;
        if (!_metaById.emplace(id, meta).second)
        {
            return Fail("Duplicate class id");
        }
        return true;
    }

    bool Classify(std::uint8_t type, Meta& m)
    {
        const bool system = type == N::SystemClassWithMembersAndTypes;
        if (system && (m.name == N::ByteDictionary || m.name == N::ObjectDictionary))
        {
            m.role = m.name == N::ByteDictionary ? Role::ByteDictionary : Role::ObjectDictionary;
            for (std::size_t i = 0; i < m.members.size(); ++i)
            {
                const auto& n = m.members[i];
                const bool counter = n == "Version" || n == "HashSize";
                if (counter && (m.binaryTypes[i] != N::Primitive || m.primitiveTypes[i] != N::Int32))
                {
                    return Fail("Dictionary counter of the wrong type");
                }
                if (!counter && n != "Comparer" && n != "KeyValuePairs")
                {
                    return Fail("Unknown dictionary member " + n);
                }
                if (!counter && m.binaryTypes[i] == N::Primitive)
                {
                    return Fail("Dictionary member of the wrong type");
                }
            }
            return true;
        }
        if (system && (m.name == N::BytePair || m.name == N::ObjectPair))
        {
            m.role = m.name == N::BytePair ? Role::BytePair : Role::ObjectPair;
            if (m.members.size() != 2 || m.members[0] != "key" || m.members[1] != "value")
            {
                return Fail("Malformed key/value pair class");
            }
            return true;
        }
        if (system && IsComparerName(m.name))
        {
            m.role = Role::Comparer;
            for (const auto t : m.binaryTypes)
            {
                if (t != N::Primitive)
                {
                    return Fail("Comparer with object members");
                }
            }
            return true;
        }
        if (type == N::ClassWithMembersAndTypes && m.members.size() == 1 && m.members[0] == "value__" &&
            m.binaryTypes[0] == N::Primitive && IsIntegerPrimitive(m.primitiveTypes[0]))
        {
            m.role = Role::Enum;
            return true;
        }
        return Fail("Class not allowed in a request: " + m.name.substr(0, 128));
    }

    bool Depth(int depth)
    {
        if (depth > _limits.maxDepth)
        {
            return Fail("Graph nested too deeply");
        }
        return true;
    }

    bool ClassBody(std::int32_t id, std::size_t meta, int depth, std::size_t& node)
    {
        node = NewNode(NodeKind::Class);
        _nodes[node].meta = meta;
        if (!Register(id, node))
        {
            return false;
        }
        const std::size_t count = _metas[meta].members.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            std::size_t child = 0;
            if (_metas[meta].binaryTypes[i] == N::Primitive)
            {
                child = NewNode(NodeKind::Primitive);
                Value v;
                if (!Primitive(_metas[meta].primitiveTypes[i], v))
                {
                    return false;
                }
                _nodes[child].value = std::move(v);
            }
            else
            {
                // The declared member type is not trusted: whatever record comes is read as such.
                std::uint8_t type = 0;
                if (!Byte(type) || !Record(type, depth + 1, false, child))
                {
                    return false;
                }
            }
            _nodes[node].children.push_back(child);
        }
        return true;
    }

    bool ArrayElements(std::size_t node, std::size_t length, int depth)
    {
        auto& children = _nodes[node].children;
        children.reserve(std::min(length, _data.size() - _pos));
        while (_nodes[node].children.size() < length)
        {
            std::uint8_t type = 0;
            if (!Byte(type))
            {
                return false;
            }
            if (type == N::ObjectNullMultiple256 || type == N::ObjectNullMultiple)
            {
                std::uint64_t n = 0;
                if (!CountRecord() || !Little(type == N::ObjectNullMultiple256 ? 1 : 4, n))
                {
                    return false;
                }
                if (n == 0 || n > length - _nodes[node].children.size())
                {
                    return Fail("Null run past the end of its array");
                }
                for (std::uint64_t i = 0; i < n; ++i)
                {
                    const std::size_t nullNode = NewNode(NodeKind::Null);
                    _nodes[node].children.push_back(nullNode);
                }
                continue;
            }
            std::size_t child = 0;
            if (!Record(type, depth + 1, false, child))
            {
                return false;
            }
            _nodes[node].children.push_back(child);
        }
        return true;
    }

    bool Length(std::int32_t& length, std::size_t minEach)
    {
        if (!Int32(length))
        {
            return false;
        }
        if (length < 0 || static_cast<std::size_t>(length) > _limits.maxArrayLength ||
            static_cast<std::uint64_t>(length) * minEach > _data.size() - _pos)
        {
            return Fail("Array length " + std::to_string(length) + " out of bounds");
        }
        return true;
    }

    bool PrimitiveElements(std::size_t node, std::uint8_t prim, std::size_t length)
    {
        Value array;
        if (prim == N::Byte)
        {
            const auto bytes = _data.subspan(_pos, length);
            array = Value(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            _pos += length;
        }
        else if (prim == N::Int32)
        {
            std::vector<std::int32_t> values(length);
            for (auto& v : values)
            {
                Int32(v);
            }
            array = Value(std::move(values));
        }
        else
        {
            TypedArray typed;
            typed.items.resize(length);
            for (auto& item : typed.items)
            {
                if (!Primitive(prim, item))
                {
                    return false;
                }
            }
            typed.elementCode = TypedValueProtocol::CodeOf(length ? typed.items[0] : Value());
            if (typed.elementCode == TypedValueProtocol::GpType::Null ||
                typed.elementCode == TypedValueProtocol::GpType::Custom)
            {
                typed.elementCode = 0;
            }
            array = Value(std::move(typed));
        }
        _nodes[node].value = std::move(array);
        return true;
    }

    // Reads one record whose type byte has been read; `topLevel` says it stands on its own.
    bool Record(std::uint8_t type, int depth, bool topLevel, std::size_t& node)
    {
        if (!CountRecord() || !Depth(depth))
        {
            return false;
        }
        while (type == N::BinaryLibrary)
        {
            std::int32_t id = 0;
            std::string name;
            if (!Int32(id) || !String(name))
            {
                return false;
            }
            if (!_libraries.emplace(id, std::move(name)).second)
            {
                return Fail("Duplicate library id");
            }
            if (!Byte(type) || !CountRecord())
            {
                return false;
            }
            if (topLevel && type == N::MessageEnd)
            {
                return Fail("Library without an object");
            }
        }
        std::int32_t id = 0;
        switch (type)
        {
        case N::ObjectNull:
        case N::MemberPrimitiveTyped:
        case N::MemberReference:
            if (topLevel)
            {
                return Fail("Member record outside an object");
            }
            if (type == N::ObjectNull)
            {
                node = NewNode(NodeKind::Null);
                return true;
            }
            if (type == N::MemberReference)
            {
                node = NewNode(NodeKind::Reference);
                return Int32(_nodes[node].ref);
            }
            {
                std::uint8_t prim = 0;
                Value v;
                if (!Byte(prim) || !Primitive(prim, v))
                {
                    return false;
                }
                node = NewNode(NodeKind::Primitive);
                _nodes[node].value = std::move(v);
                return true;
            }
        case N::BinaryObjectString:
        {
            std::string text;
            if (!Int32(id) || !String(text))
            {
                return false;
            }
            node = NewNode(NodeKind::String);
            _nodes[node].value = Value(std::move(text));
            return Register(id, node);
        }
        case N::ClassWithId:
        {
            std::int32_t metaId = 0;
            if (!Int32(id) || !Int32(metaId))
            {
                return false;
            }
            const auto meta = _metaById.find(metaId);
            if (meta == _metaById.end())
            {
                return Fail("Class refers to unknown metadata");
            }
            return ClassBody(id, meta->second, depth, node);
        }
        case N::SystemClassWithMembersAndTypes:
        case N::ClassWithMembersAndTypes:
        {
            std::size_t meta = 0;
            return ClassMetadata(type, id, meta) && ClassBody(id, meta, depth, node);
        }
        case N::ArraySinglePrimitive:
        {
            std::int32_t length = 0;
            std::uint8_t prim = 0;
            if (!Int32(id) || !Int32(length) || !Byte(prim))
            {
                return false;
            }
            const std::size_t size = PrimitiveSize(prim);
            if (size == 0)
            {
                return Fail("Unsupported primitive array type");
            }
            if (length < 0 || static_cast<std::size_t>(length) > _limits.maxArrayLength ||
                static_cast<std::uint64_t>(length) * size > _data.size() - _pos)
            {
                return Fail("Array length " + std::to_string(length) + " out of bounds");
            }
            node = NewNode(NodeKind::PrimitiveArray);
            return Register(id, node) && PrimitiveElements(node, prim, static_cast<std::size_t>(length));
        }
        case N::ArraySingleObject:
        case N::ArraySingleString:
        {
            std::int32_t length = 0;
            if (!Int32(id) || !Length(length, 1))
            {
                return false;
            }
            node = NewNode(type == N::ArraySingleObject ? NodeKind::ObjectArray : NodeKind::StringArray);
            return Register(id, node) && ArrayElements(node, static_cast<std::size_t>(length), depth);
        }
        case N::BinaryArray:
        {
            std::uint8_t arrayType = 0, elementType = 0;
            std::int32_t rank = 0, length = 0;
            if (!Int32(id) || !Byte(arrayType) || !Int32(rank))
            {
                return false;
            }
            if (arrayType != 0 || rank != 1)
            {
                return Fail("Only single-dimensional arrays are allowed");
            }
            if (!Length(length, 1) || !Byte(elementType))
            {
                return false;
            }
            NodeKind kind = NodeKind::ObjectArray;
            std::string className;
            std::uint8_t prim = 0;
            switch (elementType)
            {
            case N::Primitive:
                if (!Byte(prim) || PrimitiveSize(prim) == 0)
                {
                    return Fail("Unsupported primitive array type");
                }
                if (static_cast<std::uint64_t>(length) * PrimitiveSize(prim) > _data.size() - _pos)
                {
                    return Fail("Array length out of bounds");
                }
                node = NewNode(NodeKind::PrimitiveArray);
                return Register(id, node) && PrimitiveElements(node, prim, static_cast<std::size_t>(length));
            case N::String:
                kind = NodeKind::StringArray;
                break;
            case N::Object:
                kind = NodeKind::ObjectArray;
                break;
            case N::SystemClass:
                if (!String(className))
                {
                    return false;
                }
                if (className != N::BytePair && className != N::ObjectPair)
                {
                    return Fail("Array of a class not allowed in a request");
                }
                kind = NodeKind::PairArray;
                break;
            default:
                return Fail("Array element type not allowed in a request");
            }
            node = NewNode(kind);
            return Register(id, node) && ArrayElements(node, static_cast<std::size_t>(length), depth);
        }
        default:
            return Fail("Record type " + std::to_string(type) + " not allowed in a request");
        }
    }

    // Resolves references; a reference to an object being converted is a cycle.
    bool Resolve(std::size_t node, std::size_t& target)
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

    bool Convert(std::size_t start, int depth, Value& out)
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

    bool ConvertContainer(std::size_t index, int depth, Value& out)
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

    bool ConvertPairs(std::size_t pairsNode, bool byteKeys, int depth, Dictionary& dictionary)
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
} // namespace

bool NrbfReader::Deserialize(std::span<const std::uint8_t> bytes, Value& out, std::string* error,
                             const NrbfLimits& limits)
{
    Reader reader(bytes, error, limits);
    if (!reader.Run(out))
    {
        out.SetNull();
        return false;
    }
    return true;
}

} // namespace Corvid::Network
