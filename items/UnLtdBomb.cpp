/*
 * Turns a bomb item into a placed bomb, a cross-shaped blast and the losses it causes. The
 * transmitter places one bomb on the floor tile under its owner; the bomb counts its fuse in
 * UpdateGearOrientation, and Explode sends out four arms that react to what stops them and leave
 * blast cells. The cells take health from characters who enter. Bomb counts, power, health and
 * kills go through IItemBattleFlow, which may be absent, and the owner id handed from transmitter
 * to bomb to cell decides who is credited.
 */
#include "items/UnLtdBomb.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/text/StringFormat.h"
#include "gear/core/GearFactory.h"
#include "items/ItemBattleLinks.h"
#include "items/ItemTriggerArea.h"
#include "net/objects/commands/RateLimitedLog.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Vector3;

namespace
{

// Shared by the whole process: the transmitter's surplus items and the wall calls refused in
// DestroyGo are counted here together.
struct Refusals
{
    // `Count` only gives the array its size; it is not a reason to refuse with.
    std::array<uint32_t, static_cast<size_t>(UnLtdBombRefusal::Count)> counts{};
    Corvid::Network::RateLimitedLog log;
};

Refusals& TheRefusals()
{
    static Refusals refusals;
    return refusals;
}

const char* RefusalName(UnLtdBombRefusal reason)
{
    switch (reason)
    {
    case UnLtdBombRefusal::TooManyUnused:
        return "more unused bombs than bombs in hand";
    case UnLtdBombRefusal::NotAWall:
        return "not a broken wall";
    case UnLtdBombRefusal::Count:
        break;
    }
    return "?";
}

// The transmitters alive in this process, oldest first; never destroyed, since item records held by
// other statics may end after it would.
std::vector<UnLtdBombTransmitter*>& LiveTransmitters()
{
    static auto* live = new std::vector<UnLtdBombTransmitter*>();
    return *live;
}

// A layer name that is not defined gives 0, so it adds nothing to a mask instead of shifting by a
// negative number.
int32_t LayerBit(const char* name)
{
    const int layer = Engine::PhysicsLayers::NameToLayer(name);
    return layer >= 0 ? (1 << layer) : 0;
}

constexpr int32_t kUnLtdBombId = static_cast<int32_t>(GearItemType::UnLtdBomb);

} // namespace

// ---------------------------------------------------------------------------------------------
// Transmitter

UnLtdBombTransmitter::UnLtdBombTransmitter()
{
    // Appending at the end keeps the list in order of age, which SetPlayer relies on to drop the
    // oldest first.
    LiveTransmitters().push_back(this);
}

// Without this the list would keep a dangling pointer that the next SetPlayer would read.
UnLtdBombTransmitter::~UnLtdBombTransmitter()
{
    std::erase(LiveTransmitters(), this);
}

void UnLtdBombTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("bombTemplate", bombTemplate);
}

// The counter for the reason rises on each call, while the warning is written only when the
// rate-limited log allows it. The number in the message covers all reasons together.
void UnLtdBombTransmitter::Refuse(UnLtdBombRefusal reason, const char* what)
{
    Refusals& refusals = TheRefusals();
    ++refusals.counts[static_cast<size_t>(reason)];
    if (refusals.log.Count())
        Engine::Log::Warning(FrameWork::Format("Refused {0}: {1} ({2} so far)", what, RefusalName(reason),
                                               refusals.log.Occurrences()));
}

uint32_t UnLtdBombTransmitter::Refused(UnLtdBombRefusal reason)
{
    return TheRefusals().counts[static_cast<size_t>(reason)];
}

void UnLtdBombTransmitter::ResetRefusals()
{
    TheRefusals() = Refusals{};
}

// At least one unused item is allowed, even with no bombs in hand or no battle flow, so the item
// being bound now has a place.
int32_t UnLtdBombTransmitter::UnusedAllowed(PlayerBase& character)
{
    const IItemBattleFlow* flow = IItemBattleFlow::Current();
    return flow != nullptr ? std::max(1, flow->BombsInHand(character)) : 1;
}

