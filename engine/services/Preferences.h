#pragma once
// The per-device preference store: string keys mapped to one int, float or string value each. Changes
// stay in memory until Save writes the file "preferences.json" in the settings folder. Reading an
// absent key, or a key that holds another kind, gives the caller's default. A non-finite float is
// not saved (JSON has no form for it). Calls are serialised; the store is meant for the main thread.
#include <string>
#include <string_view>

namespace Engine
{

class Preferences
{
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every key to the file (through a temporary file and a rename, so a crash never leaves
    // half a file). Returns false and logs an error when the file cannot be written.
    static bool Save();

    // Switches to the store in `folder`, dropping unsaved changes, and reads its file. Without a call
    // the store opens Application::SettingsPath() on first use. A missing file is an empty store; an
    // unreadable or malformed one is logged with its path and also read as empty.
    static void UseFolder(std::string folder);
    static std::string FilePath();
};

} // namespace Engine
