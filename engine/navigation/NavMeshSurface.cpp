#include "engine/navigation/NavMeshSurface.h"

namespace Engine
{

void NavMeshSurface::OnBegin()
{
    if (!mesh.IsBuilt() && !meshAddress.empty())
    {
        NavMeshSource source;
        if (source.Load(meshAddress))
            mesh.Build(source, settings);
    }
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

} // namespace Engine
