#pragma once
// Reads plain records from JSON. A record lists its fields once:
//
//     void Fields(FrameWork::JsonReader& r) { r.Field("port", port); r.Field("relaxConfig", relaxConfig); }
//
// Keys are the field names exactly. Absent keys keep the value the constructor gave, unknown keys are
// ignored, a present list replaces the default list whole, and an optional sub-record is created (with
// its own defaults) when its key is present. A value of the wrong type or out of its field's range is an
// error "path: message" and the field keeps its value. Nothing here throws.
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace FrameWork
{

class JsonReader;

template <typename T>
concept JsonRecord = requires(T& t, JsonReader& r)
{
    t.Fields(r);
};

class JsonReader
{
public:
    JsonReader(const nlohmann::json& object, std::string path, std::vector<std::string>& errors)
        : _node(object), _path(std::move(path)), _errors(errors)
    {
        if (!_node.is_object())
            Fail("expected an object");
    }

    template <typename T> void Field(std::string_view name, T& value)
    {
        if (!_node.is_object())
            return;
        const auto it = _node.find(name);
        if (it == _node.end())
            return;
        Read(*it, PathOf(name), value);
    }

    // Parses a whole text; on failure `error` reads "<file>:<line>:<column>: <reason>", or "<file>:
    // <reason>" for a number beyond a double's range.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view file,
                                               std::string& error);

    // Reads a record from a document; false with the errors joined into `error` (naming `file`).
    template <JsonRecord T>
    static bool ReadRecord(const nlohmann::json& doc, std::string_view file, T& record, std::string& error)
    {
        std::vector<std::string> errors;
        JsonReader reader(doc, {}, errors);
        record.Fields(reader);
        if (errors.empty())
            return true;
        error = std::string(file) + ": ";
        for (size_t i = 0; i < errors.size(); ++i)
            error += (i ? "; " : "") + errors[i];
        return false;
    }

    // Longest list a record may hold in one field.
    static constexpr size_t kMaxListLength = 1u << 16;

private:
    std::string PathOf(std::string_view name) const
    {
        return _path.empty() ? std::string(name) : _path + "." + std::string(name);
    }
    void Fail(std::string_view message) { FailAt(_path, message); }
    void FailAt(const std::string& path, std::string_view message)
    {
        if (_errors.size() < 20)
            _errors.push_back((path.empty() ? std::string("(top)") : path) + ": " + std::string(message));
    }

    void Read(const nlohmann::json& j, const std::string& path, bool& value)
    {
        if (j.is_boolean())
            value = j.get<bool>();
        else
            FailAt(path, "expected true or false");
    }
    void Read(const nlohmann::json& j, const std::string& path, std::string& value)
    {
        if (j.is_string())
            value = j.get<std::string>();
        else if (j.is_null())
            value.clear();
        else
            FailAt(path, "expected a string");
    }
    template <typename F>
    requires std::floating_point<F>
    void Read(const nlohmann::json& j, const std::string& path, F& value)
    {
        if (j.is_number())
            value = static_cast<F>(j.get<double>());
        else
            FailAt(path, "expected a number");
    }
    template <typename I>
    requires(std::integral<I> && !std::same_as<I, bool>) void Read(const nlohmann::json& j,
                                                                   const std::string& path, I& value)
    {
        if (j.is_number_unsigned())
        {
            const uint64_t v = j.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<I>::max()))
                value = static_cast<I>(v);
            else
                FailAt(path, "out of range");
        }
        else if (j.is_number_integer())
        {
            const int64_t v = j.get<int64_t>();
            if constexpr (std::is_signed_v<I>)
            {
                if (v >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
                    v <= static_cast<int64_t>(std::numeric_limits<I>::max()))
                    value = static_cast<I>(v);
                else
                    FailAt(path, "out of range");
            }
            else
            {
                FailAt(path, "out of range");
            }
        }
        else
        {
            FailAt(path, "expected an integer");
        }
    }
    template <typename E>
    requires std::is_enum_v<E>
    void Read(const nlohmann::json& j, const std::string& path, E& value)
    {
        std::underlying_type_t<E> raw = static_cast<std::underlying_type_t<E>>(value);
        const size_t before = _errors.size();
        Read(j, path, raw);
        if (_errors.size() == before)
            value = static_cast<E>(raw);
    }
    template <JsonRecord R> void Read(const nlohmann::json& j, const std::string& path, R& record)
    {
        if (!j.is_object())
        {
            FailAt(path, "expected an object");
            return;
        }
        JsonReader inner(j, path, _errors);
        record.Fields(inner);
    }
    template <JsonRecord R>
    void Read(const nlohmann::json& j, const std::string& path, std::optional<R>& record)
    {
        if (j.is_null())
        {
            record.reset();
            return;
        }
        R fresh;
        const size_t before = _errors.size();
        Read(j, path, fresh);
        if (_errors.size() == before)
            record = std::move(fresh);
    }
    // A value that may be null (a text or a list the record leaves unset): null resets it.
    template <typename T>
    requires(!JsonRecord<T>) void Read(const nlohmann::json& j, const std::string& path,
                                       std::optional<T>& value)
    {
        if (j.is_null())
        {
            value.reset();
            return;
        }
        T fresh{};
        const size_t before = _errors.size();
        Read(j, path, fresh);
        if (_errors.size() == before)
            value = std::move(fresh);
    }
    template <typename T> void Read(const nlohmann::json& j, const std::string& path, std::vector<T>& values)
    {
        if (!j.is_array())
        {
            FailAt(path, "expected an array");
            return;
        }
        if (j.size() > kMaxListLength)
        {
            FailAt(path, "too many entries");
            return;
        }
        std::vector<T> fresh(j.size());
        const size_t before = _errors.size();
        for (size_t i = 0; i < j.size(); ++i)
        {
            if constexpr (std::is_same_v<T, bool>)
            {
                bool b = false;
                Read(j[i], path + "[" + std::to_string(i) + "]", b);
                fresh[i] = b;
            }
            else
            {
                Read(j[i], path + "[" + std::to_string(i) + "]", fresh[i]);
            }
        }
        if (_errors.size() == before)
            values = std::move(fresh);
    }

    const nlohmann::json& _node;
    std::string _path;
    std::vector<std::string>& _errors;
};

} // namespace FrameWork
