#pragma once
// A trigger volume's entries, stays and exits as three listener lists, each called with the touching
// collider when it has listeners. Runs on every peer, sends nothing.
#include "engine/scene/Component.h"
#include "match/common/GameEventAdapter.h"

namespace Wobbly
{

class TriggerBehaviour : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    GameEvent<Engine::Collider&> onTriggerEnter{"TriggerBehaviour.onTriggerEnter"};
    GameEvent<Engine::Collider&> onTriggerStay{"TriggerBehaviour.onTriggerStay"};
    GameEvent<Engine::Collider&> onTriggerExit{"TriggerBehaviour.onTriggerExit"};
};

} // namespace Wobbly
