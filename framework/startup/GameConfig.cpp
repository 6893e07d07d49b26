/*
 * Binds the boot scene's settings to their field names and keeps a pointer to the component
 * created last, which Instance() hands out.
 */
#include "framework/startup/GameConfig.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace FrameWork
{

namespace
{
GameConfig* _instance = nullptr;
}

GameConfig* GameConfig::Instance()
{
    return _instance;
}

void GameConfig::Fields(Engine::FieldVisitor& f)
{
    f.Field("Root", Root);
    f.Field("UICamera", UICamera);
    f.Field("IP", IP);
    f.Field("UseLibraryDll", UseLibraryDll);
    f.Field("IsDebugMode", IsDebugMode);
    f.Field("DllName", DllName);
    f.Field("PdbName", PdbName);
    f.Field("EntryMethodName", EntryMethodName);
    f.Field("EntryClassName", EntryClassName);
    f.Field("_loading", _loading);
    f.Field("_loadingBar", _loadingBar);
    f.Field("DeployEnv", DeployEnv);
}

void GameConfig::HideLoading(bool active)
{
    if (Engine::SceneObject* loading = _loading.Get())
        loading->SetActive(active);
}

void GameConfig::HideLoadingBar()
{
    if (Engine::SceneObject* bar = _loadingBar.Get())
        bar->SetActive(false);
}

GameConfig::~GameConfig()
{
    // Compared first, so that an older component going away does not clear the pointer to a newer
    // one. Both this and OnDestroyed check, so the pointer does not outlive the object whichever
    // comes first.
    if (_instance == this)
        _instance = nullptr;
}

void GameConfig::OnCreated()
{
    _instance = this;
}

void GameConfig::OnDestroyed()
{
    if (_instance == this)
        _instance = nullptr;
}

} // namespace FrameWork