// On the server, and not for an AI, drops the character's surplus unused items before binding this
// one. With 3 allowed, 2 older ones may stay beside this one: of 4 older unused items, indexes 0
// and 1 go, since 0 + 2 and 1 + 2 are below 4.
void UnLtdBombTransmitter::SetPlayer(int32_t viewId, bool isAI)
{
    CorvidNetworkView* view = isServer() && !isAI ? CorvidNetwork::GetNetworkView(viewId) : nullptr;
    PlayerBase* character = view != nullptr ? view->GetComponent<PlayerBase>() : nullptr;
    if (character != nullptr)
    {
        // The slot lets a phone ask for bomb objects without using them: the newest is the one its
        // use reaches, so the oldest unused ones go.
        std::vector<UnLtdBombTransmitter*> unused;
        // The matches are copied to a list of their own first, because destroying a transmitter
        // can change the live list.
        for (UnLtdBombTransmitter* other : LiveTransmitters())
        {
            if (other != this && !other->used && !other->IsDestroyed() && other->OwnerPlayer.Get() == view)
                unused.push_back(other);
        }
        const int32_t allowed = UnusedAllowed(*character);
        const size_t keep = static_cast<size_t>(std::max(0, allowed - 1));
        for (size_t i = 0; i + keep < unused.size(); ++i)
        {
            Refuse(UnLtdBombRefusal::TooManyUnused, "CmdGenItemCommand");
            // Marked as used before the destroy, so a later search does not count this item again
            // if its object is still alive then.
            unused[i]->used = true;
            const Corvid::Network::ViewStateScope scope(unused[i]->corvidView());
            CorvidNetwork::Destroy(unused[i]->GetSceneObject());
        }
    }
    ItemTransmitterBase::SetPlayer(viewId, isAI);
}

// The angle is ignored: the item is shown 3 units in front of the walker, or at its own position
// when there is no walker.
Vector3 UnLtdBombTransmitter::GetItemPosition(float)
{
    const AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return GetTransform()->Position();
    return walker->getPosition() + walker->getForward() * 3.0f;
}

// The ray starts 1.5 above the position and is 2 long, so it finds a floor down to 0.5 below. It
// gives back the tile object's position, not the point hit, so a bomb lands on the same spot
// wherever on the tile its owner stands. `centre` is left unchanged when nothing is found.
bool UnLtdBombTransmitter::FloorTileUnder(Vector3 position, Vector3& centre)
{
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(position + Vector3::Up() * 1.5f, Vector3::Down(), hit, 2.0f,
                                  LayerBit("Floor"), Engine::QueryTriggerInteraction::Collide) ||
        hit.collider == nullptr)
        return false;
    centre = hit.collider->GetSceneObject()->GetTransform()->Position();
    return true;
}

void UnLtdBombTransmitter::OnUsed()
{
    // Set first, so SetPlayer no longer takes this item for a spare one.
    used = true;
    // The bomb item stays in the slot whatever the use gives.
    if (PlayerBase* character = OwnerPlayerBase.Get())
    {
        if (PlayerItemBehaviour* slot = character->GetComponent<PlayerItemBehaviour>())
            slot->SetItem(kUnLtdBombId);
    }
    if (!isServer())
        return;
    const Corvid::Network::ViewStateScope scope(corvidView());
    // Place needs the owner references of this object, so the destroy comes after it. The
    // transmitter goes even when no bomb could be placed.
    Place();
    CorvidNetwork::Destroy(GetSceneObject());
}

