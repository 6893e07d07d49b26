#pragma once
// Plain components that levels place on their objects: the squeeze push of the closing gates, the
// authoring grid of child points, the wall only the own player bumps into, the one-time switch to an
// obstacle's slow animation speed, and the relay of a cannon animation's shoot frame.
#include "engine/animation/AnimationEvent.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class ObjectTemplate;
class Rigidbody;
class SceneObject;
struct Contact;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

// Shoves the characters inside its volume sideways, away from its centre line, while `isForward` and
// the pusher (its parent) has passed `minZ`. Each body is pushed on the peer that simulates it.
class SquzzeArea : public Engine::Component
{
public:
    static constexpr int32_t kCharacterLayer = 8;
    static constexpr int32_t kRagdollLayer = 12;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnPhysicsStep() override;
    // Whether the pusher's depth allows the push now.
    bool DepthReached() const;

    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 lastPosition;
    bool isForward = false;
    std::vector<Engine::Ref<Engine::Rigidbody>> hitPlayers;
    float squzzeForce = 0.0f;
    float minZ = 0.0f;
    bool forwardInverse = false;
};

// The character a collider belongs to: its own on the character layer, the ragdoll target root's on
// the ragdoll layer, else none.
PlayerBase* CharacterOfCollider(const Engine::Collider& collider);

// Authoring: lays its children out on a grid, ordered from the middle row outwards.
class PointGroup : public Engine::Component
{
public:
    int32_t totalCount() const;
    void RefreshLayout();

    void Fields(Engine::FieldVisitor& f);

    std::shared_ptr<const Engine::ObjectTemplate> pointTemplate;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    float rowSpace = 0.0f;
    float columnSpace = 0.0f;
    bool isDrity = false;
    std::vector<Engine::Ref<Engine::SceneObject>> group;
};

// Blocks only this peer's own player; every other body is stopped once and then passes.
class IgnoreAirWall : public Engine::Component
{
public:
    void OnContactEnter(const Engine::Contact& contact) override;
};

class JudgeAnimSpeed : public Engine::Component
{
public:
    static constexpr std::string_view kAreaName = "SpeedChangeArea";

    void OnTriggerEnter(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);

    bool IsFast = false;
    float FastSpeed = 2.0f;
    float Interval = 2.0f;
    bool IsLast = false;
};

// The cannon animation's shoot frame: the cannon it belongs to shoots, once a level flow runs.
class CannonAnimationAgent : public Engine::Component, public Engine::AnimationEventReceiver
{
public:
    void OnShootAnimationEvent();
    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::Component> cannon;
    Engine::Ref<Engine::Component> duckCannon;
};

} // namespace Wobbly
