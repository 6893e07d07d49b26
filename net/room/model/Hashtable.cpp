#include "net/room/model/Hashtable.h"

#include "framework/text/StringFormat.h"

namespace Corvid::Network::Utilities
{

namespace
{
const Value& NullValue()
{
    static const Value null;
    return null;
}
} // namespace

const Value* Hashtable::Find(const Value& key) const
{
    for (const auto& e : _table.entries)
    {
        if (e.key == key)
        {
            return &e.value;
        }
    }
    return nullptr;
}

const Value& Hashtable::operator[](const Value& key) const
{
    const Value* v = Find(key);
    return v ? *v : NullValue();
}

void Hashtable::Set(const Value& key, Value value)
{
    for (auto& e : _table.entries)
    {
        if (e.key == key)
        {
            e.value = std::move(value);
            return;
        }
    }
    _table.entries.push_back({key, std::move(value)});
}

bool Hashtable::Add(std::uint8_t key, Value value)
{
    const Value k(key);
    if (ContainsKey(k))
    {
        return false;
    }
    _table.entries.push_back({k, std::move(value)});
    return true;
}

bool Hashtable::Remove(const Value& key)
{
    for (auto it = _table.entries.begin(); it != _table.entries.end(); ++it)
    {
        if (it->key == key)
        {
            _table.entries.erase(it);
            return true;
        }
    }
    return false;
}

std::string Hashtable::ToString() const
{
    std::string text;
    bool first = true;
    for (const auto& e : _table.entries)
    {
        if (!first)
        {
            text += ", ";
        }
        first = false;
        if (e.value.IsNull())
        {
            text += ValueToString(e.key);
            text += '=';
            continue;
        }
        text += '(';
        text += KindName(e.key.Kind());
        text += ')';
        text += ValueToString(e.key);
        text += "=(";
        text += KindName(e.value.Kind());
        text += ')';
        text += ValueToString(e.value);
    }
    return text;
}

std::string ValueToString(const Value& value)
{
    if (const auto* s = value.Get<std::string>())
    {
        return *s;
    }
    if (const auto* b = value.Get<bool>())
    {
        return *b ? "True" : "False";
    }
    if (const auto* t = value.Get<Table>())
    {
        std::string text = "{";
        text += Hashtable(*t).ToString();
        text += '}';
        return text;
    }
    std::string text;
    std::visit(
        [&](const auto& x)
        {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
            {
                text = "null";
            }
            else if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, std::uint8_t> ||
                               std::is_same_v<T, std::int8_t>)
            {
                text = std::to_string(static_cast<int>(x));
            }
            else if constexpr (std::is_floating_point_v<T>)
            {
                text = FrameWork::Format("{0}", x);
            }
            else if constexpr (std::is_arithmetic_v<T>)
            {
                text = std::to_string(x);
            }
            else
            {
                text = KindName(value.Kind());
            }
        },
        value.Raw());
    return text;
}

} // namespace Corvid::Network::Utilities
