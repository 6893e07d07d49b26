#pragma once
namespace Engine
{
// Registers the navigation component types (NavMeshSurface, NavMeshObstacle) for templates and scenes.
void RegisterNavigationComponents();
} // namespace Engine
