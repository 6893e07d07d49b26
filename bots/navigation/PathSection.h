#pragma once
// Hand-drawn routes for bots. A path section is a smooth path (the waypoint path on the same object)
// that path switches hand out; a section tree (`SectionPath`, rooted in a `PathController`) builds a
// whole route by a random walk from its root down to a leaf. Level data; nothing here keeps state
// between uses.
#include "engine/animation/WaypointPath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class PathSection : public Engine::Component
{
public:
    // Preference of the section while the level's bots are sped up.
    int32_t priority = 0;

    void OnCreated() override;
    // The smooth path on the same object, or null.
    Engine::WaypointPath* getPath();

    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Ref<Engine::WaypointPath> path;
};

class SectionPath : public Engine::Component
{
public:
    // The next sections below this one; empty for a leaf.
    std::vector<Engine::Ref<SectionPath>> childrenPath;

    void OnCreated() override;
    // A random chain from a leaf up to this section: [leaf, ..., child, this].
    std::vector<Engine::WaypointPath*> getPath();
    // The chain of one random child, or an empty list.
    std::vector<Engine::WaypointPath*> randomChoose();
    // The smooth path on the same object, looked up again while missing.
    Engine::WaypointPath* OwnPath();

    void Fields(Engine::FieldVisitor& f);

protected:
    Engine::Ref<Engine::WaypointPath> path;
};

// The root of a section tree.
class PathController : public SectionPath
{
public:
    using Waypoint = Engine::WaypointPath::Waypoint;

    std::vector<Engine::WaypointPath*> fullPath;
    std::vector<Waypoint> path_waypoints;

    // The route from the chosen child down to a leaf, the controller's own path left out, and its
    // waypoints concatenated as stored.
    void refreshPath();

    void Fields(Engine::FieldVisitor& f) { SectionPath::Fields(f); }
};

} // namespace Wobbly
