#include "net/room/model/Extensions.h"

#include <algorithm>

#include "net/room/wire/Utf16.h"

namespace Corvid::Network::Utilities
{

void Extensions::Merge(Hashtable& target, const Hashtable* addition)
{
    if (!addition || addition == &target)
    {
        return;
    }
    for (const auto& e : *addition)
    {
        target.Set(e.key, e.value);
    }
}

void Extensions::MergeStringKeys(Hashtable& target, const Hashtable* addition)
{
    if (!addition || addition == &target)
    {
        return;
    }
    for (const auto& e : *addition)
    {
        if (e.key.Is<std::string>())
        {
            target.Set(e.key, e.value);
        }
    }
}

Hashtable Extensions::StripToStringKeys(const Hashtable* table)
{
    Hashtable result;
    if (!table)
    {
        return result;
    }
    for (const auto& e : *table)
    {
        if (e.key.Is<std::string>())
        {
            result.Set(e.key, e.value);
        }
    }
    return result;
}

void Extensions::StripKeysWithNullValues(Hashtable& table)
{
    auto& entries = table.MutableTable().entries;
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const ValuePair& e) { return e.value.IsNull(); }),
        entries.end());
}

bool Extensions::Contains(const std::vector<std::int32_t>* array, std::int32_t value)
{
    return array && std::find(array->begin(), array->end(), value) != array->end();
}

std::string Extensions::ToStringFull(const Hashtable* table)
{
    return table ? table->ToString() : std::string();
}

std::string Extensions::ToStringFull(std::span<const Value> array)
{
    std::string text;
    for (std::size_t i = 0; i < array.size(); ++i)
    {
        if (i > 0)
        {
            text += ", ";
        }
        text += ValueToString(array[i]);
    }
    return text;
}

std::int32_t Extensions::GetStableHashCode(std::string_view text)
{
    return Corvid::Network::GetStableHashCode(text);
}

} // namespace Corvid::Network::Utilities
