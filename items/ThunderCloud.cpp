/*
 * Carries a thunder cloud from aim to shock through three kinds of network object. On the server
 * the transmitter's OnUsed places a cloud, whose Waves routine calls Strike several times per
 * wave, and each strike creates a ThunderBall, fills it in and starts it with UseByScript. The
 * ball runs the same StrikeRoutine on the server and, through RpcUseByScriptClient, on the
 * clients. Only the server searches the column for characters; the `striking` flag gates hits, and
 * ApplyHit acts only where the victim is simulated.
 */
#include "items/ThunderCloud.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/hazards/ElectricStone.h"
#include "items/StatusHits.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/ItemSlotServices.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

namespace
{
// A strike acts this long after its warning.
constexpr float kStrikeSeconds = 0.1f;
// The floor effect's ray: from 0.5 above the strike, 20 down.
constexpr float kFloorRayRaise = 0.5f;
constexpr float kFloorRayLength = 20.0f;
// A column is never scaled below this half length.
constexpr float kMinHalfLength = 0.5f;
// What a phone accepts of the strike's call: the server's values are within these.
constexpr float kMaxStrikeValue = 1000.0f;

// NaN, infinities, negative numbers and anything above 1000 fail, so a call with such a value
// neither rescales the column nor starts a wait on a client.
bool Sound(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= kMaxStrikeValue;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Transmitter

void ThunderCloudTransmitter::Fields(Engine::FieldVisitor& f)
{
    AimedItemTransmitter::Fields(f);
    f.Field("thunderCloudTemplate", thunderCloudTemplate);
    f.Field("CloudHeight", CloudHeight);
    f.Field("triggerRadius", triggerRadius);
}

// The server works out the aim point itself and hangs the cloud over it: a point at height 2 with
// the default CloudHeight of 10 gives a cloud at 12.
void ThunderCloudTransmitter::OnUsed()
{
    if (!isServer())
        return;
    position = StatusHits::ServerAimPoint(*this, maxDistance, radius);
    AdvancedWalkerController* walker = OwnerWalker();
    const Engine::Vector3 at = position + Engine::Vector3::Up() * CloudHeight;
    const int32_t mask = layerMask;
    // The walker and the mask are read before this call, so what follows uses only locals and the
    // placed object, not this transmitter. Without a placed object there is no sound.
    if (ItemObjectBase* placed = StatusHits::Place(*this, thunderCloudTemplate, at, temp.y))
    {
        // Strike casts against this mask. With the default timings the first wave is due 0.8 s
        // after the start, so the mask is set before it is needed.
        if (ThunderCloud* cloud = dynamic_cast<ThunderCloud*>(placed))
            cloud->layerMask = mask;
        if (walker != nullptr)
            GameSoundPlayer::PlayNamed("Thunderstorm", walker->GetTransform()->Position());
    }
}

void ThunderCloudTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    AimAtGround(owner);
    // The marker's area shows the cloud's reach at the aim point.
    Engine::SceneObject* marker = itemController.Get();
    // With no marker, or no child named Root, only the area's display is skipped; the yaw is still
    // sent.
    if (Engine::Transform* area = marker != nullptr ? marker->GetTransform()->Find("Root") : nullptr)
    {
        area->SetLocalScale(Engine::Vector3(triggerRadius, triggerRadius, triggerRadius));
        area->SetPosition(position);
    }
    SendAimYaw(owner);
}

// ---------------------------------------------------------------------------------------------
// Cloud

ThunderCloud::ThunderCloud()
{
    ItemType = static_cast<int32_t>(GearItemType::ThunderCloud);
}

void ThunderCloud::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    // Waves compares this with the number of waves sent, not with seconds: 3.0 gives three waves,
    // and so does 2.5, since waves 0, 1 and 2 are all below it.
    f.Field("effectTime", effectTime);
    f.Field("globalDelayTime", globalDelayTime);
    f.Field("maxThunderCount", maxThunderCount);
    f.Field("triggerRadius", triggerRadius);
    f.Field("thunderRadius", thunderRadius);
    f.Field("releaseEffect", releaseEffect);
    f.Field("layerMask", layerMask);
}

void ThunderCloud::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    StartRoutine(Waves());
}

// A client starts no waves; the strikes reach it as network objects of their own.
void ThunderCloud::InitGearClient()
{
    ItemObjectBase::InitGearClient();
}

// Default values traced: the pause is 1 − 0.2 = 0.8, so waves go out at 0.8, 1.6 and 2.4 s with
// three strikes each. The count is then 3, the last wait is 0.2, and the cloud is destroyed at
// about 2.6 s.
Engine::Routine ThunderCloud::Waves()
{
    // The waves keep to the clock from the start: frame waits do not add up.
    const float pause = 1.0f - globalDelayTime;
    float clock = 0.0f;
    float next = pause;
    int32_t i = 0;
    for (;;)
    {
        // After a long frame the clock may already be past the next due time. The loop then does
        // not wait, and the late wave goes out in the same frame.
        while (clock < next)
        {
            co_await Engine::NextFrame{};
            clock += Engine::Time::DeltaTime();
        }
        if (static_cast<float>(i) >= effectTime)
            break;
        for (int32_t n = 0; n < maxThunderCount; ++n)
            Strike();
        ++i;
        waves = i;
        // The wait after the last wave equals the warning time Strike gives its balls, so the
        // cloud stays for about as long as those warnings.
        next += static_cast<float>(i) < effectTime ? pause : globalDelayTime;
    }
    const Corvid::Network::ViewStateScope scope(corvidView());
    CorvidNetwork::Destroy(GetSceneObject());
}

