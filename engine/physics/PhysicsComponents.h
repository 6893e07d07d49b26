#pragma once
// Registers the physics component types under the names template and scene files use.
namespace Engine
{

void RegisterPhysicsComponents();

} // namespace Engine
