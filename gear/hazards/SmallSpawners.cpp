/*
 * Spawns networked objects on timers and grows a warning decal. The bomb spawner runs one endless
 * server routine and keeps its live bombs in a queue, oldest at the front, which is what lets it
 * hold a cap. The boomerang launcher repeats a throw on a schedule that each reset restarts and
 * that ends itself once the level is not in Gaming, so another reset is needed to throw again. The
 * decal records its size at client init and widens on later presentation updates up to a bound.
 */
#include "gear/hazards/SmallSpawners.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/text/StringFormat.h"
#include "gear/core/GearFactory.h"
#include "gear/hazards/ExplosionLinks.h"
#include "gear/hazards/HazardLog.h"
#include "match/common/MatchEnums.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/walker/WalkerHooks.h"

#include <algorithm>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

// ---------------- BoomGenerator ----------------

void BoomGenerator::Fields(Engine::FieldVisitor& f)
{
    f.Field("boom", boom);
    f.Field("trans", trans);
    f.Field("maxLiveObjects", maxLiveObjects);
}

void BoomGenerator::OnStartServer()
{
    StartRoutine("SpawnLoop", SpawnLoop());
}

// Counts only references that still resolve; bombs gone since the last spawn turn stay queued
// until the next one, so the queue can be longer than this count.
size_t BoomGenerator::LiveCount() const
{
    return static_cast<size_t>(
        std::count_if(live.begin(), live.end(), [](const auto& object) { return object.Get() != nullptr; }));
}

Engine::Routine BoomGenerator::SpawnLoop()
{
    while (true)
    {
        co_await Engine::WaitForSeconds(kInterval);
        // An empty name skips this turn but keeps the loop alive, so a name set later still takes
        // effect.
        if (boom.empty())
            continue;
        // Must run before the cap test: dead entries would count as live bombs, and the front one
        // could be null when destroyed.
        std::erase_if(live, [](const auto& object) { return object.Get() == nullptr; });
        // With a cap of 20 and 20 live, one goes and the new bomb makes 20 again. Zero or less
        // means no cap; without that test a cap of 0 would reach front() on an empty queue.
        while (maxLiveObjects > 0 && live.size() >= static_cast<size_t>(maxLiveObjects))
        {
            if (!capLogged)
            {
                capLogged = true;
                Engine::Log::Warning(
                    FrameWork::Format("{0}: {1} bombs live, the oldest goes for each new one",
                                      GetSceneObject()->GetName(), maxLiveObjects));
            }
            CorvidNetwork::Destroy(live.front().Get());
            live.pop_front();
        }
        if (Engine::SceneObject* bomb =
                CorvidNetwork::Instantiate(boom, GetTransform()->Position(), GetTransform()->Rotation()))
        {
            live.emplace_back(bomb);
            HazardLog::Acted("BoomGenerator", *this, "dropped " + bomb->GetName());
        }
    }
}

// ---------------- BoomerangTransmitterGear ----------------

void BoomerangTransmitterGear::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("startDelay", startDelay);
    f.Field("IntervalTime", IntervalTime);
    f.Field("boomerang", boomerang);
    f.Field("spawnForward", spawnForward);
}

void BoomerangTransmitterGear::ResetGear()
{
    _CorvidGearBase::ResetGear();
    InitTransmitte();
}

void BoomerangTransmitterGear::InitTransmitte()
{
    // Ends the previous schedule, or a second reset would leave two running.
    CancelInvoke();
    InvokeRepeating("BoomerangTransmitte", startDelay, IntervalTime, [this] { BoomerangTransmitte(); });
}

void BoomerangTransmitterGear::OnDestroyed()
{
    // The scheduled lambda holds a raw `this`, so it must not outlive the gear.
    CancelInvoke();
    _CorvidGearBase::OnDestroyed();
}

Engine::SceneObject* BoomerangTransmitterGear::BoomerangTransmitte()
{
    const IWalkerLevel* level = IWalkerLevel::Current();
    if (level == nullptr || !IsGaming(level->State()))
    {
        CancelInvoke();
        return nullptr;
    }
    const Engine::Transform* root = PY_root ? PY_root->GetTransform() : GetTransform();
    Engine::SceneObject* thrown = GearFactory::Instance()->Generate(
        boomerang, root->Position() + root->Forward() * spawnForward, root->Rotation());
    if (thrown == nullptr)
        return nullptr;
    HazardLog::Acted("BoomerangTransmitterGear", *this, "launched " + thrown->GetName());
    // Thrown by no player.
    for (Engine::Component* component : thrown->GetComponents<Engine::Component>())
        if (dynamic_cast<IBoomerang*>(component) != nullptr)
            if (auto* gear = dynamic_cast<CorvidGearBase*>(component))
                gear->SetOwnerId(-1);
    return thrown;
}

// ---------------- Point_warningQuad ----------------

void Point_warningQuad::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
}

void Point_warningQuad::InitGearClient()
{
    CorvidGearBase::InitGearClient();
    size = GetTransform()->LocalScale().Magnitude();
}

void Point_warningQuad::UpdateGearPresentation(float deltaTime)
{
    CorvidGearBase::UpdateGearPresentation(deltaTime);
    // Only x and y grow, while the bound is on the whole magnitude: from (1, 1, 1) the limit is
    // about 5.2, reached when x and y are near 3.6.
    const Vector3 scale = GetTransform()->LocalScale();
    if (scale.Magnitude() <= 3.0f * size)
        GetTransform()->SetLocalScale({scale.x + kGrowth, scale.y + kGrowth, scale.z});
}

} // namespace Wobbly
