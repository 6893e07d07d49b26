#pragma once
// The records both gear bases keep of what touches them: one per character, keyed by the character
// object's instance id (never reused), holding handles that read as absent once the character is
// gone, so that loops skip a destroyed character whose exit never came.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Engine
{
class Collider;
class Rigidbody;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;

// A contact as the gear saw it, kept beyond the notification: the engine's contact holds raw pointers
// that are valid only during the call.
struct GearContact
{
    struct Point
    {
        Engine::Vector3 point;
        Engine::Vector3 normal;
        float separation = 0.0f;
    };

    Engine::Ref<Engine::Collider> collider;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    Engine::Vector3 relativeVelocity;
    int contactCount = 0;
    std::array<Point, Engine::Contact::kMaxPoints> contacts{};

    static GearContact From(const Engine::Contact& contact);
};

// The touch record of one character (all fields public, for subclasses).
struct GearPlayerInfo
{
    // What a new record's force timer starts at: above the force interval, so the first effect step
    // pushes at once.
    static constexpr float kNewForceTimer = 0.2f;

    // The character's object (the record's key).
    Engine::Ref<Engine::SceneObject> character;
    Engine::Ref<AdvancedWalkerController> awc;
    // The contact that created or last refreshed the record; none for a record of a trigger volume.
    std::optional<GearContact> collision;
    // Free for subclasses that carry characters.
    Engine::Quaternion preGearQuaternion;
    Engine::Vector3 preGearPos;
    Engine::Ref<Engine::SceneObject> anchor;
    // Seconds since the last force step on this character.
    float forceTimer = kNewForceTimer;
};

enum class GearAnimEvent : int32_t
{
    BS_READY = 0,
    BS_TRIGGER = 1,
    BS_RESET = 2,
};

enum class GearSyncType : int32_t
{
    Sync_PY_ROOT = 0,
    Sync_ANIM_ROOT = 1,
};

} // namespace Wobbly
