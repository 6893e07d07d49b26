#pragma once
// The level's navigation mesh on a scene object: built when the component starts from an authored
// mesh asset, from the static colliders of its scene, or both (or from geometry handed to it before),
// made the active mesh while enabled, and kept up to date with its carving obstacles once per frame.
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine
{

class FieldVisitor;

class NavMeshSurface : public Component
{
public:
    NavMeshBuildSettings settings;
    // Content address of an authored mesh, built when the component starts (if not built before).
    std::string meshAddress;
    // Also build from the static solid colliders of this object's scene on a layer of layerMask
    // (a level then needs no navigation mesh asset).
    bool collectStaticColliders = false;
    int32_t layerMask = -1;
    // Tile rebuilds per frame for obstacle changes.
    int32_t tileBuildsPerFrame = 8;

    bool Build(const NavMeshSource& source) { return mesh.Build(source, settings); }
    // Builds now from the sources the fields name; false (logged) when they give nothing to build.
    bool BuildFromSources();
    NavMesh& Mesh() { return mesh; }

    void OnBegin() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;

    void Fields(FieldVisitor& f);

private:
    NavMesh mesh;
};

} // namespace Engine
