#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsLayers.h"

namespace Engine
{

int LayerMask::NameToLayer(std::string_view layerName)
{
    return PhysicsLayers::NameToLayer(layerName);
}

const std::string& LayerMask::LayerToName(int layer)
{
    return PhysicsLayers::LayerToName(layer);
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames)
{
    uint32_t mask = 0;
    for (std::string_view name : layerNames)
    {
        int layer = PhysicsLayers::NameToLayer(name);
        if (layer >= 0)
            mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

} // namespace Engine
