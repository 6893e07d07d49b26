/*
 * Runs as one coroutine that works through the markers in turn, so a bot whose input is late holds
 * up the markers behind it. Each bot that gets its input is handed to a Circle routine of its own,
 * which lives as long as that input and hands it the same points again after each lap. Objects may
 * vanish during a wait, so they are held as Ref and looked up again after each co_await, and the
 * wait conditions also end when their object is gone.
 */
#include "match/tools/TestLevelDevSpawnAI.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "match/GameFlowController.h"
#include "net/objects/facade/CorvidNetwork.h"

#include <string>

namespace Wobbly
{

using Engine::Vector3;
using Waypoint = Engine::WaypointPath::Waypoint;

namespace
{
bool HasLocalPlayer()
{
    // A missing controller counts as no local player yet, so SpawnAll keeps waiting through battle
    // set-up.
    const GameFlowController* controller = GameFlowController::Instance();
    return controller != nullptr && controller->LocalPlayer() != nullptr;
}

// Also true once the bot is gone, so that the wait ends.
bool InputOrGone(const Engine::Ref<Engine::SceneObject>& bot)
{
    return bot.Get() == nullptr || bot->GetComponent<NpcCharacterInput>() != nullptr;
}

// A gone input has to end the wait too, or Circle would stay suspended for a bot that no longer
// exists.
bool AtLastPointOrGone(const Engine::Ref<NpcCharacterInput>& input)
{
    return input.Get() == nullptr || input->CurrentCheckPoint() == TestLevelDevSpawnAI::kLastPoint;
}
} // namespace

void TestLevelDevAiState::Fields(Engine::FieldVisitor& f)
{
    f.Field("npcState", npcState);
    f.Field("radius", radius);
}

// Keeps the centre's height. For centre (20, h, 0) and radius 5 the points are (20, h, 5), (25, h,
// 0), (20, h, -5), (15, h, 0) and (20, h, 5) again; radius 0 puts all five on the centre.
std::vector<Waypoint> TestLevelDevSpawnAI::CirclePoints(Vector3 center, float radius)
{
    return {{center + Vector3(0.0f, 0.0f, radius)},
            {center + Vector3(radius, 0.0f, 0.0f)},
            {center + Vector3(0.0f, 0.0f, -radius)},
            {center + Vector3(-radius, 0.0f, 0.0f)},
            {center + Vector3(0.0f, 0.0f, radius)}};
}

void TestLevelDevSpawnAI::OnBegin()
{
    StartRoutine(SpawnAll());
}

Engine::Routine TestLevelDevSpawnAI::SpawnAll()
{
    co_await Engine::WaitUntil(&HasLocalPlayer);
    // The list is rebuilt from the group's children, so entries already in the field are dropped;
    // without a group it stays empty and nothing is spawned.
    aiPos.clear();
    if (Engine::Transform* group = aiPosGroup.Get())
    {
        for (TestLevelDevAiState* marker :
             group->GetSceneObject()->GetComponentsInChildren<TestLevelDevAiState>())
            aiPos.emplace_back(marker);
    }
    for (size_t i = 0; i < aiPos.size(); ++i)
    {
        // An earlier bot's wait may have outlived this marker.
        const TestLevelDevAiState* marker = aiPos[i].Get();
        if (marker == nullptr)
            continue;
        // Taken before the wait below, after which the marker may be gone.
        const Vector3 position = marker->GetTransform()->Position();
        const NpcState state = marker->npcState;
        const float radius = marker->radius;
        const Engine::Ref<Engine::SceneObject> bot(Corvid::Network::CorvidNetwork::Instantiate(
            kBotTemplate, position, marker->GetTransform()->Rotation()));
        if (bot.Get() == nullptr)
        {
            Engine::Log::Warning(std::string("TestLevelDevSpawnAI: no bot from ") + kBotTemplate);
            continue;
        }
        co_await Engine::WaitUntil(&InputOrGone, bot);
        if (bot.Get() == nullptr)
            continue;
        NpcCharacterInput* input = bot->GetComponent<NpcCharacterInput>();
        input->SetNpcState(state);
        std::vector<Waypoint> points = CirclePoints(position, radius);
        input->resetPath(&points);
        StartRoutine(Circle(Engine::Ref<NpcCharacterInput>(input), std::move(points)));
    }
}

Engine::Routine TestLevelDevSpawnAI::Circle(Engine::Ref<NpcCharacterInput> input,
                                            std::vector<Waypoint> points)
{
    while (input.Get() != nullptr)
    {
        co_await Engine::WaitUntil(&AtLastPointOrGone, input);
        // Null here means the bot went during the wait; the loop condition then ends the routine.
        if (NpcCharacterInput* bot = input.Get())
            bot->resetPath(&points);
    }
}

void TestLevelDevSpawnAI::Fields(Engine::FieldVisitor& f)
{
    f.Field("aiPosGroup", aiPosGroup);
    f.Field("aiPos", aiPos);
}

} // namespace Wobbly
