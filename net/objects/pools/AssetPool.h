#pragma once

#include <map>
#include <memory>
#include <string>

#include "net/objects/pools/INetworkTemplatePool.h"

namespace Corvid::Network
{

// The game's pool: templates by asset address through the framework's blocking loader. The copy comes
// back inactive, like the default pool's: the facade activates it once it has given it its view ids, so
// that the creation hooks of its components know whose object it is (a human character's input, for
// one, decides at creation whether it reads this phone's joystick). Removal releases it through the
// asset-address system.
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
