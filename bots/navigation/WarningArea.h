#pragma once
// A warning volume below a bot's character: the characters near it (duck bots left out), for the duck
// and hunt bot inputs. Every frame it drops characters that are gone or switched off. Before every
// physics step it takes its place on its character again: its kinematic body's pose comes back from the
// simulation a step behind the moving character, and left alone the volume would fall ever farther
// behind. Server only: on a pure client it switches its object off.
#include "bots/inputs/NpcCompanions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Collider;
class SphereCollider;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

class WarningArea : public Engine::Component, public IWarningArea
{
public:
    static constexpr float kDefaultRadius = 4.0f;

    struct Entry
    {
        int32_t id = 0;
        Engine::Ref<PlayerBase> player;
    };

    // The radius of the volume's sphere; 4 without one, and writing then does nothing.
    float Radius();
    void SetRadius(float radius);
    const std::vector<Entry>& Players() const { return players; }

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::SphereCollider* Sphere();

    std::vector<Entry> players;
    Engine::Ref<Engine::SphereCollider> sphereCollider;
    // Its place on its character, as the template sets it.
    Engine::Vector3 localPosition;
    Engine::Quaternion localRotation;
};

} // namespace Wobbly
