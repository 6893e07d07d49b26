#pragma once
// Reading authored content as its JSON, for tests that check a level's layout as gear and bots read it.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

namespace Wobbly::Testing
{

// A file under content/ of the source tree CTest names.
inline nlohmann::json ReadContent(const std::string& path)
{
    return nlohmann::json::parse(
        std::ifstream(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content/" + path));
}

// An object's first component of that type, or null.
inline const nlohmann::json* Component(const nlohmann::json& object, const std::string& type)
{
    const auto components = object.find("components");
    if (components == object.end())
        return nullptr;
    for (const nlohmann::json& component : *components)
        if (component.at("type") == type)
            return &component;
    return nullptr;
}

} // namespace Wobbly::Testing
