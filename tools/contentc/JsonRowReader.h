#pragma once
// Fills a table row from its authored JSON object through the row's field list. Authoring is strict:
// a key the row does not have, a value of the wrong type or out of range is an error naming the row
// and the key, so a misspelt column never compiles to a silent zero. Absent keys stay zero or empty.
#include "framework/tables/TableFieldIO.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Corvid::Tools
{

class JsonRowReader
{
public:
    JsonRowReader(const nlohmann::json& object, std::string path, std::vector<std::string>& errors);
    // Reports the keys that no field read; call after the row's Visit.
    void CheckUnknownKeys();

    void Field(std::string_view name, bool& value);
    void Field(std::string_view name, uint16_t& value) { Integer(name, value); }
    void Field(std::string_view name, int32_t& value) { Integer(name, value); }
    void Field(std::string_view name, uint32_t& value) { Integer(name, value); }
    void Field(std::string_view name, float& value);
    void Field(std::string_view name, std::string& value);
    void Field(std::string_view name, std::array<float, 4>& value);
    void Field(std::string_view name, std::vector<int32_t>& values);
    template <Wobbly::Template::VisitableRecord R> void Field(std::string_view name, R& record)
    {
        const nlohmann::json* j = Find(name);
        if (!j)
            return;
        if (!j->is_object())
        {
            Fail(name, "expected an object");
            return;
        }
        JsonRowReader inner(*j, PathOf(name), _errors);
        R::Visit(record, inner);
        inner.CheckUnknownKeys();
    }

private:
    const nlohmann::json* Find(std::string_view name);
    std::string PathOf(std::string_view name) const;
    void Fail(std::string_view name, std::string_view message);
    bool ReadInteger(const nlohmann::json& j, int64_t min, int64_t max, int64_t& out);
    template <typename I> void Integer(std::string_view name, I& value)
    {
        const nlohmann::json* j = Find(name);
        if (!j)
            return;
        int64_t v = 0;
        if (ReadInteger(*j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), v))
            value = static_cast<I>(v);
        else
            Fail(name, "expected an integer in range");
    }

    const nlohmann::json& _object;
    std::string _path;
    std::vector<std::string>& _errors;
    std::set<std::string, std::less<>> _seen;
};

} // namespace Corvid::Tools
