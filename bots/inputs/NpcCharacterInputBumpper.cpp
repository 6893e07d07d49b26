/*
 * Steers a bot by repeatedly giving its base input a new target. Start launches PathRoutine, which
 * sleeps and calls Replan; Replan fetches the generator's point list and lets ChooseAimPoint pick
 * from it. The pick is remembered in the points themselves: their Score is raised, so bots that
 * share the list influence each other's later choices.
 */
#include "bots/inputs/NpcCharacterInputBumpper.h"

#include "bots/navigation/AiPoint.h"
#include "bots/navigation/BotSchedule.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/modes/bump/BumpperGenerator.h"

namespace Wobbly
{

using Engine::Vector3;

void NpcCharacterInputBumpper::Start()
{
    NpcCharacterInput::Start();
    StartRoutine(PathRoutine());
}

BumpperGenerator* NpcCharacterInputBumpper::Generator()
{
    // Looked up once: an arena without the generator leaves its bots without aim points.
    if (!_generatorLooked)
    {
        _generatorLooked = true;
        if (Engine::SceneObject* object = Engine::SceneObject::Find(kGeneratorName))
            bumpperGenerator = object->GetComponent<BumpperGenerator>();
    }
    return bumpperGenerator.Get();
}

AiPoint* NpcCharacterInputBumpper::ChooseAimPoint(const std::vector<Engine::Ref<Engine::SceneObject>>& points,
                                                  Vector3 from)
{
    AiPoint* first = nullptr;
    AiPoint* best = nullptr;
    float bestValue = 0.0f;
    for (const Engine::Ref<Engine::SceneObject>& point : points)
    {
        Engine::SceneObject* object = point.Get();
        AiPoint* aim = object != nullptr ? object->GetComponent<AiPoint>() : nullptr;
        if (aim == nullptr)
            continue;
        if (first == nullptr)
            first = aim;
        if (!aim->CanUse)
            continue;
        // Lower wins. Two points with score 0 at distances 10 and 30 give -10 and -30, so the far
        // one is taken and rises to 60. From the same spot it then gives 60 - 30 = 30, and the
        // near one wins with -10.
        const float value =
            static_cast<float>(aim->Score) - Vector3::Distance(from, object->GetTransform()->Position());
        if (best == nullptr || value < bestValue)
        {
            best = aim;
            bestValue = value;
        }
    }
    AiPoint* chosen = best != nullptr ? best : first;
    if (chosen != nullptr)
        chosen->Score += kChosenScore;
    return chosen;
}

void NpcCharacterInputBumpper::Replan()
{
    // Tested before Generator(), so the single lookup is not spent while the bot is still in
    // another state.
    if (_npcState != NpcState::FindPath)
        return;
    BumpperGenerator* generator = Generator();
    if (generator == nullptr)
        return;
    if (AiPoint* point = ChooseAimPoint(generator->availablePoints, Position()))
        ResetTarget(point->GetTransform()->Position());
}

Engine::Routine NpcCharacterInputBumpper::PathRoutine()
{
    // Bots made together at a level start choose at spread moments of the period.
    float wait = BotSchedule::FirstWait(kPathPeriod, BotSchedule::BotNumberOf(*this));
    while (true)
    {
        co_await Engine::WaitForSeconds(wait);
        // The staggered wait applies once; later rounds use the full period, which keeps the bots'
        // offsets apart.
        wait = kPathPeriod;
        Replan();
    }
}

} // namespace Wobbly
