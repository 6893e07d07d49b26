#pragma once
// A steering volume of the ball game: it turns the bots inside about its centre by an angle rule that
// depends on each bot's side, through their `reviseTarget`, and clears it when a bot leaves. Server
// only: on a pure client it switches its object off.
#include "bots/navigation/TrackedBots.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class CurveAttackArea : public Engine::Component
{
public:
    // Authored, not used by the steering rule.
    float factor = 1.5f;
    Engine::Vector3 directionForRed{1.0f, 0.0f, 0.0f};
    Engine::Vector3 directionForBlue{0.0f, 0.0f, 1.0f};

    // The offset for a bot at `offset` from the centre whose side direction is `side`.
    static Engine::Vector3 Curve(Engine::Vector3 side, Engine::Vector3 offset);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

private:
    TrackedBots npcCharacterInputDict;
};

} // namespace Wobbly
