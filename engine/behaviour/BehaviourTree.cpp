#include "engine/behaviour/BehaviourTree.h"

#include "engine/time/Time.h"

namespace Engine
{

bool BehaviourTree::SetExternalBehaviour(std::shared_ptr<const BehaviourTreeAsset> next)
{
    const bool wasRunning = runner.IsRunning();
    runner.Stop();
    asset = std::move(next);
    bool built = asset && runner.Build(*asset, this);
    if (!asset)
        runner.Build(BehaviourTreeAsset(), this);
    if (built && wasRunning)
        EnableBehaviour();
    return built;
}

void BehaviourTree::EnableBehaviour()
{
    runner.restartWhenComplete = restartWhenComplete;
    pendingDelta = 0.0f;
    runner.Start();
}

void BehaviourTree::DisableBehaviour()
{
    runner.Stop();
}

void BehaviourTree::OnActivated()
{
    if (startWhenEnabled)
        EnableBehaviour();
}

void BehaviourTree::OnDeactivated()
{
    runner.Stop();
}

void BehaviourTree::OnFrame()
{
    pendingDelta += Time::DeltaTime();
    if (tickInterval > 1)
    {
        const int64_t slot = (static_cast<int64_t>(Time::FrameCount()) + tickPhase) % tickInterval;
        if (slot != 0)
            return;
    }
    runner.restartWhenComplete = restartWhenComplete;
    const float delta = pendingDelta;
    pendingDelta = 0.0f;
    runner.Tick(delta);
}

} // namespace Engine