// Gives up without spending a bomb when the owner is incomplete, the flow reports none in hand, or
// there is no floor tile. Without a battle flow nothing is counted and placing is not limited
// here.
void UnLtdBombTransmitter::Place()
{
    AdvancedWalkerController* walker = OwnerWalker();
    PlayerBase* character = OwnerPlayerBase.Get();
    const Engine::SceneObject* owner = OwnerGo.Get();
    if (walker == nullptr || character == nullptr || owner == nullptr || !OwnerPlayer)
        return;
    IItemBattleFlow* flow = IItemBattleFlow::Current();
    if (flow != nullptr && flow->BombsInHand(*character) < 1)
        return;
    // Where the phone says it stands is not asked: the tile under the server's copy decides, and
    // without one the bomb stays in hand.
    Vector3 at;
    if (!FloorTileUnder(owner->GetTransform()->Position(), at))
        return;
    if (flow != nullptr)
        flow->UpdateItemNum(*character, -1);
    // The bomb is turned by either 0 or 90 degrees.
    const float yaw = Engine::Random::Range(0, 2) == 1 ? 90.0f : 0.0f;
    Engine::SceneObject* spawned =
        GearFactory::Instance()->Generate(bombTemplate, at, Engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    if (spawned == nullptr)
        return;
    // An object without ItemObjectBase could not carry the owner id, so it is removed rather than
    // left in the level.
    if (ItemObjectBase* bomb = spawned->GetComponent<ItemObjectBase>())
        bomb->SetOwnerId(OwnerPlayer->ViewID());
    else
        CorvidNetwork::Destroy(spawned);
}

// ---------------------------------------------------------------------------------------------
// Bomb

UnLtdBomb::UnLtdBomb()
{
    ItemType = kUnLtdBombId;
}

void UnLtdBomb::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("BoomAreaTemplate", BoomAreaTemplate);
    f.Field("WallBrokenEffect", WallBrokenEffect);
    f.Field("Multiply", Multiply);
}

void UnLtdBomb::OnActivated()
{
    ItemObjectBase::OnActivated();
    GameSoundPlayer::Play(SoundType::Bomb_Throw, GetTransform()->Position());
}

// Contact does not set the bomb off; only the fuse in UpdateGearOrientation does, including when
// Detonate has run it out.
bool UnLtdBomb::IsReadyToTrigger(float)
{
    return false;
}

bool UnLtdBomb::IsHitTarget(PlayerBase&)
{
    // Only the cells of its blast eliminate.
    return false;
}

// Null when the bomb has no owner or the owner's view is gone. The callers then go on without
// credit or a fresh power value.
PlayerBase* UnLtdBomb::OwnerCharacter() const
{
    CorvidNetworkView* view = ownerId != 0 ? CorvidNetwork::GetNetworkView(ownerId) : nullptr;
    return view != nullptr ? view->GetSceneObject()->GetComponentInParent<PlayerBase>(true) : nullptr;
}

// Asks the flow only while no power of at least 1 is stored, so repeated calls are cheap. Blast
// reads the value afresh.
int32_t UnLtdBomb::Power()
{
    if (_power < 1)
    {
        IItemBattleFlow* flow = IItemBattleFlow::Current();
        PlayerBase* owner = OwnerCharacter();
        if (flow != nullptr && owner != nullptr)
            _power = flow->GetLocalPlayerPower(*owner);
    }
    return _power;
}

// Only moves the clock past the fuse; the explosion follows in the next UpdateGearOrientation. A
// row of bombs therefore does not explode inside one nested call, and a bomb that has already
// exploded ignores it.
void UnLtdBomb::Detonate()
{
    tickTime = liveTime + 1.0f;
}

void UnLtdBomb::UpdateGearOrientation(float deltaTime)
{
    if (exploded)
        return;
    tickTime += deltaTime;
    if (tickTime > liveTime)
        Explode();
}

void UnLtdBomb::Explode()
{
    // Set before the blast, so the fuse check cannot start a second explosion while the object
    // waits to be removed.
    exploded = true;
    // The position is read before the object is destroyed; PY_root's is preferred when there is
    // one.
    const Vector3 at = PY_root ? PY_root->GetTransform()->Position() : GetTransform()->Position();
    const Corvid::Network::ViewStateScope scope(corvidView());
    Blast();
    GameSoundPlayer::Play(SoundType::Bomb_Explode, at);
    GearFactory::Instance()->Destroy(GetSceneObject());
}

