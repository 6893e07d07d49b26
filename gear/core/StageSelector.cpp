/*
 * Shows one child of a parent transform, picked through `index`, and separately times a host's run
 * through one-way doors. The server sets `index` and applies it at once; a client that is not the
 * server hides the parent where it can and polls `index` in a routine, and both paths end in the
 * same ShowChoice. The clock shares nothing with that: it idles until the client game-start event,
 * which either arms it or destroys it. Once armed, trigger entries log and advance its own stage
 * counter.
 */
#include "gear/core/StageSelector.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "gear/core/FloorGearLinks.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Wobbly
{

// ---------------- StageSelector ----------------

void StageSelector::InitGearServer()
{
    Engine::Transform* parent = stages.Get();
    if (parent == nullptr)
        return;
    index = Engine::Random::Range(0, parent->ChildCount());
    Engine::Log::Info("StageSelector: " + GetSceneObject()->GetName() + " chose variant " +
                      std::to_string(index));
    ShowChoice();
}

void StageSelector::InitGearClient()
{
    Engine::Transform* parent = stages.Get();
    if (parent == nullptr || isServer())
        return;
    // The wait runs on the selector's own object, which must stay active.
    if (!GetTransform()->IsChildOf(parent) && GetTransform() != parent)
        parent->GetSceneObject()->SetActive(false);
    StartRoutine(WaitForChoice());
}

Engine::Routine StageSelector::WaitForChoice()
{
    // A negative index means that the choice has not arrived yet. Variant 0 is a valid choice, so
    // the test must not be against zero.
    while (index < 0)
        co_yield {};
    ShowChoice();
}

void StageSelector::ShowChoice()
{
    Engine::Transform* parent = stages.Get();
    if (parent == nullptr)
        return;
    // With index 2 and four children only child 2 ends up active. The parent comes last, so where
    // it was hidden the variants are already sorted out when it appears.
    for (int i = 0; i < parent->ChildCount(); ++i)
        parent->GetChild(i)->GetSceneObject()->SetActive(i == index);
    parent->GetSceneObject()->SetActive(true);
}

void StageSelector::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("stages", stages);
}

// ---------------- StageClock ----------------

void StageClock::OnCreated()
{
    gameStart = GameEventAdapter::OnClientGameStart.Add([this] { GameStart(); });
}

void StageClock::OnDestroyed()
{
    if (gameStart != 0)
        GameEventAdapter::OnClientGameStart.Remove(gameStart);
    gameStart = 0;
}

void StageClock::GameStart()
{
    const auto* networked =
        GetSceneObject()->GetComponentInParent<Corvid::Network::NetworkBehaviorAdapter>(true);
    // Only a host has both roles on one object. On other peers the component removes itself, and
    // `start` stays false.
    if (networked == nullptr || !(networked->isServer() && networked->isClient()))
    {
        Engine::Object::Destroy(this);
        return;
    }
    start = true;
    startTime = tickTime = Engine::Time::TimeSinceStart();
    name = networked->GetSceneObject()->GetName();
    formatStart = name.starts_with("M") ? "<color=red>" : "<color=yellow>";
}

void StageClock::OnTriggerEnter(Engine::Collider& other)
{
    if (!start)
        return;
    IOneWayDoor* door = other.GetSceneObject()->GetComponentInParent<IOneWayDoor>(true);
    auto* component = dynamic_cast<Engine::Component*>(door);
    // Touching the same door again without another in between adds no stage.
    if (component == nullptr || component == lastDoor.Get())
        return;
    const float now = Engine::Time::TimeSinceStart();
    // The first time is the split since the previous door, the second the total. With the start at
    // 10 s and doors at 14.5 s and 20 s, the splits are 4.5 and 5.5 and the totals 4.5 and 10.
    Engine::Log::Error(Coloured(name) + ": stage " + FrameWork::StringFormat::ToString(index) + "  " +
                       Coloured(FrameWork::StringFormat::ToString(now - tickTime, "f2")) + " " +
                       Coloured(FrameWork::StringFormat::ToString(now - startTime, "f2")));
    ++index;
    tickTime = now;
    lastDoor = component;
}

} // namespace Wobbly
