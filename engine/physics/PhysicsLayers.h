#pragma once
// The project's 32 physics layers: names from the authored table in content/layers, and the
// layer pairs that table marks as never colliding. Process-wide, loaded once at start-up; every
// physics world starts its collision matrix from it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{

class PhysicsLayers
{
public:
    static constexpr int kCount = 32;
    static constexpr const char* kDefaultPath = "content/layers/layers.json";

    // Replaces the table from a JSON file; on failure the table is left as it was and `error`
    // names the file and the fault.
    static bool LoadFile(const std::string& path, std::string* error = nullptr);
    static bool LoadText(std::string_view json, std::string* error = nullptr);

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or a number outside 0..31.
    static const std::string& LayerToName(int layer);
    static const std::vector<std::pair<int, int>>& IgnoredPairs() { return Table().ignoredPairs; }

private:
    struct Data
    {
        std::array<std::string, kCount> names;
        std::vector<std::pair<int, int>> ignoredPairs;
    };
    static Data& Table();
};

} // namespace Engine
