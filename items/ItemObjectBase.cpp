/*
 * Runs the life and the hits of objects that items release into a level. The server filters each
 * entering character, draws the hit once and then applies it, sends it to the victim's peer, or
 * both. The hit list and the clock belong to the single object, while the list of live objects is
 * shared by the whole process. Derived classes shape a hit by overriding the target test, the draw
 * and the effect.
 */
#include "items/ItemObjectBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "items/ThrownItemSupport.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerHooks.h"

#include <algorithm>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

namespace
{
// Holds plain pointers without owning them. An object stays listed until its destructor runs, so a
// reader may meet one that is already marked destroyed.
std::vector<ItemObjectBase*>& Live()
{
    static std::vector<ItemObjectBase*> live;
    return live;
}
} // namespace

ItemObjectBase::ItemObjectBase()
{
    Live().push_back(this);
}

ItemObjectBase::~ItemObjectBase()
{
    std::erase(Live(), this);
    // OnDestroyed normally removes the subscription and zeroes the id; this covers an object that
    // ends without that call, since the callback holds this pointer.
    if (countSubscription != 0)
        GameEventAdapter::OnClientCount.Remove(countSubscription);
}

const std::vector<ItemObjectBase*>& ItemObjectBase::LiveObjects()
{
    return Live();
}

int32_t ItemObjectBase::ItemTypeOf(const Engine::SceneObject& object)
{
    const ItemObjectBase* item = object.GetComponentInParent<ItemObjectBase>(true);
    return item != nullptr && !item->IsDestroyed() ? item->ItemType : -1;
}

void ItemObjectBase::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("controlPoint", controlPoint);
    f.Field("rigid", rigid);
}

void ItemObjectBase::InitGearServer()
{
    tickTime = 0.0f;
    const IWalkerLevel* level = IWalkerLevel::Current();
    // An object released while the level is waiting is removed when the waiting ends, whatever
    // life it has left.
    if (level != nullptr && level->State() == GameState::Waiting)
        StartRoutine(kWaitToDestroyRoutine, WaitToDestroy());
}

void ItemObjectBase::InitGearClient()
{
    if (isServer())
        return;
    // The id guards against a second subscription if this runs again.
    if (countSubscription == 0)
        countSubscription = GameEventAdapter::OnClientCount.Add([this] { DestroySelf(); });
    if (ownerId == 0)
    {
        // Shown by the owner id's arrival (the gear base activates both roots then).
        if (Engine::SceneObject* root = PY_root.Get())
            root->SetActive(false);
        if (Engine::SceneObject* root = PR_root.Get())
            root->SetActive(false);
    }
}

Engine::Routine ItemObjectBase::WaitToDestroy()
{
    for (;;)
    {
        const IWalkerLevel* level = IWalkerLevel::Current();
        if (level == nullptr || level->State() != GameState::Waiting)
            break;
        co_await Engine::NextFrame{};
    }
    const Corvid::Network::ViewStateScope scope(corvidView());
    CorvidNetwork::Destroy(GetSceneObject());
}

void ItemObjectBase::DestroySelf()
{
    if (!IsDestroyed() && GetSceneObject() != nullptr)
        Engine::Object::Destroy(GetSceneObject());
}

void ItemObjectBase::FollowPhysicsRoot()
{
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetPositionAndRotation(PY_root->GetTransform()->Position(),
                                                        PY_root->GetTransform()->Rotation());
}

bool ItemObjectBase::StepCurveFlight(float deltaTime, const Engine::Rigidbody* body, Engine::Vector3 orig,
                                     Engine::Vector3& lastPos)
{
    if (!PY_root)
        return false;
    // The clock advances before the gravity test, so an object that is falling freely still ends
    // on time.
    tickTime += deltaTime;
    if (tickTime > liveTime)
    {
        GearFactory::Instance()->Destroy(GetSceneObject());
        return false;
    }
    if (body != nullptr && body->UseGravity())
        return false;
    Engine::Transform* root = PY_root->GetTransform();
    lastPos = root->Position();
    // Share of the life used up: 0.5 seconds of a 2 second life gives 0.25. The test avoids
    // dividing by a zero life.
    const float u = liveTime > 0.0f ? tickTime / liveTime : 1.0f;
    root->SetLocalPosition(orig + ThrownItems::CurvePoint(controlPoint, u));
    return true;
}

void ItemObjectBase::OnDestroyed()
{
    if (countSubscription != 0)
        GameEventAdapter::OnClientCount.Remove(countSubscription);
    // Zeroed so that the destructor does not remove it a second time.
    countSubscription = 0;
    CorvidGearBase::OnDestroyed();
}

bool ItemObjectBase::IsHitTarget(PlayerBase& victim)
{
    return !(selfProtecting && victim.ViewId() == ownerId);
}

int32_t ItemObjectBase::DrawHit(PlayerBase&)
{
    return 0;
}

void ItemObjectBase::ApplyHit(PlayerBase&, int32_t) {}

void ItemObjectBase::OnPlayerEnterServer(PlayerBase& player)
{
    // Replayed steps report entries again, so hits are not decided while resimulating.
    if (!isServer() || IsDone() || CorvidNetwork::IsResimulating())
        return;
    const int32_t victimView = player.ViewId();
    if (std::find(hitPlayers.begin(), hitPlayers.end(), victimView) != hitPlayers.end())
        return;
    // A refused character is not recorded, so the owner can still be hit later if selfProtecting
    // is switched off.
    if (!IsHitTarget(player))
        return;
    // Recorded before the effect is applied, so another entry by the same character cannot hit
    // twice.
    hitPlayers.push_back(victimView);
    // Drawn once and passed on, so the server and the victim's peer work from the same number.
    const int32_t draw = DrawHit(player);
    AdvancedWalkerController* walker = player.GetComponent<AdvancedWalkerController>();
    const bool simulatedHere =
        walker != nullptr && (GearCommon::CarriesBot(*walker) || GearCommon::IsCommandEnabled(*walker));
    // A server that is also a client applies the hit to every victim; a server alone applies it
    // just to bots and command-driven characters.
    if (simulatedHere || !isServerOnly())
        ApplyHit(player, draw);
    if (player.GetComponent<Player>() != nullptr)
    {
        CorvidNetworkView* view = CorvidNetworkView::Get(player);
        Corvid::Network::Player* participant = view != nullptr ? view->Owner() : nullptr;
        const bool ownedHere = view != nullptr && view->IsMine();
        // A character owned by this peer needs no call. A command-driven human owned elsewhere
        // gets the hit in both places, here and on its own peer.
        if (participant != nullptr && !ownedHere)
            TargetRpc("TargetRpcItemHitTarget", participant,
                      Value(ObjectArray{{Value(victimView), Value(draw)}}));
    }
    AddTriggerPlayer(&player);
}

void ItemObjectBase::TargetRpcItemHitTarget(int32_t victimViewId, int32_t draw)
{
    // A peer that is also the server has already applied the hit in OnPlayerEnterServer.
    if (!isClient() || isServer())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(victimViewId);
    PlayerBase* victim = view != nullptr ? view->GetComponent<PlayerBase>() : nullptr;
    // Only the victim's own peer applies it; a stray call for another character changes nothing.
    if (victim == nullptr || !view->IsMine())
        return;
    ApplyHit(*victim, draw);
}

} // namespace Wobbly
