/*
 * Turns a tree of linked sections into one list of waypoints. getPath and randomChoose call each
 * other down the tree, one random child a level, and each section appends its own path on the way
 * back, so a chain starts at the leaf. refreshPath reverses that chain to get a route that runs
 * from the top down.
 */
#include "bots/navigation/PathSection.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Random.h"

#include <algorithm>

namespace Wobbly
{

void PathSection::OnCreated()
{
    path = GetComponent<Engine::WaypointPath>();
}

Engine::WaypointPath* PathSection::getPath()
{
    return path.Get();
}

void PathSection::Fields(Engine::FieldVisitor& f)
{
    f.Field("priority", priority);
}

void SectionPath::OnCreated()
{
    path = GetComponent<Engine::WaypointPath>();
}

Engine::WaypointPath* SectionPath::OwnPath()
{
    if (!path)
        path = GetComponent<Engine::WaypointPath>();
    return path.Get();
}

std::vector<Engine::WaypointPath*> SectionPath::randomChoose()
{
    if (childrenPath.empty())
        return {};
    SectionPath* child =
        childrenPath[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(childrenPath.size())))]
            .Get();
    return child != nullptr ? child->getPath() : std::vector<Engine::WaypointPath*>{};
}

std::vector<Engine::WaypointPath*> SectionPath::getPath()
{
    std::vector<Engine::WaypointPath*> chain = randomChoose();
    if (Engine::WaypointPath* own = OwnPath())
        chain.push_back(own);
    return chain;
}

void SectionPath::Fields(Engine::FieldVisitor& f)
{
    f.Field("childrenPath", childrenPath);
}

void PathController::refreshPath()
{
    fullPath = getPath();
    // getPath puts the controller's own path last, so it is dropped here before the reversal:
    // [leaf, child, root] becomes [child, leaf]. Without an own path the back is a descendant's
    // and stays.
    if (!fullPath.empty() && fullPath.back() == OwnPath())
        fullPath.pop_back();
    std::reverse(fullPath.begin(), fullPath.end());
    path_waypoints.clear();
    for (const Engine::WaypointPath* section : fullPath)
        path_waypoints.insert(path_waypoints.end(), section->waypoints.begin(), section->waypoints.end());
}

} // namespace Wobbly
