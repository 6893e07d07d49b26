#include "framework/storage/LocalStorage.h"

#include "engine/services/Preferences.h"

#include <charconv>

namespace FrameWork
{

int LocalStorage::GetInt(std::string_view key, int defaultValue)
{
    return Engine::Preferences::GetInt(key, defaultValue);
}
void LocalStorage::SetInt(std::string_view key, int value)
{
    Engine::Preferences::SetInt(key, value);
}

float LocalStorage::GetFloat(std::string_view key, float defaultValue)
{
    return Engine::Preferences::GetFloat(key, defaultValue);
}
void LocalStorage::SetFloat(std::string_view key, float value)
{
    Engine::Preferences::SetFloat(key, value);
}

bool LocalStorage::GetBool(std::string_view key, bool defaultValue)
{
    if (!Engine::Preferences::HasKey(key))
        return defaultValue;
    return Engine::Preferences::GetInt(key, 0) == 1;
}
void LocalStorage::SetBool(std::string_view key, bool value)
{
    Engine::Preferences::SetInt(key, value ? 1 : 0);
}

int64_t LocalStorage::GetLong(std::string_view key, int32_t defaultValue)
{
    const std::string text = Engine::Preferences::GetString(key, {});
    if (text.empty())
        return defaultValue;
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Surrounding white space and a leading '+' parse, as the runtime's integer style allows them.
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (begin < end && space(*begin))
        ++begin;
    while (end > begin && space(end[-1]))
        --end;
    if (begin < end && *begin == '+' && end - begin > 1 && end[-1] != '-' && begin[1] != '-')
        ++begin;
    if (begin == end)
        return defaultValue;
    auto res = std::from_chars(begin, end, value);
    if (res.ec != std::errc() || res.ptr != end)
        return defaultValue;
    return value;
}
void LocalStorage::SetLong(std::string_view key, int64_t value)
{
    Engine::Preferences::SetString(key, std::to_string(value));
}

std::string LocalStorage::GetString(std::string_view key, std::string_view defaultValue)
{
    return Engine::Preferences::GetString(key, defaultValue);
}
void LocalStorage::SetString(std::string_view key, std::string_view value)
{
    Engine::Preferences::SetString(key, value);
}

nlohmann::json LocalStorage::GetObject(std::string_view key, const nlohmann::json& defaultValue)
{
    const std::string text = Engine::Preferences::GetString(key, {});
    if (text.empty())
        return defaultValue;
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded())
        return defaultValue;
    return value;
}
void LocalStorage::SetObject(std::string_view key, const nlohmann::json& value)
{
    Engine::Preferences::SetString(key, value.dump());
}

bool LocalStorage::Contains(std::string_view key)
{
    return Engine::Preferences::HasKey(key);
}
void LocalStorage::Delete(std::string_view key)
{
    Engine::Preferences::DeleteKey(key);
}
void LocalStorage::DeleteAll()
{
    Engine::Preferences::DeleteAll();
}
bool LocalStorage::Save()
{
    return Engine::Preferences::Save();
}

} // namespace FrameWork
