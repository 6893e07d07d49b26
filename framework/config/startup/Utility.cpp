#include "framework/config/startup/Utility.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/Shader.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Font.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Framework
{
namespace
{
std::string& Builder()
{
    thread_local std::string builder = []
    {
        std::string b;
        b.reserve(1024);
        return b;
    }();
    return builder;
}

struct Kind
{
    std::string_view filter;
    const std::type_info* type;
};

const std::array<Kind, static_cast<size_t>(ResType::Num)>& Kinds()
{
    static const std::array<Kind, static_cast<size_t>(ResType::Num)> kinds = {{
        {"t:Template", &typeid(Engine::ObjectTemplate)},
        {"t:Scene", &typeid(Engine::Scene)},
        {"t:Texture", &typeid(Engine::Texture2D)},
        {"t:Sprite", &typeid(Engine::Sprite)},
        {"t:Material", &typeid(Engine::Material)},
        {"t:Shader", &typeid(Engine::Shader)},
        {"t:RenderPass", &typeid(Engine::RenderPass)},
        {"t:Mesh", &typeid(Engine::Mesh)},
        {"t:AudioClip", &typeid(Engine::AudioClip)},
        {"t:AudioMixer", &typeid(Engine::AudioMixer)},
        {"t:Font", &typeid(Engine::Font)},
        {"t:TextAsset", &typeid(std::string)},
        {"t:Bytes", &typeid(std::vector<uint8_t>)},
        {"t:Json", &typeid(nlohmann::json)},
    }};
    return kinds;
}
} // namespace

std::unique_ptr<FrameWork::ScriptObject> Utility::CreateInstance(std::string_view typeName)
{
    const auto type = GetTypeInAssembies(typeName);
    return type != nullptr ? CreateInstance(*type) : nullptr;
}

std::unique_ptr<FrameWork::ScriptObject> Utility::CreateInstance(const FrameWork::ScriptType& type)
{
    return type.create ? type.create() : nullptr;
}

std::shared_ptr<const FrameWork::ScriptType> Utility::GetTypeInAssembies(std::string_view fullName)
{
    return FrameWork::ScriptTypes::Find(fullName);
}

std::shared_ptr<const FrameWork::ScriptType> Utility::GetTypeInGameAssemblyByFullName(std::string_view fullName)
{
    return fullName.empty() ? nullptr : GetTypeInAssembies(fullName);
}

std::string Utility::Bytes::ToStr(std::span<const uint8_t> bytes, std::string_view format)
{
    std::string text;
    for (const uint8_t b : bytes)
        text += FrameWork::StringFormat::ToString(FrameWork::FormatArg(static_cast<uint32_t>(b)), format);
    return text;
}

std::string Utility::Bytes::ToHexStr(std::span<const uint8_t> bytes)
{
    return ToStr(bytes, "x2");
}

std::string Utility::Text::Format(const char* format, const std::vector<FrameWork::FormatArg>* args)
{
    if (format == nullptr)
        throw std::invalid_argument("Format is invalid.");
    if (args == nullptr)
        throw std::invalid_argument("Args is invalid.");
    std::string& builder = Builder();
    builder.clear();
    if (!FrameWork::StringFormat::TryFormatTo(builder, format, *args))
        return std::string(format);
    return builder;
}

std::string Utility::Text::Format(const char* format, std::initializer_list<FrameWork::FormatArg> args)
{
    const std::vector<FrameWork::FormatArg> list(args);
    return Format(format, &list);
}

std::string Utility::Text::GetFullName(const std::type_info* type, std::string_view name)
{
    if (type == nullptr)
        return "Null";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(type->name());
    for (size_t at = full.find("::"); at != std::string::npos; at = full.find("::", at + 1))
        full.replace(at, 2, ".");
    if (name.empty())
        return full;
    return FrameWork::Format("{0}.{1}", full, name);
}

std::string Utility::Text::FormatTicks(int64_t ticks)
{
    const int64_t ms = ticks / 10000;
    return FrameWork::Format("{0}:{1:D2}:{2:D2}.{3:D3}", (ms / 3600000) % 24, (ms / 60000) % 60, (ms / 1000) % 60,
                             ms % 1000);
}

std::string Utility::Text::FormatTime(double seconds, bool forceHours)
{
    const int64_t whole = std::isfinite(seconds) ? static_cast<int64_t>(std::trunc(seconds)) : 0;
    const int64_t hours = whole / 3600;
    if (hours != 0 || forceHours)
        return FrameWork::Format("{0:D2}:{1:D2}:{2:D2}", hours, (whole / 60) % 60, whole % 60);
    return FrameWork::Format("{0:D2}:{1:D2}", (whole / 60) % 60, whole % 60);
}

std::string Utility::Text::FormatArray(std::span<const FrameWork::FormatArg> items)
{
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += FrameWork::StringFormat::Format("{0}", std::span<const FrameWork::FormatArg>(&items[i], 1));
    }
    return text + "]";
}

std::string Utility::Text::FormatDictionary(const std::map<std::string, std::string>& map)
{
    std::string text = "{";
    for (const auto& [key, value] : map)
        text += FrameWork::Format("{0}: {1},", key, value);
    return text + "}";
}

std::string Utility::Text::FormatAppVersion(std::string_view name, int32_t code)
{
    return FrameWork::Format("{0}.{1}", name, code);
}

std::string_view ResHelper::GetResTypeFilterName(ResType type)
{
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= static_cast<int32_t>(ResType::Num))
        return {};
    return Kinds()[static_cast<size_t>(index)].filter;
}

const std::type_info* ResHelper::GetAssetTypeByResType(ResType type)
{
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= static_cast<int32_t>(ResType::Num))
        return nullptr;
    return Kinds()[static_cast<size_t>(index)].type;
}

} // namespace Framework
