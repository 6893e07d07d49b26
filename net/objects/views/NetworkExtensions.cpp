#include "net/objects/views/NetworkExtensions.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "net/objects/views/CorvidNetworkView.h"

namespace Corvid::Network
{

std::vector<CorvidNetworkView*>
NetworkExtensions::GetNetworkViewsInChildren(const Engine::SceneObject& object)
{
    return object.GetComponentsInChildren<CorvidNetworkView>(true);
}

void NetworkExtensions::GetNetworkViewsInChildren(const Engine::SceneObject& object,
                                                  std::vector<CorvidNetworkView*>& views)
{
    object.GetComponentsInChildren<CorvidNetworkView>(true, views);
}

CorvidNetworkView* NetworkExtensions::GetNetworkView(const Engine::SceneObject& object)
{
    return object.GetComponent<CorvidNetworkView>();
}

bool NetworkExtensions::AlmostEquals(Engine::Vector3 target, Engine::Vector3 second,
                                     float sqrMagnitudePrecision)
{
    return (target - second).SqrMagnitude() < sqrMagnitudePrecision;
}

bool NetworkExtensions::AlmostEquals(Engine::Vector2 target, Engine::Vector2 second,
                                     float sqrMagnitudePrecision)
{
    return (target - second).SqrMagnitude() < sqrMagnitudePrecision;
}

bool NetworkExtensions::AlmostEquals(Engine::Quaternion target, Engine::Quaternion second, float maxAngle)
{
    // Angle gives 0 for rotations whose dot product counts as equal.
    return Engine::Quaternion::Angle(target, second) < maxAngle;
}

bool NetworkExtensions::AlmostEquals(float target, float second, float floatDiff)
{
    return std::fabs(target - second) < floatDiff;
}

} // namespace Corvid::Network
