#pragma once
// The level's navigation mesh on a scene object: built at level load from an authored mesh asset or
// from geometry handed to it, made the active mesh while enabled, and kept up to date with its
// carving obstacles once per frame.
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine
{

class NavMeshSurface : public Component
{
public:
    NavMeshBuildSettings settings;
    // Content address of an authored mesh, built when the component starts (if not built before).
    std::string meshAddress;
    // Tile rebuilds per frame for obstacle changes.
    int32_t tileBuildsPerFrame = 8;

    bool Build(const NavMeshSource& source) { return mesh.Build(source, settings); }
    NavMesh& Mesh() { return mesh; }

    void OnBegin() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;

private:
    NavMesh mesh;
};

} // namespace Engine