// Picks a point in a circle of triggerRadius − thunderRadius, so the column's side stays within
// triggerRadius: 10 − 3 allows centres up to 7 away, and 7 + 3 = 10. The column's top follows a
// dome over the cloud: 7 + 3 = 10 above it at the middle, 0 + 3 = 3 at the rim.
ThunderBall* ThunderCloud::Strike()
{
    const Engine::Vector3 cloud = GetTransform()->Position();
    const float r = triggerRadius - thunderRadius;
    const Engine::Vector2 spot = Engine::Random::InsideUnitCircle() * r;
    // Rounding at the rim can make the difference slightly negative; the max keeps the root from
    // giving NaN.
    const float h = std::sqrt(std::max(0.0f, r * r - spot.x * spot.x - spot.y * spot.y));
    const Engine::Vector3 top(cloud.x + spot.x, cloud.y + h + thunderRadius, cloud.z + spot.y);
    // Used when the cast finds nothing: the column is then two radii long, 6 by default.
    float bottom = cloud.y + h - thunderRadius;
    Engine::RaycastHit hit;
    if (Engine::Physics::SphereCast(top, thunderRadius, Engine::Vector3::Down(), hit, Engine::Mathf::Infinity,
                                    layerMask, Engine::QueryTriggerInteraction::Ignore))
        bottom = hit.point.y;
    // The ball sits halfway between top and bottom. With a cloud at 12, a central strike and
    // ground at 0, the top is 22, the middle 11 and the length 22.
    const Engine::Vector3 at(top.x, (top.y + bottom) * 0.5f, top.z);
    Engine::SceneObject* object = CorvidNetwork::Instantiate(releaseEffect, at, GetTransform()->Rotation());
    ThunderBall* ball = object != nullptr ? object->GetComponent<ThunderBall>() : nullptr;
    if (ball == nullptr)
        return nullptr;
    // These must be set before UseByScript, which scales by them and sends them to the clients.
    // The owner id matters too, as GetCharacter finds nobody for a ball without one.
    ball->delayTime = globalDelayTime;
    ball->ballRadius = thunderRadius;
    ball->length = std::max(0.0f, top.y - bottom);
    ball->SetOwnerId(ownerId);
    ball->ItemType = static_cast<int32_t>(GearItemType::ThunderCloud);
    ball->UseByScript();
    return ball;
}

// ---------------------------------------------------------------------------------------------
// Strike

ThunderBall::ThunderBall()
{
    ItemType = static_cast<int32_t>(GearItemType::ThunderCloud);
}

// `length` is not among the fields because it belongs to a single strike: Strike sets it on the
// server and the call sets it on a client.
void ThunderBall::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("delayTime", delayTime);
    f.Field("effectTime", effectTime);
    f.Field("ballRadius", ballRadius);
    f.Field("verticalMovement", verticalMovement);
    f.Field("moveSpeed", moveSpeed);
    f.Field("warning", warning);
    f.Field("indicator", indicator);
    f.Field("thunderHitFloorEffect", thunderHitFloorEffect);
}

// Radius 3 and length 22 give (3, 11, 3); a length of 0.4 would give 0.2 and is raised to 0.5, so
// the column does not go flat.
Engine::Vector3 ThunderBall::ColumnScale() const
{
    return Engine::Vector3(ballRadius, std::max(length * 0.5f, kMinHalfLength), ballRadius);
}

void ThunderBall::ApplyScale()
{
    GetTransform()->SetLocalScale(ColumnScale());
}

void ThunderBall::UseByScript()
{
    if (!isServer())
        return;
    ApplyScale();
    StartRoutine(StrikeRoutine());
    ClientRpc("RpcUseByScriptClient",
              Value(ObjectArray{{Value(delayTime), Value(ballRadius), Value(length)}}));
}