int32_t UnLtdBomb::BlastMask()
{
    // Characters do not stop a blast.
    return LayerBit("Floor") | LayerBit("Shield") | LayerBit("Item");
}

void UnLtdBomb::Blast()
{
    IItemBattleFlow* flow = IItemBattleFlow::Current();
    PlayerBase* owner = OwnerCharacter();
    // Power taken between the placing and now counts.
    if (flow != nullptr && owner != nullptr)
        _power = flow->GetLocalPlayerPower(*owner);
    // If the owner or the flow is gone by now, the last stored power is used.
    const int32_t power = _power;
    float radius = 0.5f;
    if (PY_root)
    {
        // The arms are cast with the bomb's own sphere radius, or 0.5 when PY_root has no sphere.
        if (const Engine::SphereCollider* sphere = PY_root->GetComponent<Engine::SphereCollider>())
            radius = sphere->Radius();
    }
    // The centre cell is spawned apart from the arms, so it appears once, and also when the power
    // is 0.
    for (const Vector3 direction : {Vector3::Forward(), Vector3::Back(), Vector3::Right(), Vector3::Left()})
        Arm(direction, power, radius, flow, owner);
    SpawnCell(PY_root ? PY_root->GetTransform()->Position() : GetTransform()->Position());
}

// Casts a sphere along one direction, reacts to the nearest thing hit and fills the free cells
// before it. Without a hit, the arm has `power` cells.
void UnLtdBomb::Arm(Vector3 direction, int32_t power, float radius, IItemBattleFlow* flow, PlayerBase* owner)
{
    const Vector3 centre = PY_root ? PY_root->GetTransform()->Position() : GetTransform()->Position();
    const Vector3 origin = centre + Vector3::Up() * radius;
    // A multiplier below 1 counts as 1, which also keeps the division below from dividing by zero.
    const int32_t multiply = std::max(1, Multiply);
    const float cell = kCellSize * static_cast<float>(multiply);
    const float length = static_cast<float>(power) * cell;
    int32_t count = power;
    Engine::RaycastHit hit;
    // No power means no length, so nothing is cast and no cell is made. The cast is slightly
    // thinner than the bomb, but at least 0.01. It also finds triggers, so a new bomb whose
    // colliders are still triggers can be reached.
    if (length > 0.0f &&
        Engine::Physics::SphereCast(origin, std::max(radius - kCastInset, 0.01f), direction, hit, length,
                                    BlastMask(), Engine::QueryTriggerInteraction::Collide) &&
        hit.collider != nullptr)
    {
        const float distance = Vector3::Distance(GetTransform()->Position(), hit.point);
        // The distance loses its fraction and is then divided as an integer. With multiplier 1 and
        // power 3, a hit at 9.7 gives 9 / 4 = 2 cells, and a hit at 3.9 gives none.
        count = std::min(power, static_cast<int32_t>(std::trunc(distance)) / (4 * multiply));
        React(*hit.collider, flow, owner);
    }
    for (int32_t i = 1; i <= count; ++i)
        SpawnCell(centre + direction * (static_cast<float>(i) * cell));
}

