/*
 * Leads a bot through its pass points one at a time, with _find and cuTransform carrying the state
 * between the search and the arrival check. OnFrame searches before the base frame runs; a
 * successful search stores the point and clears _find. CheckArrival walks the waypoints by x and,
 * at the last one, takes the point off the character's list in AIPathPointManager and sets _find
 * for the next frame.
 */
#include "bots/inputs/NpcCharacterInputLevel19.h"

#include "bots/navigation/AIPathPointManager.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "player/character/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

NpcCharacterInputLevel19::NpcCharacterInputLevel19()
{
    passPointsForward.reserve(16);
}

void NpcCharacterInputLevel19::Start()
{
    Engine::SceneObject* self = GetSceneObject();
    pb = self->GetComponentInParent<PlayerBase>();
    _find = true;
    NpcCharacterInput::Start();
}

void NpcCharacterInputLevel19::FindPassPoint()
{
    AIPathPointManager* manager = AIPathPointManager::Instance;
    PlayerBase* character = pb.Get();
    if (!_find || manager == nullptr || character == nullptr)
        return;
    const std::vector<Engine::Ref<Engine::Transform>>* list = manager->PathPoints(*character);
    if (list == nullptr)
        return;
    const Vector3 position = Position();
    passPointsForward.clear();
    for (const Engine::Ref<Engine::Transform>& point : *list)
    {
        const Engine::Transform* t = point.Get();
        // Points level with the bot in z are left out as well as those behind it. The null test
        // here also covers the dereference in the loop below.
        if (t != nullptr && t != cuTransform.Get() && t->Position().z > position.z)
            passPointsForward.push_back(point);
    }
    Engine::Transform* nearest = nullptr;
    float best = 0.0f;
    for (const Engine::Ref<Engine::Transform>& point : passPointsForward)
    {
        const float d = Vector3::Distance(point->Position(), position);
        // Equal distances: the later one.
        if (nearest == nullptr || d <= best)
        {
            nearest = point.Get();
            best = d;
        }
    }
    cuTransform = nearest;
    if (nearest == nullptr)
        return;
    const Vector3 at = nearest->Position();
    const float side = static_cast<float>(Engine::Random::Range(kSideLow, kSideHigh));
    // A point at x 10, z 40 with a draw of -2 gives the target (8, 10, 35).
    ResetTarget({at.x + side, kTargetHeight, at.z - kShortOf});
    SetNpcState(NpcState::FindPath);
    // Cleared only once a target is set, so a search that found no manager, list or point is
    // repeated in the next frame.
    _find = false;
}

void NpcCharacterInputLevel19::OnFrame()
{
    FindPassPoint();
    NpcCharacterInput::OnFrame();
}

void NpcCharacterInputLevel19::CheckArrival()
{
    if (!_hasPath || path_waypoints.empty())
        return;
    const float reach = CheckDistance();
    const int32_t last = static_cast<int32_t>(path_waypoints.size()) - 1;
    // The x coordinate alone: a bot level with its pass point has passed it, wherever it is in z.
    while (std::fabs(Position().x - target.x) <= reach)
    {
        if (currentCheckPoint >= last)
        {
            AIPathPointManager* manager = AIPathPointManager::Instance;
            PlayerBase* character = pb.Get();
            if (manager != nullptr && character != nullptr && cuTransform.Get() != nullptr)
            {
                const std::vector<Engine::Ref<Engine::Transform>>* list = manager->PathPoints(*character);
                // The target lies short of the point, so the bot can arrive with the point still
                // ahead in z. Taking it off the list is what keeps FindPassPoint from choosing it
                // again, and it must happen before cuTransform is cleared.
                if (list != nullptr && std::any_of(list->begin(), list->end(),
                                                   [this](const Engine::Ref<Engine::Transform>& p)
                                                   { return p.Get() == cuTransform.Get(); }))
                    manager->RemovePathPoint(*character, cuTransform.Get());
            }
            cuTransform = nullptr;
            _find = true;
            return;
        }
        // One call can pass several waypoints. With a reach of 1 and the bot at x 5, waypoints at
        // x 5.5 and 4.2 are both passed and one at x 9 becomes the target.
        ++currentCheckPoint;
        target = path_waypoints[static_cast<size_t>(currentCheckPoint)].position;
        if (target.x == Position().x)
            return;
    }
}

} // namespace Wobbly
