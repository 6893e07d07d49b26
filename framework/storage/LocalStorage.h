#pragma once
// Typed access to the per-device preference store. Adds to its int, float and string kinds:
// booleans as the int 1 or 0 (true only when exactly 1), 64-bit integers as decimal text and objects
// as JSON text. No read reports an error: an absent key or an unreadable value gives the default.
// Setters do not save; Save makes changes durable. Main thread only.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace FrameWork
{

class LocalStorage
{
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static int64_t GetLong(std::string_view key, int32_t defaultValue = 0);
    static void SetLong(std::string_view key, int64_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static nlohmann::json GetObject(std::string_view key, const nlohmann::json& defaultValue = nullptr);
    static void SetObject(std::string_view key, const nlohmann::json& value);

    static bool Contains(std::string_view key);
    static void Delete(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

} // namespace FrameWork
