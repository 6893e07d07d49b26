#include "tools/contentc/LocalizeWriter.h"

#include "framework/io/ByteArray.h"

#include <algorithm>
#include <set>

namespace Corvid::Tools
{

std::optional<std::vector<uint8_t>> LocalizeWriter::Write(const nlohmann::json& entries,
                                                          const std::vector<std::string>& languages,
                                                          std::string& error)
{
    if (!entries.is_array())
    {
        error = "expected an array of entries";
        return std::nullopt;
    }
    std::vector<std::string> problems;
    std::set<std::string> keys;
    FrameWork::IO::ByteArray out;
    out.Write(static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const std::string where = "entry " + std::to_string(i);
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string())
        {
            problems.push_back(where + ": expected an object with a \"key\" string");
            continue;
        }
        const std::string key = entry["key"].get<std::string>();
        if (key.empty() || !keys.insert(key).second)
            problems.push_back(where + ": empty or repeated key \"" + key + "\"");
        for (const auto& [name, value] : entry.items())
            if (name != "key" && std::find(languages.begin(), languages.end(), name) == languages.end())
                problems.push_back(where + " (" + key + "): \"" + name + "\" is not a registered language");
        out.Write(static_cast<int32_t>(i + 1));
        if (!out.Write(key))
            problems.push_back(where + ": key too long");
        for (const std::string& language : languages)
        {
            const auto it = entry.find(language);
            if (it == entry.end() || !it->is_string())
            {
                problems.push_back(where + " (" + key + "): no " + language + " text");
                continue;
            }
            if (!out.Write(it->get<std::string>()))
                problems.push_back(where + " (" + key + "): " + language + " text too long");
        }
    }
    if (!problems.empty())
    {
        error.clear();
        for (const auto& p : problems)
            error += p + "\n";
        return std::nullopt;
    }
    return out.Bytes();
}

} // namespace Corvid::Tools
