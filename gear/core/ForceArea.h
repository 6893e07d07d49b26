#pragma once
// A fan volume: every physics step it shifts the characters inside along its forward direction by
// `force` (per step, not scaled by the step's length). Each peer moves only the characters it
// simulates: its own player, and on the server the bots. A fan button sets the strength (Force) and
// shows the fan's level (Index) on the fan's visual and sound.
#include "engine/rendering/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class AdvancedWalkerController;

class ForceArea : public Engine::Component
{
public:
    static constexpr float kVolumePerLevel = 0.3f;
    static constexpr const char* kTilingProperty = "_Tilling";

    void SetForce(float value) { force = value; }
    // The level shown: tiling (level, 1, 0, 0) on the visual, volume level x 0.3; a negative level
    // shows as 0.
    void SetIndex(int32_t level);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnPhysicsStep() override;

    void Fields(Engine::FieldVisitor& f);

    // Level data: the fan's sound (an audio source) and visual (a mesh renderer).
    Engine::Ref<Engine::Component> audioEffect;
    Engine::Ref<Engine::Renderer> fanEffect;
    float force = 0.0f;
    // A character listed once per collider of it that is inside.
    std::vector<Engine::Ref<AdvancedWalkerController>> hitPlayers;
};

} // namespace Wobbly
