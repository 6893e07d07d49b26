#pragma once
// Makes bots of the same ball-game side that crowd together drift apart: every 0.5 s, while another
// bot of its side is inside, the owner's `reviseTarget` points a random way within 45 degrees of the
// world's forward; otherwise (or while its random-move lock is set) it is cleared. Server only: on a
// pure client it switches its object off.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class NpcCharacterInput;

class AiRandomMoveBehaviour : public Engine::Component
{
public:
    static constexpr float kInterval = 0.5f;

    Engine::Ref<NpcCharacterInput> Input;

    bool Enable() const { return enable; }
    // Also forgets the bots inside.
    void SetEnable(bool value);
    size_t InsideCount() const { return _inputs.size(); }

    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

private:
    bool enable = false;
    std::vector<Engine::Ref<NpcCharacterInput>> _inputs;
    float _intervalTick = 0.0f;
    float _interval = kInterval;
};

} // namespace Wobbly
