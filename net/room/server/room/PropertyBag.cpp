#include "net/room/server/room/PropertyBag.h"

#include <algorithm>
#include <string>

namespace Corvid::Network::Server
{

namespace
{

const std::vector<ValuePair>* PairsOf(const Value& v)
{
    if (const auto* t = v.Get<Table>())
    {
        return &t->entries;
    }
    if (const auto* d = v.Get<Dictionary>())
    {
        return &d->entries;
    }
    return nullptr;
}

// A collection's elements as values, one at a time, without copying the collection.
class Elements
{
public:
    explicit Elements(const Value& v) : _v(v) {}

    bool IsCollection() const
    {
        return _v.Is<std::vector<std::uint8_t>>() || _v.Is<std::vector<std::int32_t>>() ||
               _v.Is<std::vector<std::string>>() || _v.Is<ObjectArray>() || _v.Is<TypedArray>();
    }

    std::size_t Size() const
    {
        if (const auto* b = _v.Get<std::vector<std::uint8_t>>())
        {
            return b->size();
        }
        if (const auto* i = _v.Get<std::vector<std::int32_t>>())
        {
            return i->size();
        }
        if (const auto* s = _v.Get<std::vector<std::string>>())
        {
            return s->size();
        }
        if (const auto* o = _v.Get<ObjectArray>())
        {
            return o->items.size();
        }
        return _v.Get<TypedArray>()->items.size();
    }

    Value At(std::size_t i) const
    {
        if (const auto* b = _v.Get<std::vector<std::uint8_t>>())
        {
            return Value((*b)[i]);
        }
        if (const auto* n = _v.Get<std::vector<std::int32_t>>())
        {
            return Value((*n)[i]);
        }
        if (const auto* s = _v.Get<std::vector<std::string>>())
        {
            return Value((*s)[i]);
        }
        if (const auto* o = _v.Get<ObjectArray>())
        {
            return o->items[i];
        }
        return _v.Get<TypedArray>()->items[i];
    }

private:
    const Value& _v;
};

} // namespace

bool PropertyValueComparer::Compare(const Value& a, const Value& b)
{
    if (a.IsNull() || b.IsNull())
    {
        return a.IsNull() && b.IsNull();
    }
    const auto* da = PairsOf(a);
    const auto* db = PairsOf(b);
    if (da || db)
    {
        if (!da || !db || da->size() != db->size())
        {
            return false;
        }
        for (std::size_t i = 0; i < da->size(); ++i)
        {
            if (!Compare((*da)[i].key, (*db)[i].key) || !Compare((*da)[i].value, (*db)[i].value))
            {
                return false;
            }
        }
        return true;
    }
    const Elements ea(a);
    const Elements eb(b);
    if (ea.IsCollection() && eb.IsCollection())
    {
        // Same-typed collections of plain values need no element copies.
        if (a.Kind() == b.Kind() && a.Kind() != ValueKind::ObjectArray && a.Kind() != ValueKind::TypedArray)
        {
            return a == b;
        }
        const std::size_t n = ea.Size();
        if (n != eb.Size())
        {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!Compare(ea.At(i), eb.At(i)))
            {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

bool PropertyBag::Set(const Value& key, const Value& value)
{
    auto it =
        std::find_if(_entries.begin(), _entries.end(), [&key](const ValuePair& p) { return p.key == key; });
    if (DeleteNullProps && value.IsNull())
    {
        if (it == _entries.end())
        {
            return false;
        }
        _entries.erase(it);
        return true;
    }
    if (it != _entries.end())
    {
        if (PropertyValueComparer::Compare(it->value, value))
        {
            return false;
        }
        it->value = value;
        return true;
    }
    _entries.push_back({key, value});
    return true;
}

void PropertyBag::SetProperties(const Table& values)
{
    for (const auto& e : values.entries)
    {
        Set(e.key, e.value);
    }
}

const Value* PropertyBag::GetProperty(const Value& key) const
{
    for (const auto& e : _entries)
    {
        if (e.key == key)
        {
            return &e.value;
        }
    }
    return nullptr;
}

const Value* PropertyBag::GetProperty(std::uint8_t key) const
{
    for (const auto& e : _entries)
    {
        const auto* k = e.key.Get<std::uint8_t>();
        if (k && *k == key)
        {
            return &e.value;
        }
    }
    return nullptr;
}

Table PropertyBag::ToGenericDictionary() const
{
    return Table{_entries};
}

} // namespace Corvid::Network::Server
