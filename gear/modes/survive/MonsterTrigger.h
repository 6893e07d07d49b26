#pragma once
// The chasing monster's trigger volume. Whatever it touches is dealt with by physics layer: characters
// (8, 18) are eaten and eliminated, logs and walls burst, item boxes, item objects (15) and level gear
// (11) in its way are removed, and entering a stage's end door hands the monster over to the next
// stage. Leaving an end door through its trigger removes the stage behind, so the course disappears
// behind the monster; objects of layers 0, 10 and 17 go once it has passed them. Every peer runs the
// handlers; eliminations, network removals and hand-overs are the server's, a phone only hides
// networked objects. For levels 9 and 19 each eliminated human goes to the battle event log with what
// killed it. `MonsterTriggerLevel31` serves `MonsterLevel31` with fewer rules.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace Engine
{
class Collider;
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class ChasingMonster;
class Monster;
class MonsterLevel31;
class PlayerBase;
class SingleWayDoor;

class MonsterTriggerBase : public Engine::Component
{
public:
    static constexpr int32_t kCharacterLayer = 8;
    static constexpr int32_t kRagdollCharacterLayer = 18;
    static constexpr int32_t kGearLayer = 11;
    static constexpr int32_t kItemLayer = 15;
    static constexpr int32_t kBubbleScene = 15;
    static constexpr const char* kBubbleEffect = "BubbleEffect";

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // Plain objects go locally; the server eliminates characters and removes networked objects over
    // the network; a phone hides networked objects.
    void MyDestroy(Engine::SceneObject* object);
    void SendBiData4Level9(PlayerBase& character);
    void SendBiData4Level19(PlayerBase& character);

    virtual ChasingMonster* Chaser() const = 0;

protected:
    virtual bool Level31() const { return false; }
    void StageEntry(SingleWayDoor& endDoor);
    void GearEnter(Engine::Collider& other);
    void GearExit(Engine::Collider& other);
    // The stone and conveyor rules of the monster's entry; false when neither lies above.
    bool StoneOrConveyorEnter(Engine::Collider& other);
    // The object `rootLevel` steps up from `from` (itself for 0), none for a negative level.
    static Engine::SceneObject* RootUp(Engine::SceneObject* from, int32_t rootLevel);

    Engine::Ref<Engine::SceneObject> level19;
};

class MonsterTrigger : public MonsterTriggerBase
{
public:
    ChasingMonster* Chaser() const override;
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Monster> monster;
};

class MonsterTriggerLevel31 : public MonsterTriggerBase
{
public:
    ChasingMonster* Chaser() const override;
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<MonsterLevel31> monster;

protected:
    bool Level31() const override { return true; }
};

} // namespace Wobbly
