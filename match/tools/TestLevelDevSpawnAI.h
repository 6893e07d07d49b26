#pragma once
// Test scenes of level development: one test bot per marker under `aiPosGroup`, each put into its
// marker's state and walked around a circle of the marker's radius for ever. It starts once the battle
// has a local player. Main thread only.
#include "engine/animation/WaypointPath.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/IAIProvider.h"

#include <vector>

namespace Engine
{
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class NpcCharacterInput;

// Where a test bot starts, what it does and the radius of its circle (metres).
class TestLevelDevAiState : public Engine::Component
{
public:
    void Fields(Engine::FieldVisitor& f);

    NpcState npcState = NpcState::Stop;
    float radius = 0.0f;
};

class TestLevelDevSpawnAI : public Engine::Component
{
public:
    static constexpr const char* kBotTemplate = "Player_AI2";
    // The circle's points; the last closes it where the first lies.
    static constexpr int32_t kLastPoint = 4;

    void OnBegin() override;

    // The five points around `center` at distance `radius`: ahead, right, behind, left, ahead again.
    static std::vector<Engine::WaypointPath::Waypoint> CirclePoints(Engine::Vector3 center, float radius);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::Transform> aiPosGroup;
    std::vector<Engine::Ref<TestLevelDevAiState>> aiPos;

private:
    Engine::Routine SpawnAll();
    Engine::Routine Circle(Engine::Ref<NpcCharacterInput> input,
                           std::vector<Engine::WaypointPath::Waypoint> points);
};

} // namespace Wobbly
