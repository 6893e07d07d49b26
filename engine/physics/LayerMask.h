#pragma once
// A set of physics layers as a 32-bit mask, and name lookups in the project's layer table.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine
{

struct LayerMask
{
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t mask) : value(mask) {}
    constexpr operator int32_t() const { return value; }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view layerName);
    // Empty for an unnamed layer.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> layerNames);
};

} // namespace Engine
