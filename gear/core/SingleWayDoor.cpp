/*
 * Lets characters through a door in one direction and closes it behind them. The door passes its
 * level setting to the trigger, which does the work: leaving the volume on the far side records
 * the character in `enterPlayers`, and contacts with the solid collider consult that list.
 * Blocking is kept per collider pair, so one active solid collider can stop some characters and
 * let others through. On the server, remote humans take a separate branch that only records and
 * counts them.
 */
#include "gear/core/SingleWayDoor.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearModeLinks.h"
#include "gear/core/LevelUtilities.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

// ---------------- SingleWayDoor ----------------

void SingleWayDoor::InitGearServer()
{
    InitSingleDoorTrigger();
}

void SingleWayDoor::InitGearClient()
{
    InitSingleDoorTrigger();
}

void SingleWayDoor::InitSingleDoorTrigger()
{
    // The trigger acts on its own copy of the flag, so a later change to `openSingleDoorTrigger`
    // has no effect until this runs again. It also replaces the value the trigger loaded through
    // its fields.
    if (SingleWayDoorTrigger* doorTrigger = GetComponentInChildren<SingleWayDoorTrigger>(true))
        doorTrigger->isOneWay = openSingleDoorTrigger;
}

void SingleWayDoor::CharacterEnter()
{
    if (isServer())
        characterEnter.Invoke();
}

void SingleWayDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("openSingleDoorTrigger", openSingleDoorTrigger);
    CorvidGearBase::Fields(f);
}

// ---------------- SingleWayDoorTrigger ----------------

namespace
{
bool IsBot(const PlayerBase& player)
{
    return dynamic_cast<const Player_AI*>(&player) != nullptr;
}
} // namespace

bool SingleWayDoorTrigger::Contains(const std::vector<Engine::Ref<PlayerBase>>& list,
                                    const PlayerBase* player)
{
    return std::any_of(list.begin(), list.end(),
                       [player](const Engine::Ref<PlayerBase>& entry) { return entry.Get() == player; });
}

void SingleWayDoorTrigger::IgnoreByTrigger(Engine::Collider& other)
{
    // Nothing in this class turns this pair back on, so the volume stays switched off for the
    // collider.
    if (Engine::Collider* volume = trigger.Get())
        Engine::Physics::IgnoreCollision(*volume, other, true);
}

void SingleWayDoorTrigger::IgnoreBySolid(Engine::Collider& other, bool ignore)
{
    if (Engine::Collider* solid = collider.Get())
        Engine::Physics::IgnoreCollision(*solid, other, ignore);
}

bool SingleWayDoorTrigger::personThroughStage(PlayerBase* player) const
{
    // The null test comes first because a null player would otherwise match an empty entry in the
    // list.
    return player != nullptr && Contains(enterPlayers, player);
}

void SingleWayDoorTrigger::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (object->GetLayer() != kCharacterLayer)
        return;
    PlayerBase* player = object->GetComponent<PlayerBase>();
    if (player == nullptr)
        return;
    const bool server = GearCommon::IsServer();
    const bool bot = IsBot(*player);
    const bool own = GearCommon::IsOwnPlayer(*object);
    // Bots are decided on the server, so a client stops tracking them at their first entry.
    if (bot && !server)
    {
        IgnoreByTrigger(other);
        return;
    }
    if (bot || own)
    {
        if (object->GetComponent<AdvancedWalkerController>() != nullptr && !Contains(hitPlayers, player))
            hitPlayers.emplace_back(player);
        return;
    }
    // A client drops other humans here. The server keeps their pair active, because their exit is
    // what `OnTriggerExit` counts.
    if (!server)
        IgnoreByTrigger(other);
}

