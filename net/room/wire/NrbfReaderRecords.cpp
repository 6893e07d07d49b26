// Records of the object graph read into nodes: objects, strings, arrays and references, within the limits.
#include "net/room/wire/NrbfReaderGraph.h"

#include <algorithm>

#include "net/room/wire/TypedValueProtocol.h"

namespace Corvid::Network::NrbfDetail
{

std::size_t Reader::NewNode(NodeKind kind)
{
    _nodes.emplace_back();
    _nodes.back().kind = kind;
    return _nodes.size() - 1;
}

bool Reader::Register(std::int32_t id, std::size_t node)
{
    if (id == 0 || !_ids.emplace(id, node).second)
    {
        return Fail("Duplicate or zero object id " + std::to_string(id));
    }
    return true;
}

bool Reader::CountRecord()
{
    if (++_records > _limits.maxRecords)
    {
        return Fail("Too many records");
    }
    return true;
}

bool Reader::Depth(int depth)
{
    if (depth > _limits.maxDepth)
    {
        return Fail("Graph nested too deeply");
    }
    return true;
}

bool Reader::ArrayElements(std::size_t node, std::size_t length, int depth)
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

bool Reader::Length(std::int32_t& length, std::size_t minEach)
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

bool Reader::PrimitiveElements(std::size_t node, std::uint8_t prim, std::size_t length)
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

bool Reader::Record(std::uint8_t type, int depth, bool topLevel, std::size_t& node)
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

} // namespace Corvid::Network::NrbfDetail