// Handles the one object that stopped an arm. A broken wall is looked for first, whatever its
// layer; then bombs and shields are told apart by layer. Anything else, such as plain floor
// geometry, just blocks.
void UnLtdBomb::React(Engine::Collider& hit, IItemBattleFlow* flow, PlayerBase* owner)
{
    Engine::SceneObject* object = hit.GetSceneObject();
    WallType* wall = object->GetComponentInParent<WallType>(true);
    if (wall != nullptr && wall->wallType == WallType::WallTypeEnum::BrokenWall)
    {
        Engine::SceneObject* wallObject = wall->GetSceneObject();
        if (flow != nullptr && owner != nullptr)
            flow->AddBrokenWall(*owner);
        // The position is read and the wall hidden before the effect is made. Only a wall with a
        // network view on the same object can be named to the clients, which hide their copies in
        // DestroyGo.
        const Vector3 at = wallObject->GetTransform()->Position();
        wallObject->SetActive(false);
        if (!WallBrokenEffect.empty())
            GearFactory::Instance()->Generate(WallBrokenEffect, at, Engine::Quaternion::Identity());
        if (const CorvidNetworkView* view = wallObject->GetComponent<CorvidNetworkView>())
            ClientRpc("DestroyGo", Value(ObjectArray{{Value(view->ViewID())}}));
        return;
    }
    const int layer = object->GetLayer();
    if (layer == Engine::PhysicsLayers::NameToLayer("Item"))
    {
        // A chain: the reached bomb goes off at its own next fuse check.
        if (UnLtdBomb* other = object->GetComponentInParent<UnLtdBomb>(true);
            other != nullptr && other != this)
            other->Detonate();
        return;
    }
    if (layer == Engine::PhysicsLayers::NameToLayer("Shield"))
    {
        CorvidNetworkView* view = CorvidNetworkView::Get(*object);
        // The shield rides on its character: never the character's own view.
        if (view == nullptr || view->GetComponent<PlayerBase>() != nullptr)
            return;
        // The flow is told first, because it needs the view that the next call destroys.
        if (flow != nullptr)
            flow->RemoveUnLtdShield(*view);
        CorvidNetwork::Destroy(view->GetSceneObject());
    }
}

void UnLtdBomb::SpawnCell(Vector3 position)
{
    Engine::SceneObject* spawned =
        GearFactory::Instance()->Generate(BoomAreaTemplate, position, Engine::Quaternion::Identity());
    if (spawned == nullptr)
        return;
    // The centre cell carries the owner too, so that a kill there counts.
    if (UnLtdBoomArea* cell = spawned->GetComponent<UnLtdBoomArea>(); cell != nullptr && ownerId != 0)
        cell->SetOwnerId(ownerId);
}

// Runs on the clients for a wall the server has broken. An unknown id is ignored quietly; a view
// that is not a broken wall is refused and counted, so the call cannot hide other objects.
void UnLtdBomb::DestroyGo(int32_t viewID)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewID);
    if (view == nullptr)
        return;
    const WallType* wall = view->GetComponent<WallType>();
    if (wall == nullptr || wall->wallType != WallType::WallTypeEnum::BrokenWall)
        return UnLtdBombTransmitter::Refuse(UnLtdBombRefusal::NotAWall, "DestroyGo");
    view->GetSceneObject()->SetActive(false);
}

void UnLtdBomb::OnDestroyed()
{
    // Pending calls and routines end before the base cleans up, so none of them runs on a bomb
    // being destroyed.
    CancelInvoke();
    StopAllRoutines();
    ItemObjectBase::OnDestroyed();
}

// ---------------------------------------------------------------------------------------------
// Blast cell

UnLtdBoomArea::UnLtdBoomArea()
{
    ItemType = kUnLtdBombId;
}

void UnLtdBoomArea::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
}

void UnLtdBoomArea::UpdateGearOrientation(float deltaTime)
{
    if (removed)
        return;
    // A cell lasts until its timer passes liveTime. `removed` is set before the destroy, so the
    // destroy is asked for once and OnPlayerEnterServer takes no more health through this cell.
    tickTimer += deltaTime;
    if (liveTime < tickTimer)
    {
        removed = true;
        const Corvid::Network::ViewStateScope scope(corvidView());
        CorvidNetwork::Destroy(GetSceneObject());
    }
}

// The layer, the PlayerBase and the walker must all be on the object itself; parents are not
// searched, so a child collider of a character does not count.
AdvancedWalkerController* UnLtdBoomArea::GetCharacter(Engine::SceneObject& object)
{
    if (object.GetLayer() != Engine::PhysicsLayers::NameToLayer("Player") ||
        object.GetComponent<PlayerBase>() == nullptr)
        return nullptr;
    return object.GetComponent<AdvancedWalkerController>();
}

