#pragma once

#include <map>
#include <memory>
#include <string>

#include "net/objects/pools/INetworkTemplatePool.h"

namespace Corvid::Network
{

// The game's pool: templates by asset address through the framework's blocking loader; the copy
// comes back active, as the loader made it. Removal releases it through the asset-address system.
class AssetPool : public INetworkTemplatePool
{
public:
    // Installs a new AssetPool as the facade's pool.
    static void RuntimeInit();

    Engine::SceneObject* Instantiate(const std::string& templateName, const Engine::Vector3& position,
                                     const Engine::Quaternion& rotation) override;
    void Destroy(Engine::SceneObject* object) override;
    void RegisterTemplate(const std::string& templateName,
                          std::shared_ptr<const Engine::ObjectTemplate> templateObject) override;

    // Kept as the interface asks; nothing reads it back.
    std::map<std::string, std::shared_ptr<const Engine::ObjectTemplate>> ResourceCache;
};

} // namespace Corvid::Network
