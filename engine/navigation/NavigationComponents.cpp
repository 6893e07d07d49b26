#include "engine/navigation/NavigationComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

namespace Engine
{

void RegisterNavigationComponents()
{
    ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
    ComponentRegistry::Register<NavMeshObstacle>("NavMeshObstacle");
}

} // namespace Engine
