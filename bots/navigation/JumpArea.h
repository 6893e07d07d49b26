#pragma once
// Jump hint volumes: a bot walking into one jumps, with a single, double or held (big) jump, after the
// volume's delay and with the chances of its strength. While inside it may also press jump on every
// physics step. `AutoAddJumpArea` puts a jump volume around every box of an obstacle when it starts.
// Humans are never affected: only objects that carry a bot input count. Server only: on a pure client
// a jump volume switches its object off (`JumpArea19` stays in every role).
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

class NpcCharacterInput;

class JumpArea : public Engine::Component
{
public:
    // Seconds between the two presses of a cloud bot's double jump, on top of `jumpDelay`.
    static inline float douleJumpDelay = 0.5f;
    // How long a held jump holds the key.
    static constexpr float kHeldJumpSeconds = 1.0f;

    bool stayJump = true;
    bool douleJump = true;
    bool BigJump = false;
    float jumpDelay = 0.0f;

    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // The bots inside.
    int32_t InsideCount() const { return static_cast<int32_t>(npcCharaterInputDict.size()); }

    void Fields(Engine::FieldVisitor& f);

protected:
    void DelayedPress(NpcCharacterInput& input, float delay);
    void DelayedHeldJump(NpcCharacterInput& input, float delay);

private:
    struct Inside
    {
        int32_t id = 0;
        Engine::Ref<NpcCharacterInput> input;
    };
    NpcCharacterInput* Recorded(int32_t id) const;
    static Engine::Routine PressAfter(Engine::Ref<NpcCharacterInput> input, float delay);
    static Engine::Routine HoldAfter(Engine::Ref<NpcCharacterInput> input, float delay);

    // Keyed by the instance id of the entering object.
    std::vector<Inside> npcCharaterInputDict;
};

class JumpArea19 : public JumpArea
{
public:
    void OnCreated() override;
};

// On a pure client it adds nothing: the volumes would switch the obstacle off there.
class AutoAddJumpArea : public Engine::Component
{
public:
    void OnBegin() override;
};

} // namespace Wobbly
