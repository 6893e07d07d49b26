#pragma once
// The trigger relay of a world object that keeps a fresh object from hitting its own owner: for
// `selfProtectTime` after it is enabled the owner's entries and exits are dropped (and a character's
// entry while the object has no owner yet); the first solid entry of anything else, or with
// `exitEndProtect` the owner leaving, ends the protection.
#include "gear/core/CorvidGearTriggerArea.h"

#include <vector>

namespace Engine
{
class Collider;
}

namespace Wobbly
{

class ItemObjectBase;
class PlayerBase;

class ItemTriggerArea : public CorvidGearTriggerArea
{
public:
    void OnCreated() override;
    void OnActivated() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void EndSelfProtect();
    bool SelfProtecting() const { return selfProtecting; }
    void SetSelfProtecting(bool value);
    // The character of a collider's object (its body or one of its ragdoll bones), or null.
    static PlayerBase* GetPlayerID(Engine::SceneObject& object);

    void Fields(Engine::FieldVisitor& f);

    float selfProtectTime = 0.5f;
    bool exitEndProtect = false;
    bool selfProtecting = false;
    std::vector<Engine::Ref<Engine::Collider>> colliders;
    Engine::Ref<ItemObjectBase> item;
};

// Marks the walls of the item battle's arena.
class WallType : public Engine::Component
{
public:
    enum class WallTypeEnum : int32_t
    {
        Wall = 0,
        BrokenWall = 1,
    };
    void Fields(Engine::FieldVisitor& f);
    WallTypeEnum wallType = WallTypeEnum::Wall;
};

} // namespace Wobbly
