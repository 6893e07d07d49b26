#pragma once
// Steering volumes that bend a bot's course while it is inside, through its `reviseTarget`, and clear
// it when the bot leaves:
//   - DodgeArea: a sidestep around the volume's centre, on the side where the bot's target lies;
//   - ParallelDodgeArea: a push along a fixed direction (turned with the volume when local).
// A bot destroyed inside keeps its last offset, since no exit comes. Server only: on a pure client they
// switch their object off.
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

class DodgeArea : public Engine::Component
{
public:
    float factor = 1.5f;

    // The sidestep of a bot at `bot` heading for `target` past a centre at `center`.
    static Engine::Vector3 Sidestep(Engine::Vector3 center, Engine::Vector3 bot, Engine::Vector3 target,
                                    float factor);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    size_t InsideCount() const { return npcCharaterInputDict.Count(); }

    void Fields(Engine::FieldVisitor& f);

private:
    TrackedBots npcCharaterInputDict;
};

class ParallelDodgeArea : public Engine::Component
{
public:
    Engine::Vector3 direction;
    bool isLocalDirection = true;

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

private:
    TrackedBots npcCharaterInputDict;
};

} // namespace Wobbly
