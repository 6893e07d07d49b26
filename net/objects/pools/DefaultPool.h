#pragma once

#include <map>
#include <memory>
#include <string>

#include "net/objects/pools/INetworkTemplatePool.h"

namespace Corvid::Network
{

// The facade's first pool: templates from the content folder's "Resources/" addresses, cached by
// name; copies start inactive (network instantiation activates them once their views have ids).
class DefaultPool : public INetworkTemplatePool
{
public:
    static constexpr const char* ResourcesFolder = "Resources/";

    Engine::SceneObject* Instantiate(const std::string& templateName, const Engine::Vector3& position,
                                     const Engine::Quaternion& rotation) override;
    void Destroy(Engine::SceneObject* object) override;
    void RegisterTemplate(const std::string& templateName,
                          std::shared_ptr<const Engine::ObjectTemplate> templateObject) override;

    std::map<std::string, std::shared_ptr<const Engine::ObjectTemplate>> ResourceCache;
    // How many templates were loaded from the content folder (not registered).
    int LoadCount() const { return _loads; }

private:
    int _loads = 0;
};

} // namespace Corvid::Network
