#include "net/objects/facade/SceneManagerHelper.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/Scene.h"

namespace Corvid::Network
{

std::string SceneManagerHelper::ActiveSceneName()
{
    const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
    return scene ? scene->Name() : std::string();
}

int SceneManagerHelper::ActiveSceneBuildIndex()
{
    const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
    return scene ? scene->BuildIndex() : -1;
}

} // namespace Corvid::Network
