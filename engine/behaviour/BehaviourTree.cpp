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
    runner.restartWhenComplete = restartWhenComplete;
    runner.Tick(Time::DeltaTime());
}

} // namespace Engine
