#pragma once
// A gravitation volume, usually around an item box: it draws up to `Limit` bots toward its centre by
// setting their `reviseTarget` to the centre as seen at entry, and clears it when they leave. The box
// switches it off while it is empty and on again when it refills (IItemBoxLure). Server only: on a pure
// client it switches its object off.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "items/_ItemBox.h"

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

class GravitationArea : public Engine::Component, public IItemBoxLure
{
public:
    int32_t Limit = 1;

    bool IsEnabled() const { return enable; }
    // Clears the pull of every bot being drawn, forgets them and stores the value.
    void Enable(bool value) override;
    int32_t DrawnCount() const { return static_cast<int32_t>(_inputs.size()); }

    void OnCreated() override;
    // A volume that goes with its box (a box used up at once) lets its bots go.
    void OnDeactivated() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

private:
    bool enable = true;
    std::vector<Engine::Ref<NpcCharacterInput>> _inputs;
};

} // namespace Wobbly
