#include "net/room/wire/Value.h"

namespace Corvid::Network
{

DictionaryType DictionaryType::Nested() const
{
    DictionaryType nested;
    nested.levels = static_cast<std::uint8_t>(levels > 1 ? levels - 1 : 1);
    for (int i = 2; i < 2 * MaxLevels; ++i)
    {
        nested.codes[i - 2] = codes[i];
    }
    return nested;
}

bool DictionaryType::operator==(const DictionaryType& other) const
{
    if (levels != other.levels)
    {
        return false;
    }
    for (int i = 0; i < 2 * levels; ++i)
    {
        if (codes[i] != other.codes[i])
        {
            return false;
        }
    }
    return true;
}

bool ObjectArray::operator==(const ObjectArray& o) const
{
    return items == o.items;
}

bool TypedArray::operator==(const TypedArray& o) const
{
    return elementCode == o.elementCode && customCode == o.customCode && dictionaryType == o.dictionaryType &&
           items == o.items;
}

bool Table::operator==(const Table& o) const
{
    return entries == o.entries;
}

bool Dictionary::operator==(const Dictionary& o) const
{
    return type == o.type && entries == o.entries;
}

bool EventData::operator==(const EventData& o) const
{
    return code == o.code && parameters == o.parameters;
}

bool Value::IsPrimitive() const
{
    const auto k = Kind();
    return k >= ValueKind::Bool && k <= ValueKind::Char;
}

const char* KindName(ValueKind kind)
{
    switch (kind)
    {
    case ValueKind::Null:
        return "null";
    case ValueKind::Bool:
        return "Boolean";
    case ValueKind::Byte:
        return "Byte";
    case ValueKind::SByte:
        return "SByte";
    case ValueKind::Int16:
        return "Int16";
    case ValueKind::UInt16:
        return "UInt16";
    case ValueKind::Int32:
        return "Int32";
    case ValueKind::UInt32:
        return "UInt32";
    case ValueKind::Int64:
        return "Int64";
    case ValueKind::UInt64:
        return "UInt64";
    case ValueKind::Single:
        return "Single";
    case ValueKind::Double:
        return "Double";
    case ValueKind::Char:
        return "Char";
    case ValueKind::String:
        return "String";
    case ValueKind::ByteArray:
        return "Byte[]";
    case ValueKind::Int32Array:
        return "Int32[]";
    case ValueKind::StringArray:
        return "String[]";
    case ValueKind::ObjectArray:
        return "Object[]";
    case ValueKind::TypedArray:
        return "Array";
    case ValueKind::Table:
        return "Hashtable";
    case ValueKind::Dictionary:
        return "Dictionary";
    case ValueKind::EventData:
        return "EventData";
    case ValueKind::Vector2:
        return "Vector2";
    case ValueKind::Vector3:
        return "Vector3";
    case ValueKind::Quaternion:
        return "Quaternion";
    case ValueKind::Custom:
        return "Custom";
    case ValueKind::Enum:
        return "Enum";
    }
    return "?";
}

} // namespace Corvid::Network
