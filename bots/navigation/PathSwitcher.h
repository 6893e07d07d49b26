#pragma once
// A trigger volume that hands a bot entering it one of several path sections, picked at random, so
// that bots spread over alternative routes. While the level's bots are sped up only the sections of the
// highest priority are picked. Server only: on a pure client it switches its object off.
#include "engine/animation/WaypointPath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class PathSection;

class PathSwitcher : public Engine::Component
{
public:
    std::vector<Engine::Ref<PathSection>> childrenPath;

    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // A section, or null without alternatives.
    PathSection* randomChoose();

    void Fields(Engine::FieldVisitor& f);

private:
    // The handed-out copy of a section's waypoints in world space, refilled for each bot.
    std::vector<Engine::WaypointPath::Waypoint> _handOut;
    std::vector<PathSection*> _candidates;
};

} // namespace Wobbly