void UnLtdBoomArea::OnPlayerEnterServer(PlayerBase& player)
{
    // Replayed simulation steps are skipped, or one entry could cost health more than once. A
    // shielded character loses nothing and earns the bomb's owner nothing.
    if (removed || CorvidNetwork::IsResimulating() || player.HasUnLtdShield())
        return;
    IItemBattleFlow* flow = IItemBattleFlow::Current();
    if (flow == nullptr)
        return;
    // Health is taken even when the cell has no owner; only the credit below needs one.
    flow->UpdatePlayerHealth(player);
    CorvidNetworkView* view = ownerId != 0 ? CorvidNetwork::GetNetworkView(ownerId) : nullptr;
    PlayerBase* owner =
        view != nullptr ? view->GetSceneObject()->GetComponentInParent<PlayerBase>(true) : nullptr;
    // One's own bomb credits nobody.
    if (owner != nullptr && owner != &player)
        flow->AddPlayerKillNum(*owner);
}

void UnLtdBoomArea::OnDestroyed()
{
    CancelInvoke();
    StopAllRoutines();
    CorvidGearBase::OnDestroyed();
}

// ---------------------------------------------------------------------------------------------
// Self-protection of a new bomb

void UnLtdBombTriggerArea::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("selfProtectTime", selfProtectTime);
}

void UnLtdBombTriggerArea::InitGearServer()
{
    _CorvidGearBase::InitGearServer();
    // The placer stands on the tile: the server's copy must not push it away either.
    Protect();
    // The call carries the view id, which Do compares with its own before it acts.
    if (const CorvidNetworkView* view = corvidView())
        ClientRpc("Do", Value(ObjectArray{{Value(view->ViewID())}}));
}

// In a process that is both server and client, Protect has already run by now, and `protectedOnce`
// makes this second call do nothing.
void UnLtdBombTriggerArea::Do(int32_t viewID)
{
    const CorvidNetworkView* view = corvidView();
    if (!isClient() || view == nullptr || view->ViewID() != viewID)
        return;
    Protect();
}

// Turns the bomb's solid colliders into triggers for selfProtectTime seconds, so characters can
// stand in it. It works once per object, and a time of 0 or less leaves the bomb solid from the
// start.
void UnLtdBombTriggerArea::Protect()
{
    if (protectedOnce || selfProtectTime <= 0.0f)
        return;
    protectedOnce = true;
    const CorvidNetworkView* view = corvidView();
    // Starts from the view's object, so the colliders of the whole bomb are changed and not only
    // those under this component.
    Engine::SceneObject* root = view != nullptr ? view->GetSceneObject() : GetSceneObject();
    colliders.clear();
    // Only what was solid turns back: a template's own triggers stay triggers.
    for (Engine::Collider* collider : root->GetComponentsInChildren<Engine::Collider>(false))
    {
        if (!collider->Enabled() || collider->IsTrigger())
            continue;
        collider->SetIsTrigger(true);
        // Only the colliders changed here are remembered, and EndProtection restores exactly
        // these.
        colliders.emplace_back(collider);
    }
    selfProtecting = true;
    StartRoutine(EndProtection());
}

Engine::Routine UnLtdBombTriggerArea::EndProtection()
{
    co_await Engine::WaitForSeconds(selfProtectTime);
    if (!selfProtecting)
        co_return;
    selfProtecting = false;
    for (const Engine::Ref<Engine::Collider>& collider : colliders)
    {
        // A collider destroyed during the wait gives null here and is skipped.
        if (Engine::Collider* c = collider.Get())
            c->SetIsTrigger(false);
    }
}

void UnLtdBombTriggerArea::OnDestroyed()
{
    // Ends the wait in EndProtection, so it does not resume on an object that is gone.
    StopAllRoutines();
    _CorvidGearBase::OnDestroyed();
}

} // namespace Wobbly
