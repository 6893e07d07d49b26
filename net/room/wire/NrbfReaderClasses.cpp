// Class records of the object graph: their metadata, the classes allowed and the class bodies.
#include "net/room/wire/NrbfReaderGraph.h"

namespace Corvid::Network::NrbfDetail
{

namespace
{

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

} // namespace

bool Reader::ClassMetadata(std::uint8_t type, std::int32_t& id, std::size_t& meta)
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

bool Reader::Classify(std::uint8_t type, Meta& m)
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

bool Reader::ClassBody(std::int32_t id, std::size_t meta, int depth, std::size_t& node)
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

} // namespace Corvid::Network::NrbfDetail
