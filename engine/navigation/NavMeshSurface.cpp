#include "engine/navigation/NavMeshSurface.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"

namespace Engine
{

bool NavMeshSurface::BuildFromSources()
{
    NavMeshSource source;
    bool any = false;
    if (!meshAddress.empty())
        any = source.Load(meshAddress);
    if (collectStaticColliders)
        any = source.AddStaticColliders(GetSceneObject()->GetScene(), layerMask) > 0 || any;
    if (!any || source.indices.empty())
    {
        Log::Error("NavMeshSurface on " + GetName() + ": no geometry to build from");
        return false;
    }
    return mesh.Build(source, settings);
}

void NavMeshSurface::OnBegin()
{
    if (!mesh.IsBuilt() && (!meshAddress.empty() || collectStaticColliders))
        BuildFromSources();
}

void NavMeshSurface::OnActivated()
{
    NavMesh::SetActive(&mesh);
}

void NavMeshSurface::OnDeactivated()
{
    if (NavMesh::Active() == &mesh)
        NavMesh::SetActive(nullptr);
}

void NavMeshSurface::OnLateFrame()
{
    mesh.Update(tileBuildsPerFrame);
}

void NavMeshSurface::Fields(FieldVisitor& f)
{
    f.Field("settings", settings);
    f.Field("meshAddress", meshAddress);
    f.Field("collectStaticColliders", collectStaticColliders);
    f.Field("layerMask", layerMask);
    f.Field("tileBuildsPerFrame", tileBuildsPerFrame);
}

} // namespace Engine
