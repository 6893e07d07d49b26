#pragma once
// Raises level events for characters in its trigger volume, on every peer from its own physics (it sends
// nothing): `triggerEnter` once a character that entered stands on the ground inside, `triggerExit` when a
// counted character leaves or is destroyed (checked every 0.1 s). A character that leaves before landing
// raises nothing.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/LevelEventList.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class AdvancedWalkerController;

class TriggerComponent : public Engine::Component
{
public:
    static constexpr float kSweepInterval = 0.1f;

    void OnBegin() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    bool IsCounted(const AdvancedWalkerController& controller) const;
    bool IsWaiting(const AdvancedWalkerController& controller) const;

    void Fields(Engine::FieldVisitor& f);

    VolumeEnterEvent triggerEnter;
    VolumeExitEvent triggerExit;
    std::vector<Engine::Ref<AdvancedWalkerController>> hitPlayers;
    // Characters inside that are not grounded yet, by the walker's instance id, with their wait.
    std::map<int32_t, std::pair<Engine::Ref<AdvancedWalkerController>, Engine::RoutineHandle>> enterPlayers;

private:
    Engine::Routine SweepDestroyed();
    Engine::Routine WaitGrounded(Engine::Ref<AdvancedWalkerController> controller, int32_t key);
};

} // namespace Wobbly