void ThunderBall::RpcUseByScriptClient(float delay, float radius, float columnLength)
{
    if (!isClient())
        return;
    const Engine::Vector3 at = GetTransform()->Position();
    const int32_t floorMask = (1 << Engine::PhysicsLayers::NameToLayer("Floor")) |
                              (1 << Engine::PhysicsLayers::NameToLayer("Default"));
    Engine::RaycastHit hit;
    // The ray starts just above the column's middle, so a floor more than 19.5 below that middle
    // gets no effect.
    if (!thunderHitFloorEffect.empty() &&
        Engine::Physics::Raycast(at + Engine::Vector3::Up() * kFloorRayRaise, Engine::Vector3::Down(), hit,
                                 kFloorRayLength, floorMask, Engine::QueryTriggerInteraction::Ignore))
    {
        if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
            presentation->SpawnEffect(thunderHitFloorEffect, hit.point,
                                      Engine::Quaternion::FromToRotation(Engine::Vector3::Up(), hit.normal));
    }
    // A process that is server and client at once has already started the routine in UseByScript;
    // a second one would run the strike twice. It still shows the floor effect above.
    if (isServer() || !Sound(delay) || !Sound(radius) || !Sound(columnLength))
        return;
    delayTime = delay;
    ballRadius = radius;
    length = columnLength;
    ApplyScale();
    StartRoutine(StrikeRoutine());
}

Engine::Routine ThunderBall::StrikeRoutine()
{
    if (Engine::SceneObject* w = warning.Get())
        w->SetActive(true);
    co_await Engine::WaitForSeconds(delayTime);
    // The references are looked up again after the wait, since the objects may have gone in the
    // meantime.
    if (Engine::SceneObject* w = warning.Get())
        w->SetActive(false);
    // Shown before the colliders are searched, because the search below skips triggers that are
    // not active.
    if (Engine::SceneObject* i = indicator.Get())
        i->SetActive(true);
    Engine::Rigidbody* body = GetSceneObject()->GetOrAddComponent<Engine::Rigidbody>();
    // Kinematic and without gravity, the column stays where it was placed while it strikes.
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    striking = true;
    if (isServer())
    {
        // Characters who walked in during the warning were turned down by IsHitTarget, as
        // `striking` was still false. They are entered again here, or standing still in the column
        // would avoid the shock.
        for (Engine::Collider* collider : GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
        {
            if (collider->IsTrigger() && collider->IsActiveAndEnabled())
                StatusHits::EnterCharactersInside(*this, *collider);
        }
    }
    co_await Engine::WaitForSeconds(kStrikeSeconds);
    striking = false;
    if (isServer())
    {
        const Corvid::Network::ViewStateScope scope(corvidView());
        CorvidNetwork::Destroy(GetSceneObject());
    }
    else
    {
        // A client only hides its copy; destroying the network object is left to the server.
        GetSceneObject()->SetActive(false);
    }
}

// The owner's own character and invincible ones are passed over, and a ball whose owner id is 0
// hits nobody.
AdvancedWalkerController* ThunderBall::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    const Corvid::Network::CorvidNetworkView* view =
        walker != nullptr ? Corvid::Network::CorvidNetworkView::Get(*walker) : nullptr;
    if (view == nullptr || ownerId == 0 || view->ViewID() == ownerId || walker->IsInvincible())
        return nullptr;
    return walker;
}

bool ThunderBall::IsHitTarget(PlayerBase& victim)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    return striking && walker != nullptr && GetCharacter(*walker->GetSceneObject()) != nullptr &&
           !StatusHits::IsShocked(*walker);
}

// The base decides whether the entry is a hit and records it. A list that has not grown means no
// new hit, so the shock is neither shared nor shown again.
void ThunderBall::OnPlayerEnterServer(PlayerBase& player)
{
    const size_t before = HitPlayers().size();
    ItemObjectBase::OnPlayerEnterServer(player);
    if (HitPlayers().size() == before)
        return;
    StatusHits::ServerShare(player, effectTime, true);
    if (PlayerItemBehaviour* slot = player.GetComponent<PlayerItemBehaviour>())
        slot->SpawnElectricShockAll(effectTime);
}

// Does nothing in a process that does not simulate the victim, so the hold and the lift are
// applied where its movement is decided.
void ThunderBall::ApplyHit(PlayerBase& victim, int32_t)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || !StatusHits::SimulatedHere(*walker))
        return;
    if (!isServer())
        ElectricStonePlain::AddShocked(*walker);
    StatusHits::HoldWalker(*walker, StatusHits::Hold::Shock, effectTime);
    // Runs on the walker rather than on the ball, which is destroyed or hidden a tenth of a second
    // after it strikes and could cut the lift short.
    walker->StartRoutine(Lift(Engine::Ref<AdvancedWalkerController>(walker), verticalMovement, moveSpeed));
    // The restore shows them again.
    walker->ControlSMRShow(false);
}

Engine::Routine ThunderBall::Lift(Engine::Ref<AdvancedWalkerController> walker, float rise, float speed)
{
    AdvancedWalkerController* start = walker.Get();
    if (start == nullptr)
        co_return;
    const float top = start->GetTransform()->Position().y + rise;
    for (;;)
    {
        AdvancedWalkerController* w = walker.Get();
        if (w == nullptr || w->GetTransform()->Position().y >= top)
            co_return;
        w->GetTransform()->Translate(Engine::Vector3::Up() * (speed * Engine::Time::DeltaTime()),
                                     Engine::Space::World);
        co_await Engine::NextFrame{};
    }
}

} // namespace Wobbly
