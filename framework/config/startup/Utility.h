#pragma once
// The build tools' text and byte helpers, and their asset-kind list. Nothing of the battle calls them.
#include "framework/hotfix/ScriptTypes.h"
#include "framework/text/StringFormat.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Framework
{

// Types by name are the built-in script classes (FrameWork::ScriptTypes): the only classes this program
// can make from a name.
struct Utility
{
    // A new object of the class of that name; null when no class has the name or it cannot be made.
    static std::unique_ptr<FrameWork::ScriptObject> CreateInstance(std::string_view typeName);
    static std::unique_ptr<FrameWork::ScriptObject> CreateInstance(const FrameWork::ScriptType& type);
    // As a T: null for an empty or unknown name, or a class that is not a T.
    template <class T> static std::unique_ptr<T> CreateDerivedInstance(std::string_view fullTypeName)
    {
        if (fullTypeName.empty())
            return nullptr;
        const auto type = GetTypeInAssembies(fullTypeName);
        return type != nullptr ? CreateDerivedInstance<T>(*type) : nullptr;
    }
    template <class T> static std::unique_ptr<T> CreateDerivedInstance(const FrameWork::ScriptType& type)
    {
        std::unique_ptr<FrameWork::ScriptObject> made = CreateInstance(type);
        if (dynamic_cast<T*>(made.get()) == nullptr)
            return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(made.release()));
    }
    // The class of that full name, or null.
    static std::shared_ptr<const FrameWork::ScriptType> GetTypeInAssembies(std::string_view fullName);
    // The same; null for an empty name.
    static std::shared_ptr<const FrameWork::ScriptType> GetTypeInGameAssemblyByFullName(std::string_view fullName);

    struct Bytes
    {
        // Every byte in the number format ("x2", "D3", ...), one after the other.
        static std::string ToStr(std::span<const uint8_t> bytes, std::string_view format);
        // Two lower-case hexadecimal digits a byte.
        static std::string ToHexStr(std::span<const uint8_t> bytes);
    };

    struct Text
    {
        // Composite formatting through a per-thread builder. A null format throws std::invalid_argument
        // "Format is invalid.", null arguments "Args is invalid.".
        static std::string Format(const char* format, const std::vector<FrameWork::FormatArg>* args);
        static std::string Format(const char* format, std::initializer_list<FrameWork::FormatArg> args);
        // "Null" without a type; the type's full name ("Framework.Utility") without a name; else
        // "{full name}.{name}".
        static std::string GetFullName(const std::type_info* type, std::string_view name);
        // A span of 100-nanosecond ticks as "h:mm:ss.fff" (the hours of the day part).
        static std::string FormatTicks(int64_t ticks);
        // "hh:mm:ss" when the span has an hour (or hours are forced), else "mm:ss".
        static std::string FormatTime(double seconds, bool forceHours);
        static std::string FormatArray(std::span<const FrameWork::FormatArg> items);
        static std::string FormatDictionary(const std::map<std::string, std::string>& map);
        static std::string FormatAppVersion(std::string_view name, int32_t code);
    };
};

// The asset kinds the build tools search for.
enum class ResType : int32_t
{
    None = -1,
    Template = 0,
    Scene = 1,
    Texture = 2,
    Sprite = 3,
    Material = 4,
    Shader = 5,
    RenderPass = 6,
    Mesh = 7,
    AudioClip = 8,
    AudioMixer = 9,
    Font = 10,
    Text = 11,
    Bytes = 12,
    Json = 13,
    Num = 14,
};

struct ResHelper
{
    // The search filter of the kind ("t:Texture"); empty outside Template..Settings.
    static std::string_view GetResTypeFilterName(ResType type);
    // The engine type of the kind; null outside Template..Settings.
    static const std::type_info* GetAssetTypeByResType(ResType type);
};

} // namespace Framework
