#pragma once
// What both gear bases and the plain level components share: the process role for components that are
// not networked, the character tests of the touch routing, the object a contact names, the disabling
// volumes, the touch records and the resolution of a gear's roots at start.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/GearPlayerInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class Collider;
class Rigidbody;
class SceneObject;
struct Contact;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class AnimationAgent;

class GearCommon
{
public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kGearLayerName = "Gear";
    static constexpr const char* kPresentationRootName = "PR_root";
    static constexpr const char* kPhysicsRootName = "PY_root";

    // The process role, as the networked components' role tests read it.
    static bool IsServer();
    static bool IsClient();
    static bool IsServerOnly();
    static bool IsClientOnly();

    // The walker of an object tagged "Player", else null.
    static AdvancedWalkerController* PlayerWalker(const Engine::SceneObject& object);
    // 0: the character's object has no network view or no human character component (bots give 0);
    // 1: the view is this peer's (its own player); 2: another peer's player.
    static int32_t IsLocalPlayer(const AdvancedWalkerController& controller);
    // A bot: the object has a network view and its character is a bot's.
    static bool IsAI(const AdvancedWalkerController& controller);
    // A bot's character on the object (no view asked).
    static bool CarriesBot(const AdvancedWalkerController& controller);
    // A human whose movement the server simulates from predicted commands.
    static bool IsCommandEnabled(const AdvancedWalkerController& controller);
    // The object carries the human character and its view is this peer's.
    static bool IsOwnPlayer(const Engine::SceneObject& object);

    // The character's nickname for log lines, else the object's name.
    static std::string CharacterName(const Engine::SceneObject& characterObject);
    // The object a contact names: the other side's body's object, else its collider's object.
    static Engine::SceneObject* ContactObject(const Engine::Contact& contact);
    // Physics shapes take their object's scale when they are attached: gear that rescales an object
    // re-attaches the enabled colliders under it once a change ends.
    static void RefitColliders(Engine::SceneObject& root);
    // Whether the point lies inside the bounds of any listed (existing) collider.
    static bool InsideAny(const std::vector<Engine::Ref<Engine::Collider>>& volumes, Engine::Vector3 point);
    // The object a touch by the layer "Gear" stands for: its parent, or itself without one.
    static Engine::SceneObject& GearObjectOf(Engine::SceneObject& object);

    // Touch records by the character object's instance id, as both bases keep them.
    using Records = std::map<int32_t, GearPlayerInfo>;
    static GearPlayerInfo* FindRecord(Records& records, const Engine::SceneObject& characterObject);
    // A fresh record of the controller's character, replacing one it had.
    static GearPlayerInfo& AddRecord(Records& records, AdvancedWalkerController& controller);
    // The record of this peer's own player, or none.
    static GearPlayerInfo* LocalRecord(Records& records);
    // What an entry did to the character's record.
    enum class Entry
    {
        Dropped, // inside a disabling volume: the record, if any, is gone
        Kept,    // a record was there already
        Added,
    };
    // A trigger entry, tested at the volume's centre; a record kept forgets its contact.
    static Entry EnterByTrigger(Records& records, AdvancedWalkerController& controller,
                                const Engine::Collider& volume,
                                const std::vector<Engine::Ref<Engine::Collider>>& disabling);
    // A contact entry, tested at the character's own collider; the record keeps the contact.
    static Entry EnterByContact(Records& records, AdvancedWalkerController& controller,
                                const Engine::Contact& contact,
                                const std::vector<Engine::Ref<Engine::Collider>>& disabling);
    // A trigger exit removes the record unless a contact refreshed it (the contact's exit does then).
    static bool ExitByTrigger(Records& records, const Engine::SceneObject& characterObject);

    // What a gear resolves at start. The roots are the direct children "PR_root" and "PY_root", each
    // falling back to the gear's own object; the presentation root is activated.
    struct Roots
    {
        Engine::Ref<Engine::SceneObject> PR_root;
        Engine::Ref<Engine::SceneObject> PY_root;
        Engine::Ref<AnimationAgent> animAgent;
        Engine::Ref<Engine::Animator> animator;
        Engine::Ref<Engine::Rigidbody> syncRigid;
        int32_t gearLayer = -1;
    };
    static Roots ResolveRoots(Engine::SceneObject& gear);
};

} // namespace Wobbly
