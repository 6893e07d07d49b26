#include "tools/contentc/JsonRowReader.h"

namespace Corvid::Tools
{

JsonRowReader::JsonRowReader(const nlohmann::json& object, std::string path, std::vector<std::string>& errors)
    : _object(object), _path(std::move(path)), _errors(errors)
{
}

void JsonRowReader::CheckUnknownKeys()
{
    if (!_object.is_object())
        return;
    for (const auto& [key, value] : _object.items())
        if (!_seen.contains(key))
            Fail(key, "no such column");
}

const nlohmann::json* JsonRowReader::Find(std::string_view name)
{
    _seen.emplace(name);
    if (!_object.is_object())
        return nullptr;
    const auto it = _object.find(name);
    return it == _object.end() ? nullptr : &*it;
}

std::string JsonRowReader::PathOf(std::string_view name) const
{
    return _path + "." + std::string(name);
}

void JsonRowReader::Fail(std::string_view name, std::string_view message)
{
    _errors.push_back(PathOf(name) + ": " + std::string(message));
}

bool JsonRowReader::ReadInteger(const nlohmann::json& j, int64_t min, int64_t max, int64_t& out)
{
    if (j.is_number_unsigned())
    {
        const uint64_t v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(max))
            return false;
        out = static_cast<int64_t>(v);
        return true;
    }
    if (j.is_number_integer())
    {
        out = j.get<int64_t>();
        return out >= min && out <= max;
    }
    return false;
}

void JsonRowReader::Field(std::string_view name, bool& value)
{
    const nlohmann::json* j = Find(name);
    if (!j)
        return;
    if (j->is_boolean())
        value = j->get<bool>();
    else
        Fail(name, "expected true or false");
}

void JsonRowReader::Field(std::string_view name, float& value)
{
    const nlohmann::json* j = Find(name);
    if (!j)
        return;
    if (j->is_number())
        value = static_cast<float>(j->get<double>());
    else
        Fail(name, "expected a number");
}

void JsonRowReader::Field(std::string_view name, std::string& value)
{
    const nlohmann::json* j = Find(name);
    if (!j)
        return;
    if (j->is_string())
        value = j->get<std::string>();
    else
        Fail(name, "expected a string");
}

void JsonRowReader::Field(std::string_view name, std::array<float, 4>& value)
{
    const nlohmann::json* j = Find(name);
    if (!j)
        return;
    if (!j->is_array() || j->size() != 4)
    {
        Fail(name, "expected four numbers (red, green, blue, alpha)");
        return;
    }
    for (size_t i = 0; i < 4; ++i)
    {
        if (!(*j)[i].is_number())
        {
            Fail(name, "expected four numbers (red, green, blue, alpha)");
            return;
        }
        value[i] = static_cast<float>((*j)[i].get<double>());
    }
}

void JsonRowReader::Field(std::string_view name, std::vector<int32_t>& values)
{
    const nlohmann::json* j = Find(name);
    if (!j)
        return;
    if (!j->is_array())
    {
        Fail(name, "expected an array of integers");
        return;
    }
    values.clear();
    for (const auto& item : *j)
    {
        int64_t v = 0;
        if (!ReadInteger(item, INT32_MIN, INT32_MAX, v))
        {
            Fail(name, "expected an array of 32-bit integers");
            return;
        }
        values.push_back(static_cast<int32_t>(v));
    }
}

} // namespace Corvid::Tools
