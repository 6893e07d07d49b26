#pragma once
// The behaviour-tree component: runs an external tree asset on its scene object once per frame.
// Disable it, give it the tree, set start-when-enabled and restart-when-complete, enable it.
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/behaviour/BehaviourTreeRunner.h"
#include "engine/scene/Component.h"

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
};

} // namespace Engine
