#pragma once
// The boot scene's settings: the entry class and method of the front end, the address of its
// assembly asset, the loading screen and its bar, and the deploy environment the shell sets.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/config/AppConfig.h"

#include <string>

namespace Engine
{
class Camera;
}

namespace FrameWork
{

class GameConfig : public Engine::Component
{
public:
    // The boot scene's settings while they exist; null otherwise.
    static GameConfig* Instance();

    Engine::Ref<Engine::Transform> Root;
    Engine::Ref<Engine::SceneObject> UICamera;
    std::string IP;
    bool UseLibraryDll = false;
    bool IsDebugMode = false;
    std::string DllName;
    std::string PdbName;
    std::string EntryMethodName;
    std::string EntryClassName;
    Engine::Ref<Engine::SceneObject> _loading;
    Engine::Ref<Engine::SceneObject> _loadingBar;
    Framework::EDeployEnv DeployEnv = Framework::EDeployEnv::staging;

    void Fields(Engine::FieldVisitor& f);

    // Sets the loading screen's active state to `active` (so true shows it); nothing without one.
    void HideLoading(bool active);
    void HideLoadingBar();

    ~GameConfig() override;
    void OnCreated() override;
    void OnDestroyed() override;
};

} // namespace FrameWork