void SingleWayDoorTrigger::OnTriggerExit(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    PlayerBase* player = object->GetLayer() == kCharacterLayer ? object->GetComponent<PlayerBase>() : nullptr;
    const bool server = GearCommon::IsServer();
    const bool own = player != nullptr && GearCommon::IsOwnPlayer(*object);
    // What remains after this test is a character on the server or this peer's own player;
    // everything else is dropped from the volume.
    if (player == nullptr || !(server || own))
    {
        IgnoreByTrigger(other);
        return;
    }
    // Back out towards smaller z: nothing changes, it may try again.
    if (object->GetTransform()->Position().z <= GetTransform()->Position().z)
        return;
    if (server && !IsBot(*player) && !own)
    {
        // A human's pass counts once per door, its first pass as the door's first when no human passed.
        if (Contains(enterPlayers, player))
            return;
        // The player is recorded before the statistics are looked up, so the pass is used up even
        // when no statistics instance exists. The same holds for `isFirstPeople` below.
        enterPlayers.emplace_back(player);
        INumberOfStatistics* statistics = INumberOfStatistics::Instance();
        if (isFirstPeople)
        {
            isFirstPeople = false;
            if (statistics != nullptr)
                statistics->FirstPass(*player);
        }
        if (statistics != nullptr)
        {
            statistics->PeoplePassSingleWayDoor(*player);
            // Stays 0 in the save-point log when no stage links are set.
            int32_t stageType = 0;
            if (IHotstageLinks* links = IHotstageLinks::Instance())
                links->Stage(*GetTransform(), stageType);
            statistics->LogSavePoint(*player, stageType);
        }
        // Leaving here means a remote human's pass neither activates the solid collider on the
        // server nor restores its blocking.
        return;
    }
    // Activation affects everyone on this peer. Those who may still pass are let through one by
    // one in `OnContactEnter`.
    if (isOneWay)
        if (Engine::Collider* solid = collider.Get())
            solid->GetSceneObject()->SetActive(true);
    // `OnContactEnter` reads this entry: without it, the next touch of the solid collider would
    // let the character back through.
    if (!Contains(enterPlayers, player))
        enterPlayers.emplace_back(player);
    hitPlayers.erase(std::remove_if(hitPlayers.begin(), hitPlayers.end(),
                                    [player](const Engine::Ref<PlayerBase>& entry)
                                    { return entry.Get() == player || !entry; }),
                     hitPlayers.end());
    // The pass is complete, so this collider no longer needs the volume.
    IgnoreByTrigger(other);
    if (server)
    {
        const SingleWayDoor* door = GetComponentInParent<SingleWayDoor>();
        Engine::Log::Info(
            "SingleWayDoor: " + (door != nullptr ? door->GetSceneObject()->GetName() : GetName()) + " let " +
            GearCommon::CharacterName(*object) + " through");
    }
    // The solid collider now blocks the character and its ragdoll.
    IgnoreBySolid(other, false);
    // The ragdoll hangs under its own object, so its colliders are not covered by the call above.
    // An earlier contact may have set a part to be ignored, and passing false undoes that.
    if (const AdvancedWalkerController* walker = object->GetComponent<AdvancedWalkerController>())
        if (const Engine::RagdollMaster* ragdoll = walker->GetRagdollMaster())
            for (Engine::Collider* part :
                 ragdoll->GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
                IgnoreBySolid(*part, false);
    if (own)
        ShowHotStageBlocks();
}

void SingleWayDoorTrigger::OnContactEnter(const Engine::Contact& contact)
{
    Engine::Collider* other = contact.collider;
    // Contacts of other colliders on the same body arrive here too and must not change the solid
    // one's pairs.
    if (other == nullptr || contact.thisCollider != collider.Get())
        return;
    PlayerBase* player = CharacterOfCollider(*other);
    // The collider may not lead to a character itself, in which case the object of the contact is
    // tried.
    if (player == nullptr)
        if (Engine::SceneObject* object = GearCommon::ContactObject(contact))
            player = object->GetComponent<PlayerBase>();
    const bool server = GearCommon::IsServer();
    if (player != nullptr && IsBot(*player) && !server)
    {
        IgnoreBySolid(*other, true);
        return;
    }
    // True only for characters this peer decides: bots on the server and its own player. A remote
    // human on the server is not handled even when listed in `enterPlayers`, so its contact is
    // ignored.
    const bool handled = player != nullptr &&
                         ((IsBot(*player) && server) || GearCommon::IsOwnPlayer(*player->GetSceneObject()));
    if (handled && Contains(enterPlayers, player))
        return;
    // A handled character that has not passed yet also ends up here. It can walk through now, and
    // its exit on the far side turns blocking on again.
    IgnoreBySolid(*other, true);
}

void SingleWayDoorTrigger::ShowHotStageBlocks()
{
    IHotstageLinks* links = IHotstageLinks::Instance();
    if (links == nullptr)
        return;
    int32_t ownType = 0;
    Engine::SceneObject* stage = links->Stage(*GetTransform(), ownType);
    if (stage == nullptr)
        return;
    int32_t nextType = 0;
    Engine::SceneObject* next = links->NextStage(*stage, nextType);
    if (next == nullptr)
        return;
    // Only renderers tagged as blocks are switched on; others in the next stage keep their state.
    for (Engine::Renderer* renderer : next->GetComponentsInChildren<Engine::Renderer>(true))
        if (renderer->GetSceneObject()->CompareTag(kBlockTag))
            renderer->SetEnabled(true);
    if (nextType == kWoodLogStage)
        links->ShowWoodLogs(*next);
}

void SingleWayDoorTrigger::Fields(Engine::FieldVisitor& f)
{
    f.Field("collider", collider);
    f.Field("trigger", trigger);
    f.Field("isOneWay", isOneWay);
}

} // namespace Wobbly
