#pragma once
// One process-log line per hazard action (a platform took a rider, a catapult threw, a log rolled),
// written by the server only: "Class: gear what rider". Never called per tick.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Component;
class SceneObject;
} // namespace Engine

namespace Wobbly::HazardLog
{

// The character's name as the result table shows it (its nickname), else its object's name.
std::string RiderName(const Engine::SceneObject& character);

// On the server: "type: gear what" and, with a rider, " rider".
void Acted(std::string_view type, const Engine::Component& gear, std::string_view what,
           const Engine::SceneObject* rider = nullptr);

// The riders a gear has told of already (instance ids, kept with the gear for its level).
class Told
{
public:
    Told() { ids.reserve(16); }
    // True the first time the rider is seen, and from then on it is known.
    bool First(const Engine::SceneObject& rider);

private:
    std::vector<int32_t> ids;
};

// The same for the first time this gear does it to this rider: a rider stepping on and off a
// platform again and again is told once. Cheap enough for a stay: no search beyond the gear's own.
void ActedOnce(Told& told, std::string_view type, const Engine::Component& gear, std::string_view what,
               const Engine::SceneObject& rider);

} // namespace Wobbly::HazardLog
