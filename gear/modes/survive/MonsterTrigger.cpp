/*
 * Sorts what enters or leaves the monster's trigger volume by layer and by the behaviour found on
 * it, then removes it, breaks it, or hands the monster on to the next stage. Chaser supplies the
 * monster, and Level31 picks between two sets of rules. Removal goes through MyDestroy, which
 * eliminates, destroys or hides according to the object and the peer. Some gear is left alone on
 * entry and goes on exit, so the enter and exit handlers have to be changed together.
 */
#include "gear/modes/survive/MonsterTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/SingleWayDoor.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/ConveyorBelts.h"
#include "gear/hazards/ElectricStone.h"
#include "gear/hazards/SimplePlatforms.h"
#include "gear/hazards/WoodLogs.h"
#include "gear/modes/survive/Hotstage.h"
#include "gear/modes/survive/Monster.h"
#include "gear/modes/survive/ObstacleSpawners.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerWrapper.h"

#include <string>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Engine::Vector3;

namespace
{
constexpr int32_t kLevel19Scene = 19;

bool IsCharacterLayer(int32_t layer)
{
    return layer == MonsterTriggerBase::kCharacterLayer ||
           layer == MonsterTriggerBase::kRagdollCharacterLayer;
}

// The nearest component above an object that is no engine part (transform, collider, body, renderer,
// animator): the level's own behaviour there, or none.
Engine::Component* NearestBehaviour(const Engine::SceneObject& from)
{
    for (const Engine::Transform* t = from.GetTransform(); t != nullptr; t = t->GetParent())
    {
        const Engine::SceneObject* object = t->GetSceneObject();
        for (int i = 0; i < object->ComponentCount(); ++i)
        {
            Engine::Component* component = object->GetComponentAt(i);
            if (dynamic_cast<Engine::Transform*>(component) != nullptr ||
                dynamic_cast<Engine::Collider*>(component) != nullptr ||
                dynamic_cast<Engine::Rigidbody*>(component) != nullptr ||
                dynamic_cast<Engine::Renderer*>(component) != nullptr ||
                dynamic_cast<Engine::Animator*>(component) != nullptr)
                continue;
            return component;
        }
    }
    return nullptr;
}

std::string TemplateName(const std::string& key)
{
    // "stage/blocks/Gate" gives "Gate"; a key without a slash is returned whole.
    const size_t slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

const PlayerBasicInfo* HumanProfile(PlayerBase& character)
{
    // Bots and characters without a record give null, which makes both log methods skip them.
    if (CarriesBotCharacter(*character.GetSceneObject()))
        return nullptr;
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    return record ? record->BasicInfo().get() : nullptr;
}
} // namespace

Engine::SceneObject* MonsterTriggerBase::RootUp(Engine::SceneObject* from, int32_t rootLevel)
{
    // A negative level yields null, 0 the object itself, and 2 its grandparent; the climb stops
    // early at the topmost parent.
    if (from == nullptr || rootLevel < 0)
        return nullptr;
    Engine::Transform* t = from->GetTransform();
    for (int32_t i = 0; i < rootLevel && t->GetParent() != nullptr; ++i)
        t = t->GetParent();
    return t->GetSceneObject();
}

void MonsterTriggerBase::MyDestroy(Engine::SceneObject* object)
{
    if (object == nullptr)
        return;
    // Without a network view on it or below it, inactive children included, the object is treated
    // as local and each peer destroys its own copy.
    if (object->GetComponentInChildren<Corvid::Network::CorvidNetworkView>(true) == nullptr)
    {
        Engine::Object::Destroy(object);
        return;
    }
    ChasingMonster* chaser = Chaser();
    // For networked objects only the server decides. Any other peer, or one whose monster is gone,
    // falls through to the end and merely hides its copy.
    if (chaser != nullptr && chaser->isServer())
    {
        // Looks on the object itself only, so callers have to pass the character's own object and
        // not one of its limbs.
        if (PlayerBase* character = object->GetComponent<PlayerBase>())
            if (ISurviveFlow* flow = ISurviveFlow::Current())
            {
                // The eat and the log entries read the character and the current stage, so they
                // come before the elimination. The return below keeps the network destroy away
                // from a character already handed to the rule object; with no rule object it is
                // destroyed like anything else.
                chaser->EatOnePerson(*character);
                if (!Level31())
                {
                    if (flow->IsLevel9Flow())
                        SendBiData4Level9(*character);
                    if (FloorGear::LevelSceneId() == kLevel19Scene)
                        SendBiData4Level19(*character);
                }
                flow->KillPlayer(*character);
                return;
            }
        CorvidNetwork::Destroy(object);
        return;
    }
    object->SetActive(false);
}

void MonsterTriggerBase::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    const int32_t layer = object->GetLayer();
    if (IsCharacterLayer(layer))
    {
        PlayerBase* character = object->GetComponentInParent<PlayerBase>(true);
        ChasingMonster* chaser = Chaser();
        // The server alone spawns the effect, as a networked instantiate reaches the other peers.
        // The test is for a substring, so each scene name containing "15" matches.
        if (!Level31() && chaser != nullptr && chaser->isServer() &&
            Corvid::Network::SceneManagerHelper::ActiveSceneName().find("15") != std::string::npos)
            CorvidNetwork::Instantiate(kBubbleEffect, other.GetTransform()->Position(),
                                       Engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        MyDestroy(character != nullptr ? character->GetSceneObject() : object);
        return;
    }
    if (layer == kGearLayer)
    {
        GearEnter(other);
        return;
    }
    if (layer == kItemLayer)
    {
        IItemWorldObject* item = object->GetComponentInParent<IItemWorldObject>(true);
        auto* itemComponent = dynamic_cast<Engine::Component*>(item);
        MyDestroy(itemComponent != nullptr ? itemComponent->GetSceneObject() : object);
    }
}

// True means the caller has nothing left to do, which includes a stone marked exitClean and a
// conveyor, both still standing until GearExit. False leaves the object to the caller, as when a
// negative rootLevel gives no root.
bool MonsterTriggerBase::StoneOrConveyorEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    Engine::Component* nearest = NearestBehaviour(*object);
    if (auto* stone = dynamic_cast<ElectricStonePlain*>(nearest))
    {
        if (stone->exitClean)
            return true; // removed on exit
        if (Swap* swap = stone->GetComponentInParent<Swap>(true))
        {
            MyDestroy(swap->GetSceneObject());
            return true;
        }
        Engine::SceneObject* root = RootUp(stone->GetSceneObject(), stone->rootLevel);
        if (root == nullptr)
            return false;
        MyDestroy(root);
        return true;
    }
    // A conveyor goes on exit.
    return dynamic_cast<RollConveyorBeltPlain*>(nearest) != nullptr;
}

