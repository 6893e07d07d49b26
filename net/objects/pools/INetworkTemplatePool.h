#pragma once

#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine
{
class ObjectTemplate;
class SceneObject;
} // namespace Engine

namespace Corvid::Network
{

// Where network instantiation gets its objects and where removed objects go.
class INetworkTemplatePool
{
public:
    virtual ~INetworkTemplatePool() = default;
    // A new object from the named template at that pose, or null.
    virtual Engine::SceneObject* Instantiate(const std::string& templateName, const Engine::Vector3& position,
                                             const Engine::Quaternion& rotation) = 0;
    // Disposes of an object the facade removed (already deactivated).
    virtual void Destroy(Engine::SceneObject* object) = 0;
    virtual void RegisterTemplate(const std::string& templateName,
                                  std::shared_ptr<const Engine::ObjectTemplate> templateObject) = 0;
};

} // namespace Corvid::Network
