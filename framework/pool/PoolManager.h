#pragma once
// Keeps scene-object pools by name, on one persistent object "PoolManager". Main thread only.
#include "engine/scene/Component.h"
#include "framework/pool/Pool.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace FrameWork
{

class PoolManager : public Engine::Component
{
public:
    static PoolManager* Instance();

    PoolManager();
    // An existing pool of that name is returned unchanged, whatever template is passed.
    Pool* CreatePool(std::string_view poolName, std::shared_ptr<const Engine::ObjectTemplate> templ,
                     int preLoadCount);
    Pool* GetPool(std::string_view poolName) const;

private:
    std::unordered_map<std::string, std::unique_ptr<Pool>> _pools;
};

} // namespace FrameWork
