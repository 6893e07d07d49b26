#pragma once
// Raises `triggerEnter` when this peer's own player enters the trigger volume, at once or, with
// `onGroundCheck`, once it stands on the ground (if it still exists then). Bots and other peers' players
// raise nothing; on a dedicated server it never fires.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/LevelEventList.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class AdvancedWalkerController;

class SelfTrigger : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);

    VolumeEnterEvent triggerEnter;
    bool onGroundCheck = false;

private:
    Engine::Routine WaitGrounded(Engine::Ref<AdvancedWalkerController> controller);
};

} // namespace Wobbly
