/*
 * Places an aimed ice on the ground and, after a delay, freezes the characters its burst catches.
 * The server picks the spot and spawns the ice; server and clients then each run the burst
 * routine, which adds the trigger collider. On the server a caught character passes through
 * GetCharacter for eligibility and IsHitTarget for the draw before the base records the hit.
 * ApplyHit holds the walker on the peer that simulates it.
 */
#include "items/IceItem.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearTriggerArea.h"
#include "items/StatusHits.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

namespace
{
// How long the burst's trigger stands before the server removes the ice.
constexpr float kBurstSeconds = 0.1f;
// How long the ice cube shows on every peer.
constexpr float kIceCubeSeconds = 1.0f;
} // namespace

// ---------------------------------------------------------------------------------------------
// Transmitter

void IceCycleTransmitter::Fields(Engine::FieldVisitor& f)
{
    AimedItemTransmitter::Fields(f);
    f.Field("iceCycleTemplate", iceCycleTemplate);
}

void IceCycleTransmitter::OnUsed()
{
    if (!isServer())
        return;
    // Placement uses this result, worked out on the server, instead of whatever `position` held
    // while the marker was being dragged.
    position = StatusHits::ServerAimPoint(*this, maxDistance, radius);
    StatusHits::Place(*this, iceCycleTemplate, position, temp.y);
}

void IceCycleTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    AimAtGround(owner);
    if (Engine::SceneObject* marker = itemController.Get())
        marker->GetTransform()->SetPosition(position);
    SendAimYaw(owner);
}

// ---------------------------------------------------------------------------------------------
// Ice

IceCycle::IceCycle()
{
    ItemType = static_cast<int32_t>(GearItemType::Ice);
}

void IceCycle::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("waitTime", waitTime);
    f.Field("effectTime", effectTime);
    f.Field("height", height);
    f.Field("ratio", ratio);
    f.Field("releaseEffect", releaseEffect);
}

void IceCycle::InitGearServer()
{
    ItemType = static_cast<int32_t>(GearItemType::Ice);
    ItemObjectBase::InitGearServer();
    StartRoutine(Burst());
}

void IceCycle::InitGearClient()
{
    ItemType = static_cast<int32_t>(GearItemType::Ice);
    ItemObjectBase::InitGearClient();
    // A peer that is also the server has its burst started by InitGearServer; going on here would
    // start a second one.
    if (isServer())
        return;
    if (Engine::SceneObject* effect = releaseEffect.Get())
        effect->SetActive(false);
    StartRoutine(Burst());
}

// With the default `waitTime` of 1 the trigger appears at 1.0 s and the server destroys the ice at
// about 1.1 s. Clients leave the routine once their trigger exists and wait for that removal.
Engine::Routine IceCycle::Burst()
{
    GameSoundPlayer::PlayNamed("IceCycle_Explode", GetTransform()->Position());
    co_await Engine::WaitForSeconds(waitTime);
    if (Engine::SceneObject* effect = releaseEffect.Get())
    {
        effect->SetActive(true);
        // It outlives the ice.
        effect->GetTransform()->SetParent(nullptr, true);
    }
    Engine::SceneObject* root = PY_root ? PY_root.Get() : GetSceneObject();
    Engine::CapsuleCollider* trigger = root->AddComponent<Engine::CapsuleCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(1.0f);
    trigger->SetHeight(5.0f);
    trigger->SetCenter(Engine::Vector3(0.0f, 1.0f, 0.0f));
    // Must be set before characters are entered below, because IsHitTarget refuses everyone while
    // `burst` is empty.
    burst = trigger;
    // A collider on a separate PY_root needs an area that points back to this gear. Without
    // PY_root the collider sits on the ice's own object and needs no link.
    if (root != GetSceneObject() && root->GetComponent<GearTriggerArea>() == nullptr)
        root->AddComponent<GearTriggerArea>()->gear = this;
    if (!isServer())
        co_return;
    StatusHits::EnterCharactersInside(*this, *trigger);
    co_await Engine::WaitForSeconds(kBurstSeconds);
    const Corvid::Network::ViewStateScope scope(corvidView());
    Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
}

// Until `ownerId` is set nobody qualifies, since the owner could not be told apart and spared. The
// height test works both ways: with `height` 1.5, a character 1.4 above or below qualifies and one
// 1.6 away does not.
AdvancedWalkerController* IceCycle::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    if (walker == nullptr || walker->IsInvincible() || ownerId == 0)
        return nullptr;
    const Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(*walker);
    if (view != nullptr && view->ViewID() == ownerId)
        return nullptr;
    if (std::fabs(walker->GetTransform()->Position().y - GetTransform()->Position().y) > height)
        return nullptr;
    return walker;
}

bool IceCycle::IsHitTarget(PlayerBase& victim)
{
    // Eligibility is settled before the random draw. With `ratio` 0.7 a draw of 0.65 freezes and
    // 0.8 lets the victim escape.
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || GetCharacter(*walker->GetSceneObject()) == nullptr ||
        StatusHits::IsShocked(*walker) || !burst)
        return false;
    // An escape is not recorded: only a new entry could try again.
    return Engine::Random::Value() <= ratio;
}

void IceCycle::OnPlayerEnterServer(PlayerBase& player)
{
    // The base call returns nothing, so growth of the hit list is the sign of a new freeze: 2
    // before and 3 after goes on, 2 and 2 was an escape or a refusal.
    const size_t before = HitPlayers().size();
    ItemObjectBase::OnPlayerEnterServer(player);
    if (HitPlayers().size() == before)
        return;
    StatusHits::ServerShare(player, effectTime, false);
    // The cube has its own duration: with the default `effectTime` of 2 it is gone after 1 s,
    // halfway through the hold.
    if (PlayerItemBehaviour* slot = player.GetComponent<PlayerItemBehaviour>())
        slot->SpawnIceCubeAll(kIceCubeSeconds);
}

void IceCycle::ApplyHit(PlayerBase& victim, int32_t)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || !StatusHits::SimulatedHere(*walker))
        return;
    StatusHits::HoldWalker(*walker, StatusHits::Hold::Ice, effectTime);
}

} // namespace Wobbly
