#include "net/room/wire/NetSupport.h"

#include <chrono>
#include <cstdio>

#include "net/room/wire/NrbfWriter.h"
#include "net/room/wire/TypedValueProtocol.h"

namespace Corvid::Network
{

namespace
{
const std::vector<ValuePair>* EntriesOf(const Value& v)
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

void SetError(std::string* error, const char* text)
{
    if (error && error->empty())
    {
        *error = text;
    }
}

std::string ValueText(const Value& v, bool includeTypes);

std::string EntriesText(const std::vector<ValuePair>& entries, bool includeTypes)
{
    std::string text = "{";
    bool first = true;
    for (const auto& e : entries)
    {
        if (!first)
        {
            text += ", ";
        }
        first = false;
        if (includeTypes)
        {
            text += std::string("(") + KindName(e.key.Kind()) + ")" + ValueText(e.key, true) + "=(" +
                    KindName(e.value.Kind()) + ")" + ValueText(e.value, true);
        }
        else
        {
            text += ValueText(e.key, false) + "=" + ValueText(e.value, false);
        }
    }
    return text + "}";
}

std::string ValueText(const Value& v, bool includeTypes)
{
    if (const auto* entries = EntriesOf(v))
    {
        return EntriesText(*entries, includeTypes);
    }
    if (const auto* bytes = v.Get<std::vector<std::uint8_t>>())
    {
        return "byte[" + std::to_string(bytes->size()) + "]";
    }
    if (const auto* s = v.Get<std::string>())
    {
        return *s;
    }
    if (const auto* b = v.Get<bool>())
    {
        return *b ? "True" : "False";
    }
    if (const auto* e = v.Get<EnumValue>())
    {
        return std::to_string(e->value);
    }
    std::string text;
    std::visit(
        [&text](const auto& x)
        {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
            {
                text = "null";
            }
            else if constexpr (std::is_same_v<T, char16_t>)
            {
                text = std::to_string(static_cast<int>(x));
            }
            else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>)
            {
                text = std::to_string(static_cast<int>(x));
            }
            else if constexpr (std::is_arithmetic_v<T>)
            {
                text = std::to_string(x);
            }
            else
            {
                text = "<object>";
            }
        },
        v.Raw());
    if (text == "<object>")
    {
        text = std::string(KindName(v.Kind()));
    }
    return text;
}
} // namespace

bool NetSupport::FromDictionaryToByteArray(const Value& dictionary, std::vector<std::uint8_t>& out,
                                           std::string* error)
{
    const auto* d = dictionary.Get<Dictionary>();
    if (!d || d->type.levels != 1 || d->type.KeyCode() != TypedValueProtocol::GpType::Byte ||
        d->type.ValueCode() != 0)
    {
        SetError(error, "Only a dictionary from byte keys to object values can be serialized");
        return false;
    }
    return NrbfWriter::Serialize(dictionary, out, error);
}

bool NetSupport::FromByteArrayToDictionary(std::span<const std::uint8_t> bytes, Value& dictionary,
                                           std::string* error, const NrbfLimits& limits)
{
    if (!NrbfReader::Deserialize(bytes, dictionary, error, limits))
    {
        return false;
    }
    const auto* d = dictionary.Get<Dictionary>();
    if (!d || d->type.KeyCode() != TypedValueProtocol::GpType::Byte)
    {
        dictionary.SetNull();
        SetError(error, "Specified cast is not valid.");
        return false;
    }
    return true;
}

bool NetSupport::ToDictionary(const Value& table, Value& dictionary, std::string* error)
{
    const auto* entries = EntriesOf(table);
    if (!entries)
    {
        SetError(error, "Not a property table");
        return false;
    }
    Dictionary result;
    result.entries.reserve(entries->size());
    for (const auto& e : *entries)
    {
        if (e.key.Is<std::uint8_t>() || e.value.IsNull() || IsSupported(e.value))
        {
            result.entries.push_back(e);
            continue;
        }
        std::vector<std::uint8_t> bytes;
        if (!NrbfWriter::Serialize(e.value, bytes, error))
        {
            return false;
        }
        result.entries.push_back({e.key, Value(std::move(bytes))});
    }
    dictionary = Value(std::move(result));
    return true;
}

bool NetSupport::ToHashtable(const Value& dictionary, Value& table, std::string* error,
                             const NrbfLimits& limits)
{
    const auto* entries = EntriesOf(dictionary);
    if (!entries)
    {
        SetError(error, "Not a dictionary");
        return false;
    }
    Table result;
    result.entries.reserve(entries->size());
    for (const auto& e : *entries)
    {
        const auto* bytes = e.value.Get<std::vector<std::uint8_t>>();
        if (e.key.Is<std::uint8_t>() || !bytes)
        {
            result.entries.push_back(e);
            continue;
        }
        Value decoded;
        if (!NrbfReader::Deserialize(*bytes, decoded, error, limits))
        {
            return false;
        }
        result.entries.push_back({e.key, std::move(decoded)});
    }
    table = Value(std::move(result));
    return true;
}

bool NetSupport::IsSupported(const Value& value)
{
    return !value.IsNull() && (value.IsPrimitive() || value.Is<std::string>());
}

std::int32_t NetSupport::GetTickCount()
{
    static const auto start = std::chrono::steady_clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}

std::string NetSupport::DictionaryToString(const Value& dictionary, bool includeTypes)
{
    return ValueText(dictionary, includeTypes);
}

std::string NetSupport::ByteArrayToString(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        char hex[4];
        std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : "-%02X", bytes[i]);
        text += hex;
    }
    return text;
}

} // namespace Corvid::Network
