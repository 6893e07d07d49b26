#pragma once
// One process-log line per hazard action (a platform took a rider, a catapult threw, a log rolled),
// written by the server only: "Class: gear what rider". Never called per tick.
#include <string>
#include <string_view>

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

// The same for the first time this gear does it to this rider: a rider stepping on and off a
// platform again and again is told once.
void ActedOnce(std::string_view type, const Engine::Component& gear, std::string_view what,
               const Engine::SceneObject& rider);

} // namespace Wobbly::HazardLog
