#include "engine/services/Preferences.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <variant>

namespace Engine
{
namespace
{
using Value = std::variant<int, float, std::string>;

struct Store
{
    std::mutex mutex;
    bool opened = false;
    std::string folder;
    std::map<std::string, Value, std::less<>> values;
};

Store& GetStore()
{
    static Store store;
    return store;
}

constexpr const char* kFileName = "preferences.json";

std::string PathIn(const std::string& folder)
{
    return folder + "/" + kFileName;
}

// Each value is stored as a one-key object naming its kind, so an int 1 and a float 1.0 stay apart.
void ReadFile(Store& s)
{
    s.values.clear();
    const std::string path = PathIn(s.folder);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        Log::Error("Preferences: cannot read " + path);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        Log::Error("Preferences: " + path + " is not a JSON object; starting empty");
        return;
    }
    for (const auto& [key, entry] : doc.items())
    {
        if (!entry.is_object() || entry.size() != 1)
            continue;
        const auto first = entry.begin();
        const std::string& kind = first.key();
        const nlohmann::json& v = first.value();
        if (kind == "int" && v.is_number_integer())
        {
            const auto n = v.get<int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX)
                s.values[key] = static_cast<int>(n);
        }
        else if (kind == "float" && v.is_number())
        {
            // A hand-edited value beyond float range reads as absent rather than overflowing.
            const auto d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                s.values[key] = static_cast<float>(d);
        }
        else if (kind == "string" && v.is_string())
            s.values[key] = v.get<std::string>();
    }
}

Store& Opened()
{
    Store& s = GetStore();
    if (!s.opened)
    {
        s.opened = true;
        s.folder = Application::SettingsPath();
        ReadFile(s);
    }
    return s;
}

template <typename T> T Get(std::string_view key, T defaultValue)
{
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    Opened();
    const auto it = s.values.find(key);
    if (it == s.values.end())
        return defaultValue;
    if (const T* v = std::get_if<T>(&it->second))
        return *v;
    return defaultValue;
}

void Set(std::string_view key, Value value)
{
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    Opened();
    const auto it = s.values.find(key);
    if (it != s.values.end())
        it->second = std::move(value);
    else
        s.values.emplace(std::string(key), std::move(value));
}
} // namespace

int Preferences::GetInt(std::string_view key, int defaultValue)
{
    return Get<int>(key, defaultValue);
}
void Preferences::SetInt(std::string_view key, int value)
{
    Set(key, value);
}
float Preferences::GetFloat(std::string_view key, float defaultValue)
{
    return Get<float>(key, defaultValue);
}
void Preferences::SetFloat(std::string_view key, float value)
{
    Set(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue)
{
    return Get<std::string>(key, std::string(defaultValue));
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key)
{
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    Opened();
    return s.values.find(key) != s.values.end();
}

void Preferences::DeleteKey(std::string_view key)
{
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    Opened();
    const auto it = s.values.find(key);
    if (it != s.values.end())
        s.values.erase(it);
}

void Preferences::DeleteAll()
{
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    Opened();
    s.values.clear();
}

bool Preferences::Save()
{
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    Opened();
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : s.values)
    {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            doc[key] = {{"float", *f}};
        else
            doc[key] = {{"string", std::get<std::string>(value)}};
    }
    // Invalid UTF-8 in a string is replaced rather than thrown on.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);

    const std::string path = PathIn(s.folder);
    const std::string temp = path + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(s.folder, ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        out.flush();
        if (!out)
        {
            Log::Error("Preferences: cannot write " + temp);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        Log::Error("Preferences: cannot replace " + path + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void Preferences::UseFolder(std::string folder)
{
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    s.opened = true;
    s.folder = std::move(folder);
    ReadFile(s);
}

std::string Preferences::FilePath()
{
    Store& s = GetStore();
    std::lock_guard lock(s.mutex);
    Opened();
    return PathIn(s.folder);
}

} // namespace Engine
