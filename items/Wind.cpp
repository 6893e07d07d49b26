/*
 * Releases a gust when the item is used, then moves, grows and ends it by one clock, tickTime. The
 * server advances that clock in UpdateGearOrientation and sends it out; a phone runs its own in
 * UpdateGearPresentation once SyncData has brought the end point and radii, and SyncTime pulls it
 * forward. Both sides place the gust from the clock through Place. A hit is drawn as an integer by
 * DrawHit, turned into an acceleration by ApplyHit, and repeated in each physics step until the
 * gust is destroyed.
 */
#include "items/Wind.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

void WindTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("wind", wind);
    f.Field("radiusMin", radiusMin);
    f.Field("radiusMax", radiusMax);
    f.Field("distance", distance);
    f.Field("height", height);
}

void WindTransmitter::OnUsed()
{
    if (!isServer())
        return;
    AdvancedWalkerController* walker = OwnerWalker();
    // Without a walker the gust is released unturned, along the world's axes.
    const Engine::Quaternion rotation =
        walker != nullptr ? walker->getRotation() : Engine::Quaternion::Identity();
    if (walker != nullptr)
        walker->SetPlayerToBlowState();
    // A failed release and an object that is not a Wind both end up as null here, and then no
    // sound plays either.
    if (Wind* gust = dynamic_cast<Wind*>(Release(wind, rotation)))
    {
        // Place uses this as a local position of the physics root; the default is (0, 2.5, 2.5).
        gust->end = EndPoint();
        gust->radiusMin = radiusMin;
        gust->radiusMax = radiusMax;
        if (walker != nullptr)
            GameSoundPlayer::Play(SoundType::Wind, walker->GetTransform());
    }
}

void WindTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    ThrownItems::ShowAtSpawn(*this, owner);
}

Wind::Wind()
{
    ItemType = static_cast<int32_t>(GearItemType::Wind);
}

void Wind::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("windPower", windPower);
    f.Field("effectTime", effectTime);
}

void Wind::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    // The start of the path. It has to be read before the first Place, which moves this same
    // transform.
    if (PY_root)
        orig = PY_root->GetTransform()->LocalPosition();
    if (Corvid::Network::CorvidNetworkView* view = corvidView())
        view->RPC("SyncData", Corvid::Network::RpcTarget::Others,
                  Value(ObjectArray{
                      {Value(Corvid::Network::ToCorvidVector3(end)), Value(radiusMin), Value(radiusMax)}}));
}

void Wind::InitGearClient()
{
    ItemObjectBase::InitGearClient();
    if (isServer() || !PY_root)
        return;
    orig = PY_root->GetTransform()->LocalPosition();
    // SyncData may arrive before this runs, and its end point must then stay. Otherwise end equals
    // orig, so the path has no length until the data comes.
    if (!clientInited)
        end = orig;
}

void Wind::SyncData(Engine::Vector3 serverEnd, float min, float max)
{
    if (isServer())
        return;
    end = serverEnd;
    radiusMin = min;
    radiusMax = max;
    clientInited = true;
}

void Wind::SyncTime(float time)
{
    // An infinite time has to be dropped: the clock accepts larger values only, so it would never
    // come back from it.
    if (isServer() || !std::isfinite(time))
        return;
    tickTime = std::max(tickTime, time);
}

bool Wind::IsReadyToTrigger(float)
{
    // Past effectTime the push factor would be 0, so the gust stops reaching anyone, though it may
    // live on until liveTime.
    return tickTime < effectTime;
}

void Wind::Place()
{
    // A zero effectTime would divide by zero below.
    if (!PY_root || effectTime <= 0.0f)
        return;
    const float f = Engine::Mathf::Clamp01(tickTime / effectTime);
    Engine::Transform* root = PY_root->GetTransform();
    root->SetLocalPosition(orig + (end - orig) * f);
    // The scale is a diameter. With radii 1 and 4, halfway through (f = 0.5) it is 2 + (8 − 2) *
    // 0.5 = 5.
    const float s = radiusMin * 2.0f + (radiusMax * 2.0f - radiusMin * 2.0f) * f;
    root->SetLocalScale(Engine::Vector3(s, s, s));
}

void Wind::UpdateGearOrientation(float deltaTime)
{
    tickTime += deltaTime;
    // The clock goes out every frame: its argument array is made once and refilled.
    if (!syncTimeArguments.Is<ObjectArray>())
        syncTimeArguments = Value(ObjectArray{{Value(tickTime)}});
    syncTimeArguments.Get<ObjectArray>()->items[0] = Value(tickTime);
    // Sent before the check of the life, so the phones also get the final time, the one past
    // liveTime.
    ClientRpc("SyncTime", syncTimeArguments);
    if (tickTime > liveTime)
    {
        // The look goes with the gust at once here: a battle server shows nothing.
        GearFactory::Instance()->Destroy(GetSceneObject());
        return;
    }
    if (tickTime < effectTime)
        Place();
}

void Wind::UpdateGearPresentation(float deltaTime)
{
    // A phone keeps the look detached until its effect has played, then it goes.
    if (tickTime > liveTime && PR_root && PR_root->GetTransform()->GetParent() != nullptr)
    {
        Engine::SceneObject* look = PR_root.Get();
        look->GetTransform()->SetParent(nullptr, true);
        Engine::Object::Destroy(look, kLookKeepTime);
    }
    if (!isClientOnly() || ownerId == 0 || !clientInited)
        return;
    // Fills the gaps between the server's messages, so the gust moves smoothly on a phone.
    tickTime += deltaTime;
    if (tickTime <= liveTime && tickTime < effectTime)
        Place();
}

AdvancedWalkerController* Wind::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    // A gust without an owner (id 0) reaches nobody, as the owner could not be told apart.
    if (walker == nullptr || ownerId == 0 || walker->IsInvincible())
        return nullptr;
    const Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(*walker);
    if (view == nullptr || view->ViewID() == ownerId)
        return nullptr;
    return walker;
}

bool Wind::IsHitTarget(PlayerBase& victim)
{
    const AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    // Asked about the victim itself, so invincibility is checked again at the time of the hit.
    return walker != nullptr && !walker->IsInvincible() && victim.ViewId() != ownerId;
}

float Wind::PushFactor() const
{
    return effectTime > 0.0f ? Engine::Mathf::Clamp01(1.0f - tickTime / effectTime) : 0.0f;
}

Engine::Vector3 Wind::PushOf(float factor) const
{
    return GetTransform()->Forward() * (Engine::Mathf::Clamp01(factor) * windPower);
}

int32_t Wind::DrawHit(PlayerBase&)
{
    // Reached at 0.25 s of a 1 s effect, the factor is 0.75 and travels as 750000; ApplyHit
    // divides it back.
    return static_cast<int32_t>(std::lround(PushFactor() * kFactorScale));
}

void Wind::ApplyHit(PlayerBase& victim, int32_t draw)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    pushes.push_back({walker, PushOf(static_cast<float>(draw) / kFactorScale)});
}

void Wind::OnPhysicsStep()
{
    ItemObjectBase::OnPhysicsStep();
    for (const Push& push : pushes)
    {
        // The acceleration stays as it was fixed at the hit, however weak the gust is by now. A
        // walker that has gone reads as null and is skipped.
        if (AdvancedWalkerController* walker = push.walker.Get())
            walker->addAccelerationIgnoreMass(push.acceleration);
    }
}

void Wind::OnDestroyed()
{
    pushes.clear();
    ItemObjectBase::OnDestroyed();
}

} // namespace Wobbly
