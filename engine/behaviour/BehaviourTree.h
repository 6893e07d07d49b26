#pragma once
// The behaviour-tree component: runs an external tree asset on its scene object, once every
// `tickInterval` frames, in the frames where (frame count + `tickPhase`) is a multiple of the interval;
// tasks see the time since the previous tick. Disable it, give it the tree, set start-when-enabled and
// restart-when-complete, enable it.
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/behaviour/BehaviourTreeRunner.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace Engine
{

class BehaviourTree : public Component
{
public:
    // Builds the tree from the asset (null clears it); a running tree restarts with the new one.
    bool SetExternalBehaviour(std::shared_ptr<const BehaviourTreeAsset> asset);
    const std::shared_ptr<const BehaviourTreeAsset>& ExternalBehaviour() const { return asset; }

    bool startWhenEnabled = true;
    bool restartWhenComplete = false;
    // 1 ticks every frame; many trees with spread phases share the frames between them.
    int32_t tickInterval = 1;
    int32_t tickPhase = 0;

    void EnableBehaviour();
    void DisableBehaviour();
    bool IsRunning() const { return runner.IsRunning(); }
    BehaviourTreeRunner& Runner() { return runner; }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    std::shared_ptr<const BehaviourTreeAsset> asset;
    BehaviourTreeRunner runner;
    float pendingDelta = 0.0f;
};

} // namespace Engine
