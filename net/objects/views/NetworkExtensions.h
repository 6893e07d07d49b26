#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{
class SceneObject;
}

namespace Corvid::Network
{

class CorvidNetworkView;

// Small helpers of networked components. The comparisons are strict: a difference equal to the
// precision counts as a change.
class NetworkExtensions
{
public:
    // Every view on the object and its descendants, inactive ones included, the object's own first.
    static std::vector<CorvidNetworkView*> GetNetworkViewsInChildren(const Engine::SceneObject& object);
    // The same into `views` (cleared first), which keeps its capacity.
    static void GetNetworkViewsInChildren(const Engine::SceneObject& object,
                                          std::vector<CorvidNetworkView*>& views);
    // The view on the object itself, or null.
    static CorvidNetworkView* GetNetworkView(const Engine::SceneObject& object);

    static bool AlmostEquals(Engine::Vector3 target, Engine::Vector3 second, float sqrMagnitudePrecision);
    static bool AlmostEquals(Engine::Vector2 target, Engine::Vector2 second, float sqrMagnitudePrecision);
    static bool AlmostEquals(Engine::Quaternion target, Engine::Quaternion second, float maxAngle);
    static bool AlmostEquals(float target, float second, float floatDiff);
};

} // namespace Corvid::Network
