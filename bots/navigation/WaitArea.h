#pragma once
// A wait hint volume tied to a moving gear: a bot inside stands whenever the gear is in its dangerous
// phase and walks on as soon as it leaves it; on entering, the bot's dice decide whether it first stops,
// jumps across or runs on. Only objects that carry a bot input count. Server only: on a pure client it
// switches its object off.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class CorvidGearBase;
class NpcCharacterInput;
class _CorvidGearBase;

class WaitArea : public Engine::Component
{
public:
    // The gear on the second gear base, used when set; else the gear on the first base. Each answers
    // whether its phase lies strictly between min and max (gear on waypoints: its movement percentage;
    // traps: open).
    Engine::Ref<_CorvidGearBase> gear;
    Engine::Ref<CorvidGearBase> gear2;
    float min = 0.0f;
    float max = 0.0f;
    bool reverse = false;

    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // The gear's answer, inverted when `reverse`; false without a gear whatever `reverse` says.
    bool IsWaiting();

    void Fields(Engine::FieldVisitor& f);

private:
    struct Inside
    {
        int32_t id = 0;
        Engine::Ref<NpcCharacterInput> input;
    };
    NpcCharacterInput* Recorded(int32_t id) const;
    static Engine::Routine PressAfter(Engine::Ref<NpcCharacterInput> input, float delay);

    std::vector<Inside> _inside;
};

} // namespace Wobbly