// The tests run from special to general. Logs, walls and item boxes must be caught before the
// CorvidGearBase lookup, which would destroy whatever gear encloses them.
void MonsterTriggerBase::GearEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    const Vector3 from = GetTransform()->Position();
    if (object->GetComponent<WoodLog>() != nullptr)
    {
        if (Level31())
        {
            MyDestroy(object);
            return;
        }
        if (auto* capsule = object->GetComponent<Engine::CapsuleCollider>())
            capsule->SetEnabled(false);
        if (WoodBroken* broken = object->GetComponentInParent<WoodBroken>(true))
            broken->CompleteToBroken(other.ClosestPoint(from));
        return;
    }
    if (!Level31())
        if (WallBroken* wall = object->GetComponentInParent<WallBroken>(true))
        {
            wall->CompleteToBroken(other.ClosestPoint(from));
            return;
        }
    if (ISurviveItemBox* box = object->GetComponentInParent<ISurviveItemBox>(true))
    {
        if (auto* component = dynamic_cast<Engine::Component*>(box))
            MyDestroy(component->GetSceneObject());
        return;
    }
    if (CorvidGearBase* gear = object->GetComponentInParent<CorvidGearBase>(true))
    {
        // The end door is gear too, so it has to be picked out before the general destroy;
        // touching it moves the monster on.
        if (auto* endDoor = dynamic_cast<SingleWayDoor*>(gear))
        {
            StageEntry(*endDoor);
            return;
        }
        // Here the nearest gear is the stage itself, and destroying it would remove everything in
        // it. Just the enclosing part goes; without one, the object is left standing unless
        // Level31 applies.
        if (dynamic_cast<Hotstage*>(gear) != nullptr)
        {
            if (_CorvidGearBase* part = object->GetComponentInParent<_CorvidGearBase>(true))
                MyDestroy(part->GetSceneObject());
            else if (Level31() && !StoneOrConveyorEnter(other))
                MyDestroy(object);
            return;
        }
        MyDestroy(gear->GetSceneObject());
        return;
    }
    if (Level31())
        return;
    if (!StoneOrConveyorEnter(other))
        MyDestroy(object);
}

void MonsterTriggerBase::StageEntry(SingleWayDoor& endDoor)
{
    ChasingMonster* chaser = Chaser();
    if (chaser == nullptr)
        return;
    Hotstage* stage = endDoor.GetComponentInParent<Hotstage>(true);
    if (stage != nullptr)
    {
        Engine::Transform* own = chaser->GetTransform();
        // Runs on every peer. Raising the monster before EnterStage means the position sent with
        // the new direction already includes the stage's height.
        own->SetPosition(own->Position() + Vector3::Up() * stage->Height());
        // A client stands still until the server's speed message arrives, rather than running on
        // in the old direction.
        if (chaser->isServer())
            chaser->EnterStage(*stage);
        else
            chaser->SetSpeed(0.0f);
    }
    else
        chaser->SetDirection(Vector3::Forward());
    // A zero direction marks the end of the course: the monster goes, and with it the stage if
    // there is one.
    if (chaser->Direction() == Vector3::Zero())
    {
        if (stage != nullptr)
            MyDestroy(stage->GetSceneObject());
        MyDestroy(chaser->GetSceneObject());
    }
}

