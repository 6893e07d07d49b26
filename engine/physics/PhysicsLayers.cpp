#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

namespace Engine
{

PhysicsLayers::Data& PhysicsLayers::Table()
{
    static Data data = []
    {
        Data d;
        d.names[0] = "Default";
        return d;
    }();
    return data;
}

bool PhysicsLayers::LoadFile(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        if (error)
            *error = path + ": cannot open";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (!LoadText(text.str(), &why))
    {
        if (error)
            *error = path + ": " + why;
        return false;
    }
    return true;
}

static bool ParseLayerNumber(const std::string& text, int& layer)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, layer);
    return ec == std::errc() && ptr == end && layer >= 0 && layer < PhysicsLayers::kCount;
}

bool PhysicsLayers::LoadText(std::string_view json, std::string* error)
{
    auto fail = [error](std::string why)
    {
        if (error)
            *error = std::move(why);
        return false;
    };
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return fail("not a JSON object");
    Data data;
    if (auto it = root.find("layers"); it != root.end())
    {
        if (!it->is_object())
            return fail("\"layers\" is not an object");
        for (auto& [key, value] : it->items())
        {
            int layer = 0;
            if (!ParseLayerNumber(key, layer))
                return fail("layer number out of range: " + key);
            if (!value.is_string())
                return fail("layer " + key + " has no name");
            data.names[static_cast<size_t>(layer)] = value.get<std::string>();
        }
    }
    if (auto it = root.find("ignoredPairs"); it != root.end())
    {
        if (!it->is_array())
            return fail("\"ignoredPairs\" is not an array");
        for (auto& pair : *it)
        {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
                !pair[1].is_number_integer())
                return fail("an ignored pair is not two layer numbers");
            int a = pair[0].get<int>();
            int b = pair[1].get<int>();
            if (a < 0 || a >= kCount || b < 0 || b >= kCount)
                return fail("ignored pair out of range");
            data.ignoredPairs.emplace_back(a, b);
        }
    }
    Table() = std::move(data);
    return true;
}

int PhysicsLayers::NameToLayer(std::string_view name)
{
    if (name.empty())
        return -1;
    const Data& data = Table();
    for (int i = 0; i < kCount; ++i)
    {
        if (data.names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer)
{
    static const std::string empty;
    if (layer < 0 || layer >= kCount)
        return empty;
    return Table().names[static_cast<size_t>(layer)];
}

} // namespace Engine
