#include "net/room/wire/NrbfWriter.h"

#include <bit>
#include <deque>
#include <map>

#include "net/room/wire/NrbfNames.h"
#include "net/room/wire/TypedValueProtocol.h"
#include "net/room/wire/Utf16.h"

namespace Corvid::Network
{

namespace
{
using N = NrbfNames;

// The dictionary's bucket count after adding `count` entries one by one, as .NET grows it.
std::int32_t HashSizeFor(std::size_t count)
{
    static constexpr std::int32_t primes[] = {
        3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
        107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
        919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
        7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
        52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
        389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
        2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    auto getPrime = [](std::int64_t min) -> std::int32_t
    {
        for (const auto p : primes)
        {
            if (p >= min)
            {
                return p;
            }
        }
        for (std::int64_t i = min | 1; i < INT32_MAX; i += 2)
        {
            bool prime = true;
            for (std::int64_t d = 3; d * d <= i; d += 2)
            {
                if (i % d == 0)
                {
                    prime = false;
                    break;
                }
            }
            if (prime && (i - 1) % 101 != 0)
            {
                return static_cast<std::int32_t>(i);
            }
        }
        return static_cast<std::int32_t>(min);
    };
    std::int32_t size = 0;
    for (std::size_t added = 0; added < count; ++added)
    {
        if (size == 0)
        {
            size = getPrime(0);
        }
        else if (static_cast<std::int64_t>(added) == size)
        {
            size = getPrime(2 * static_cast<std::int64_t>(size));
        }
    }
    return size;
}

int PrimitiveTypeOf(ValueKind kind)
{
    switch (kind)
    {
    case ValueKind::Bool:
        return N::Boolean;
    case ValueKind::Byte:
        return N::Byte;
    case ValueKind::SByte:
        return N::SByte;
    case ValueKind::Int16:
        return N::Int16;
    case ValueKind::UInt16:
        return N::UInt16;
    case ValueKind::Int32:
        return N::Int32;
    case ValueKind::UInt32:
        return N::UInt32;
    case ValueKind::Int64:
        return N::Int64;
    case ValueKind::UInt64:
        return N::UInt64;
    case ValueKind::Single:
        return N::Single;
    case ValueKind::Double:
        return N::Double;
    case ValueKind::Char:
        return N::Char;
    default:
        return 0;
    }
}

int PrimitiveTypeOfCode(std::uint8_t code)
{
    using G = TypedValueProtocol::GpType;
    switch (code)
    {
    case G::Boolean:
        return N::Boolean;
    case G::Byte:
        return N::Byte;
    case G::Short:
        return N::Int16;
    case G::Integer:
        return N::Int32;
    case G::Long:
        return N::Int64;
    case G::Float:
        return N::Single;
    case G::Double:
        return N::Double;
    default:
        return 0;
    }
}

class Writer
{
public:
    Writer(std::vector<std::uint8_t>& out, std::string* error) : _out(out), _error(error) {}

    bool Fail(std::string text)
    {
        if (_error && _error->empty())
        {
            *_error = std::move(text);
        }
        return false;
    }

    void Byte(std::uint8_t b) { _out.push_back(b); }
    void Int32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
        {
            _out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        }
    }
    void Little(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void String(std::string_view s)
    {
        std::size_t n = s.size();
        do
        {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n)
            {
                b |= 0x80;
            }
            _out.push_back(b);
        } while (n);
        _out.insert(_out.end(), s.begin(), s.end());
    }

    void PrimitiveValue(const Value& v)
    {
        switch (v.Kind())
        {
        case ValueKind::Bool:
            Byte(*v.Get<bool>() ? 1 : 0);
            break;
        case ValueKind::Byte:
            Byte(*v.Get<std::uint8_t>());
            break;
        case ValueKind::SByte:
            Byte(static_cast<std::uint8_t>(*v.Get<std::int8_t>()));
            break;
        case ValueKind::Int16:
            Little(static_cast<std::uint16_t>(*v.Get<std::int16_t>()), 2);
            break;
        case ValueKind::UInt16:
            Little(*v.Get<std::uint16_t>(), 2);
            break;
        case ValueKind::Int32:
            Little(static_cast<std::uint32_t>(*v.Get<std::int32_t>()), 4);
            break;
        case ValueKind::UInt32:
            Little(*v.Get<std::uint32_t>(), 4);
            break;
        case ValueKind::Int64:
            Little(static_cast<std::uint64_t>(*v.Get<std::int64_t>()), 8);
            break;
        case ValueKind::UInt64:
            Little(*v.Get<std::uint64_t>(), 8);
            break;
        case ValueKind::Single:
            Little(std::bit_cast<std::uint32_t>(*v.Get<float>()), 4);
            break;
        case ValueKind::Double:
            Little(std::bit_cast<std::uint64_t>(*v.Get<double>()), 8);
            break;
        case ValueKind::Char:
        {
            std::uint32_t c = *v.Get<char16_t>();
            if (c >= 0xD800 && c <= 0xDFFF)
            {
                c = 0xFFFD;
            }
            std::string utf8;
            Utf16::AppendCodePoint(c, utf8);
            _out.insert(_out.end(), utf8.begin(), utf8.end());
            break;
        }
        default:
            break;
        }
    }

    // A value in a member or element slot typed as Object.
    bool Member(const Value& v)
    {
        if (v.IsNull())
        {
            Byte(N::ObjectNull);
            return true;
        }
        if (const int prim = PrimitiveTypeOf(v.Kind()))
        {
            Byte(N::MemberPrimitiveTyped);
            Byte(static_cast<std::uint8_t>(prim));
            PrimitiveValue(v);
            return true;
        }
        if (const auto* s = v.Get<std::string>())
        {
            Byte(N::BinaryObjectString);
            Int32(_nextId++);
            String(*s);
            return true;
        }
        const std::int32_t id = _nextId++;
        Byte(N::MemberReference);
        Int32(id);
        _pending.push_back({id, Pending::Object, &v});
        return true;
    }

    bool Root(const Value& root)
    {
        if (root.IsNull())
        {
            return Fail("Object Graph cannot be null.");
        }
        if (root.IsPrimitive())
        {
            return Fail(std::string("Cannot serialize a bare ") + KindName(root.Kind()) + " as a graph");
        }
        Byte(N::SerializedStreamHeader);
        Int32(1);
        Int32(-1);
        Int32(1);
        Int32(0);
        _nextId = 2;
        if (!Object(1, root))
        {
            return false;
        }
        while (!_pending.empty())
        {
            const Pending p = _pending.front();
            _pending.pop_front();
            bool ok = false;
            switch (p.what)
            {
            case Pending::Object:
                ok = Object(p.id, *p.value);
                break;
            case Pending::ByteComparer:
                ok = Comparer(p.id, N::ByteComparer);
                break;
            case Pending::ObjectComparer:
                ok = Comparer(p.id, N::ObjectComparer);
                break;
            case Pending::BytePairs:
                ok = Pairs(p.id, *p.value, true);
                break;
            case Pending::ObjectPairs:
                ok = Pairs(p.id, *p.value, false);
                break;
            }
            if (!ok)
            {
                return false;
            }
        }
        Byte(N::MessageEnd);
        return true;
    }

private:
    struct Pending
    {
        enum What
        {
            Object,
            ByteComparer,
            ObjectComparer,
            BytePairs,
            ObjectPairs
        };
        std::int32_t id;
        What what;
        const Value* value;
    };

    static const std::vector<ValuePair>* EntriesOf(const Value& v, bool& byteKeys)
    {
        if (const auto* t = v.Get<Table>())
        {
            byteKeys = false;
            return &t->entries;
        }
        if (const auto* d = v.Get<Dictionary>())
        {
            if (d->type.levels == 1 && d->type.ValueCode() == 0 &&
                (d->type.KeyCode() == 0 || d->type.KeyCode() == TypedValueProtocol::GpType::Byte))
            {
                byteKeys = d->type.KeyCode() != 0;
                return &d->entries;
            }
        }
        return nullptr;
    }

    bool Object(std::int32_t id, const Value& v)
    {
        if (++_depth > TypedValueProtocol::MaxDepth)
        {
            return Fail("Graph nested too deeply");
        }
        const bool ok = ObjectRecord(id, v);
        --_depth;
        return ok;
    }

    bool ObjectRecord(std::int32_t id, const Value& v)
    {
        switch (v.Kind())
        {
        case ValueKind::String:
            Byte(N::BinaryObjectString);
            Int32(id);
            String(*v.Get<std::string>());
            return true;
        case ValueKind::ByteArray:
        {
            const auto& b = *v.Get<std::vector<std::uint8_t>>();
            Byte(N::ArraySinglePrimitive);
            Int32(id);
            Int32(static_cast<std::int32_t>(b.size()));
            Byte(N::Byte);
            _out.insert(_out.end(), b.begin(), b.end());
            return true;
        }
        case ValueKind::Int32Array:
        {
            const auto& a = *v.Get<std::vector<std::int32_t>>();
            Byte(N::ArraySinglePrimitive);
            Int32(id);
            Int32(static_cast<std::int32_t>(a.size()));
            Byte(N::Int32);
            for (const auto x : a)
            {
                Int32(x);
            }
            return true;
        }
        case ValueKind::TypedArray:
        {
            const auto& a = *v.Get<TypedArray>();
            int prim =
                a.items.empty() ? PrimitiveTypeOfCode(a.elementCode) : PrimitiveTypeOf(a.items[0].Kind());
            for (const auto& item : a.items)
            {
                if (PrimitiveTypeOf(item.Kind()) != prim)
                {
                    prim = 0;
                }
            }
            if (prim == 0)
            {
                return Fail("Only arrays of one primitive type can be serialized");
            }
            Byte(N::ArraySinglePrimitive);
            Int32(id);
            Int32(static_cast<std::int32_t>(a.items.size()));
            Byte(static_cast<std::uint8_t>(prim));
            for (const auto& item : a.items)
            {
                PrimitiveValue(item);
            }
            return true;
        }
        case ValueKind::StringArray:
        {
            const auto& a = *v.Get<std::vector<std::string>>();
            Byte(N::ArraySingleString);
            Int32(id);
            Int32(static_cast<std::int32_t>(a.size()));
            for (const auto& s : a)
            {
                Byte(N::BinaryObjectString);
                Int32(_nextId++);
                String(s);
            }
            return true;
        }
        case ValueKind::ObjectArray:
        {
            const auto& a = *v.Get<ObjectArray>();
            Byte(N::ArraySingleObject);
            Int32(id);
            Int32(static_cast<std::int32_t>(a.items.size()));
            for (const auto& item : a.items)
            {
                if (!Member(item))
                {
                    return false;
                }
            }
            return true;
        }
        case ValueKind::Enum:
        {
            const auto& e = *v.Get<EnumValue>();
            const int prim = PrimitiveTypeOf(e.underlying);
            if (prim == 0 || e.underlying == ValueKind::Bool || e.underlying == ValueKind::Single ||
                e.underlying == ValueKind::Double || e.underlying == ValueKind::Char)
            {
                return Fail("Enumeration values need an integer underlying type");
            }
            auto lib = _libraries.find(e.libraryName);
            if (lib == _libraries.end())
            {
                const std::int32_t libId = _nextId++;
                Byte(N::BinaryLibrary);
                Int32(libId);
                String(e.libraryName);
                lib = _libraries.emplace(e.libraryName, libId).first;
            }
            if (BeginClass(N::ClassWithMembersAndTypes, id, e.typeName, 1))
            {
                String("value__");
                Byte(N::Primitive);
                Byte(static_cast<std::uint8_t>(prim));
                Int32(lib->second);
            }
            Little(static_cast<std::uint64_t>(e.value), prim == N::Int64 || prim == N::UInt64   ? 8
                                                        : prim == N::Int32 || prim == N::UInt32 ? 4
                                                        : prim == N::Int16 || prim == N::UInt16 ? 2
                                                                                                : 1);
            return true;
        }
        default:
            break;
        }
        bool byteKeys = false;
        const auto* entries = EntriesOf(v, byteKeys);
        if (!entries)
        {
            return Fail(std::string("Cannot serialize value of type ") + KindName(v.Kind()));
        }
        const bool empty = entries->empty();
        if (BeginClass(N::SystemClassWithMembersAndTypes, id,
                       byteKeys ? N::ByteDictionary : N::ObjectDictionary, empty ? 3 : 4))
        {
            String("Version");
            String("Comparer");
            String("HashSize");
            if (!empty)
            {
                String("KeyValuePairs");
            }
            Byte(N::Primitive);
            Byte(N::SystemClass);
            Byte(N::Primitive);
            if (!empty)
            {
                Byte(N::SystemClass);
            }
            Byte(N::Int32);
            String(byteKeys ? N::ByteComparer : N::ObjectComparer);
            Byte(N::Int32);
            if (!empty)
            {
                String(std::string(byteKeys ? N::BytePair : N::ObjectPair) + "[]");
            }
        }
        Int32(static_cast<std::int32_t>(entries->size()));
        const std::int32_t comparerId = _nextId++;
        Byte(N::MemberReference);
        Int32(comparerId);
        _pending.push_back({comparerId, byteKeys ? Pending::ByteComparer : Pending::ObjectComparer, nullptr});
        Int32(HashSizeFor(entries->size()));
        if (!empty)
        {
            const std::int32_t pairsId = _nextId++;
            Byte(N::MemberReference);
            Int32(pairsId);
            _pending.push_back({pairsId, byteKeys ? Pending::BytePairs : Pending::ObjectPairs, &v});
        }
        return true;
    }

    // Starts a class record. A class already described refers to that description instead, as
    // the standard serialiser does; true means the member names and types must follow.
    bool BeginClass(std::uint8_t record, std::int32_t id, std::string_view name, int memberCount)
    {
        std::string key(name);
        key += '#';
        key += std::to_string(memberCount);
        const auto found = _metadata.find(key);
        if (found != _metadata.end())
        {
            Byte(N::ClassWithId);
            Int32(id);
            Int32(found->second);
            return false;
        }
        _metadata.emplace(std::move(key), id);
        Byte(record);
        Int32(id);
        String(name);
        Int32(memberCount);
        return true;
    }

    bool Comparer(std::int32_t id, std::string_view name)
    {
        BeginClass(N::SystemClassWithMembersAndTypes, id, name, 0);
        return true;
    }

    bool Pairs(std::int32_t id, const Value& dictionary, bool byteKeys)
    {
        bool keys = false;
        const auto& entries = *EntriesOf(dictionary, keys);
        Byte(N::BinaryArray);
        Int32(id);
        Byte(0); // single-dimensional
        Int32(1);
        Int32(static_cast<std::int32_t>(entries.size()));
        Byte(N::SystemClass);
        String(byteKeys ? N::BytePair : N::ObjectPair);
        for (const auto& e : entries)
        {
            // Pairs are value types: written inline, with negative ids.
            const std::int32_t pairId = -(_nextId++);
            if (BeginClass(N::SystemClassWithMembersAndTypes, pairId, byteKeys ? N::BytePair : N::ObjectPair,
                           2))
            {
                String("key");
                String("value");
                if (byteKeys)
                {
                    Byte(N::Primitive);
                    Byte(N::Object);
                    Byte(N::Byte);
                }
                else
                {
                    Byte(N::Object);
                    Byte(N::Object);
                }
            }
            if (byteKeys)
            {
                const auto* key = e.key.Get<std::uint8_t>();
                if (!key)
                {
                    return Fail("A byte-keyed dictionary holds a key that is not a byte");
                }
                Byte(*key);
            }
            else
            {
                if (e.key.IsNull())
                {
                    return Fail("Dictionary keys cannot be null");
                }
                if (!Member(e.key))
                {
                    return false;
                }
            }
            if (!Member(e.value))
            {
                return false;
            }
        }
        return true;
    }

    std::vector<std::uint8_t>& _out;
    std::string* _error;
    std::int32_t _nextId = 1;
    int _depth = 0;
    std::deque<Pending> _pending;
    std::map<std::string, std::int32_t> _libraries;
    std::map<std::string, std::int32_t> _metadata;
};
} // namespace

bool NrbfWriter::Serialize(const Value& root, std::vector<std::uint8_t>& out, std::string* error)
{
    out.clear();
    Writer w(out, error);
    if (!w.Root(root))
    {
        out.clear();
        return false;
    }
    return true;
}

} // namespace Corvid::Network