void MonsterTriggerBase::OnTriggerExit(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    const int32_t layer = object->GetLayer();
    if (layer == 0 || layer == 10 || layer == 17)
    {
        MyDestroy(object);
        return;
    }
    if (layer == kGearLayer)
        GearExit(other);
}

void MonsterTriggerBase::GearExit(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    // The end door leaving the volume means the stage lies behind the monster. Only a trigger
    // collider counts, so a solid part of the door does not remove the stage early, and the door
    // is not destroyed on its own here.
    if (SingleWayDoor* endDoor = object->GetComponentInParent<SingleWayDoor>(true))
    {
        if (Hotstage* stage = endDoor->GetComponentInParent<Hotstage>(true))
            if (other.IsTrigger())
                MyDestroy(stage->GetSceneObject());
        return;
    }
    if (CorvidGearBase* gear = object->GetComponentInParent<CorvidGearBase>(true))
    {
        // Sparing the gear does not end the method: the code goes on to judge the single object
        // that left. Under Level31 a log spawner is not spared and is destroyed.
        const bool spared = dynamic_cast<Hotstage*>(gear) != nullptr ||
                            (!Level31() && dynamic_cast<WoodLogSpawner*>(gear) != nullptr);
        if (!spared)
        {
            MyDestroy(gear->GetSceneObject());
            return;
        }
    }
    // Picks up stones and belts that GearEnter left standing and removes them with the root their
    // rootLevel names. An object without a behaviour goes alone, and another kind of behaviour
    // stays. A negative rootLevel gives null, which MyDestroy ignores.
    Engine::Component* nearest = NearestBehaviour(*object);
    if (nearest == nullptr)
        MyDestroy(object);
    else if (auto* stone = dynamic_cast<ElectricStonePlain*>(nearest))
        MyDestroy(RootUp(stone->GetSceneObject(), stone->rootLevel));
    else if (auto* belt = dynamic_cast<RollConveyorBeltPlain*>(nearest))
        MyDestroy(RootUp(belt->GetSceneObject(), belt->rootLevel));
}

void MonsterTriggerBase::SendBiData4Level9(PlayerBase& character)
{
    Aclogger* log = Aclogger::instance;
    ChasingMonster* chaser = Chaser();
    const PlayerBasicInfo* profile = HumanProfile(character);
    Hotstage* last = chaser != nullptr ? chaser->lastStage.Get() : nullptr;
    if (log == nullptr || profile == nullptr || last == nullptr)
        return;
    std::string gearName;
    // Templates "a/Gate" and "b/Wall" become "Gate#Wall#".
    for (const std::string& used : last->stageBlockTemplatesUsed)
        gearName += TemplateName(used) + "#";
    log->AcLogLevel9Fail(ToAcLogProfile(*profile), last->stageIndex, gearName);
}

void MonsterTriggerBase::SendBiData4Level19(PlayerBase& character)
{
    Aclogger* log = Aclogger::instance;
    const PlayerBasicInfo* profile = HumanProfile(character);
    if (log == nullptr || profile == nullptr)
        return;
    if (!level19)
        level19 = Engine::Ref<Engine::SceneObject>(Engine::SceneObject::Find("gate"));
    std::string gearName;
    const ObstacleDevelop* spawner = level19 ? level19->GetComponent<ObstacleDevelop>() : nullptr;
    if (!level19)
    {
        Engine::Log::Error("level 19 gate can't find !");
        gearName = "gate can't find";
    }
    else if (spawner != nullptr)
    {
        gearName = spawner->currentGroupName + "#";
        // Goes three levels down, by first child each time: carrier, holder, block. A childless
        // level stops the descent and leaves just the group name, as in "GroupA#"; otherwise the
        // result reads like "GroupA#Block1".
        if (const Engine::Transform* root = spawner->blockRoot.Get();
            root != nullptr && root->ChildCount() > 0)
        {
            const Engine::Transform* carrier = root->GetChild(0);
            const Engine::Transform* holder = carrier->ChildCount() > 0 ? carrier->GetChild(0) : nullptr;
            if (holder != nullptr && holder->ChildCount() > 0)
                gearName += holder->GetChild(0)->GetSceneObject()->GetName();
        }
    }
    log->AcLogLevel19Fail(ToAcLogProfile(*profile), gearName);
}

ChasingMonster* MonsterTrigger::Chaser() const
{
    // Null once the monster is gone, so callers test it before use.
    return monster.Get();
}

void MonsterTrigger::Fields(Engine::FieldVisitor& f)
{
    f.Field("monster", monster);
}

ChasingMonster* MonsterTriggerLevel31::Chaser() const
{
    return monster.Get();
}

void MonsterTriggerLevel31::Fields(Engine::FieldVisitor& f)
{
    f.Field("monster", monster);
}

} // namespace Wobbly
