/*
 * Runs volleys of bulls down parallel lanes and ends a run early bookkeeping-wise with the baffle
 * mark cleared. The server's game start leads to Init, which sets a repeating timer; each tick
 * draws how many lanes to choose, lets ChooseLanes pick them and starts one bull per lane.
 * MinatairBumpperGroup must list the whole first row before the second, because a bull is found by
 * its lane number plus the lane count for the second row.
 */
#include "gear/modes/bump/MinatairBumpper.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "match/common/GameEventAdapter.h"

#include <algorithm>

namespace Wobbly
{

// ---------------- lane bull ----------------

void MinatairBumpper::OtherStay(Engine::SceneObject& object)
{
    // The name is looked for on the parent, so a baffle without a parent leaves no mark.
    const Engine::Transform* parent = object.GetTransform()->GetParent();
    if (parent != nullptr && parent->GetSceneObject()->GetName().find("Baffle") != std::string::npos)
        isCollideBaffle = true;
}

void MinatairBumpper::StartMove(float duration)
{
    Bumpper::StartMove(duration);
}

void MinatairBumpper::OnDashComplete()
{
    Bumpper::OnDashComplete();
    if (!isCollideBaffle)
        return;
    // The tween is stopped before the root is put home, so it can't move the bull away again
    // afterwards.
    tween.Kill();
    if (Engine::SceneObject* root = PY_root.Get())
        root->GetTransform()->SetPosition(originPos);
    isCollideBaffle = false;
}

void MinatairBumpper::Fields(Engine::FieldVisitor& f)
{
    Bumpper::Fields(f);
}

// ---------------- generator ----------------

void MinatairBumpperGenerator::OnCreated()
{
    NetworkBehaviorAdapter::OnCreated();
    _gameStart = GameEventAdapter::OnServerGameStart.Add([this] { Init(); });
}

void MinatairBumpperGenerator::OnDestroyed()
{
    // 0 stands for no subscription. The callback holds this object's pointer, so it must be
    // removed before the object is gone.
    if (_gameStart != 0)
        GameEventAdapter::OnServerGameStart.Remove(_gameStart);
    _gameStart = 0;
    NetworkBehaviorAdapter::OnDestroyed();
}

void MinatairBumpperGenerator::Init()
{
    if (!isServer())
        return;
    // A second game start replaces the timer instead of adding another.
    CancelInvoke("MoveMinatairBumpper");
    InvokeRepeating("MoveMinatairBumpper", StartDelay, Interval * 2.0f, [this] { MoveMinatairBumpper(); });
}

std::vector<int32_t> MinatairBumpperGenerator::ChooseLanes(int32_t n, int32_t k,
                                                           const std::function<int32_t(int32_t)>& drawLane)
{
    std::vector<int32_t> chosen;
    // The loop below ends only with k different lanes, so a k above n would never be reached.
    k = std::clamp(k, 0, std::max(n, 0));
    if (k == 0)
        return chosen;
    const auto has = [&chosen](int32_t lane)
    { return std::find(chosen.begin(), chosen.end(), lane) != chosen.end(); };
    while (static_cast<int32_t>(chosen.size()) < k)
    {
        const int32_t lane = drawLane ? drawLane(n) : Engine::Random::Range(0, n);
        if (has(lane))
            continue;
        chosen.push_back(lane);
        if (static_cast<int32_t>(chosen.size()) < k)
            continue;
        // Lanes are spread only if each one has a chosen neighbour: 0, 1, 3 stays, as 3 stands
        // alone.
        const bool allPaired = std::all_of(chosen.begin(), chosen.end(),
                                           [&](int32_t each) { return has(each + 1) || has(each - 1); });
        if (!allPaired)
            continue;
        for (int32_t& each : chosen)
        {
            // Both forms are tested because of the wrap: for lane n - 1, each + 1 is no lane at
            // all, while next is lane 0, which may be taken.
            const int32_t next = (each + 1) % n;
            if (!has(each + 1) && !has(next))
                each = next;
        }
    }
    return chosen;
}

void MinatairBumpperGenerator::MoveMinatairBumpper()
{
    const int32_t n = LaneCount();
    // The upper end of Range is exclusive, hence the + 1.
    const int32_t k = Engine::Random::Range(minCount, maxCount + 1);
    _chosen = ChooseLanes(n, k);
    for (int32_t lane = 0; lane < n; ++lane)
    {
        const bool chosen = std::find(_chosen.begin(), _chosen.end(), lane) != _chosen.end();
        // With four lanes, a chosen lane 1 gives entry 5 and an unchosen one entry 1.
        const size_t entry = static_cast<size_t>(chosen ? lane + n : lane);
        if (MinatairBumpper* bull = MinatairBumpperGroup[entry].Get())
            bull->StartMoveDelayDuration(chosen ? 0.0f : Interval, DuringTime);
    }
}

void MinatairBumpperGenerator::Fields(Engine::FieldVisitor& f)
{
    f.Field("MinatairBumpperGroup", MinatairBumpperGroup);
    f.Field("StartDelay", StartDelay);
    f.Field("Interval", Interval);
    f.Field("DuringTime", DuringTime);
    f.Field("minCount", minCount);
    f.Field("maxCount", maxCount);
}

} // namespace Wobbly
