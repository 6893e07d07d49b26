/*
 * Throws the user upwards and then holds its sinking speed constant until the time runs out. The
 * server's use calls the clients, and the peer that simulates the user launches it and marks
 * itself with `launchedHere`; only that peer runs the physics countdown and asks for the end. The
 * server destroys the item on that request or when its own timer fires, whichever comes first, and
 * the destruction restores the walker. The Fly variant replaces only the server's use, with checks
 * on the remaining flights, and shares the rest through Repeating().
 */
#include "items/Flight.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/tables/MedalConfiguration.h"
#include "gear/core/GearCommon.h"
#include "gear/modes/FlightCharges.h"
#include "items/StatusHits.h"
#include "items/StatusItemPresentation.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;

namespace
{
// How long the descent effect stays after it shows.
constexpr float kDescentSeconds = 2.0f;
} // namespace

void HeliCap::Fields(Engine::FieldVisitor& f)
{
    ItemBase::Fields(f);
    f.Field("jumpForce", jumpForce);
    f.Field("buoyancyForce", buoyancyForce);
    f.Field("itemDuration", itemDuration);
    f.Field("fallDelay", fallDelay);
}

bool HeliCap::SimulatedHere() const
{
    const AdvancedWalkerController* walker = OwnerWalker();
    // The helper takes a non-const walker; the cast lets this query stay const.
    return walker != nullptr && StatusHits::SimulatedHere(*const_cast<AdvancedWalkerController*>(walker));
}

void HeliCap::OnUsed()
{
    if (!isServer())
        return;
    isUsed = true;
    ClientRpc("RpcUseClient");
    // A dedicated server runs no client start: it launches what it simulates itself.
    if (isServerOnly())
    {
        if (AdvancedWalkerController* walker = OwnerWalker(); walker != nullptr && SimulatedHere())
            Launch(*walker);
        itemTime = itemDuration;
    }
    // A flight that no peer ends (a silent or refused phone) ends here.
    Invoke("ServerBound", WholeFlight() + kServerGrace, [this] { DestroyOnServer(); });
}

void HeliCap::Launch(AdvancedWalkerController& walker)
{
    // One launch per item on this peer: a second call would add `jumpForce` again.
    if (launchedHere)
        return;
    launchedHere = true;
    // Paired with EnableRagdoll in OnDestroyed, which runs only where `launchedHere` is set.
    walker.DisableRagdoll(false);
    if (Repeating())
    {
        walker.resetSpeed();
    }
    else
    {
        walker.jumpReachTop = false;
        // Replacing the velocity first makes the launch independent of how the user was moving:
        // with a `jumpForce` of 10 it leaves at 0.1 + 10 = 10.1 upwards, even out of a fast fall.
        walker.SetVelocity(Engine::Vector3(0.0f, 0.1f, 0.0f));
        walker.useHeliCap = true;
    }
    walker.addVelocityChangeIgnoreMass(Engine::Vector3(0.0f, jumpForce, 0.0f));
    if (OwnerIsLocalPlayer())
        GameSoundPlayer::Play(SoundType::Rocket_Rise, walker.GetTransform()->Position());
}

void HeliCap::RpcUseClient()
{
    if (!isClient())
        return;
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    // A peer that does not simulate the user never gets past the first check of OnPhysicsStep, so
    // it shows the descent effect right away instead of at the first sinking.
    if (SimulatedHere())
        Launch(*walker);
    else if (!isHighJumpUpDownSpawned)
    {
        DescentEffect(!Repeating());
        isHighJumpUpDownSpawned = true;
    }
    isUsed = true;
    // The countdown starts from this value; left at zero, the flight would end on the first step
    // after the fall delay.
    itemTime = itemDuration;
    if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
        presentation->SpawnHighJumpUpEffects(*walker->GetSceneObject());
    // Cleared so that the launching peer can show its descent effect once the user sinks.
    isHighJumpUpDownSpawned = false;
    if (!Repeating())
        walker->SetPlayerFirstJumpTrigger();
}

void HeliCap::OnPhysicsStep()
{
    if (!isUsed || !launchedHere)
        return;
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    const float step = Engine::Time::FixedDeltaTime();
    // During the delay neither the countdown nor the glide runs, so the two times add up: a delay
    // of 0.5 and a duration of 3 make a flight of about 3.5 seconds.
    if (tick < fallDelay)
    {
        tick += step;
        return;
    }
    itemTime -= step;
    // A jump attack ends the ordinary flight early; the Fly variant runs its full time.
    if (itemTime <= 0.0f || (!Repeating() && walker->IsInJumpAttack()))
    {
        // On a client the item lives on until the server's destruction arrives, and these steps go
        // on meanwhile; the flag keeps the request to one.
        if (!hasSendDestroy)
        {
            if (!Repeating())
                walker->useHeliCap = false;
            RequestEnd();
        }
        hasSendDestroy = true;
        return;
    }
    Engine::Rigidbody* body = walker->GetSceneObject()->GetComponent<Engine::Rigidbody>();
    // On the ground there is no glide, but the time has already been counted down above, so
    // standing still uses up the flight.
    if (body == nullptr || walker->IsGrounded())
        return;
    const float vy = body->Velocity().y;
    // Rising is left to gravity; a vertical speed of exactly zero already counts as sinking.
    if (vy > 0.0f)
        return;
    // The kick sets the sinking speed to `buoyancyForce` whatever it was: at vy = -6 and a value
    // of 2 it adds 4, leaving -2. A user sinking more slowly, at -1, is pushed down to -2 as well.
    walker->addVelocityChangeIgnoreMass(Engine::Vector3(0.0f, -(vy + buoyancyForce), 0.0f));
    if (!Repeating())
        walker->useHeliCap = false;
    // Once per flight, on the first sinking step.
    if (!isHighJumpUpDownSpawned)
    {
        DescentEffect(!Repeating());
        isHighJumpUpDownSpawned = true;
        if (OwnerIsLocalPlayer())
            GameSoundPlayer::Play(SoundType::Rocket_Fall, walker->GetTransform()->Position());
    }
}

void HeliCap::RequestEnd()
{
    // Without a view or a server participant no request goes out; the server's timer then ends the
    // flight.
    if (isServer())
        DestroyOnServer();
    else if (Corvid::Network::CorvidNetworkView* view = corvidView();
             view != nullptr && ServerPlayer() != nullptr)
        view->RPC("CmdDestroyHeliCap", ServerPlayer(),
                  Corvid::Network::Value()); // the item view is the server's
}

void HeliCap::CmdDestroyHeliCap()
{
    if (!isServer())
        return;
    // Only the peer that controls the user's character may end its flight.
    const int32_t sender = CorvidNetwork::RpcSenderActorNr();
    // Both the controller and the owner of the user's view are accepted. For sender numbers from 0
    // up, a user whose view is gone means refusal; a negative number skips this comparison.
    const Corvid::Network::CorvidNetworkView* user = OwnerPlayer.Get();
    if (sender >= 0 &&
        (user == nullptr || (sender != user->ControllerActorNr() && sender != user->OwnerActorNr())))
        return StatusHits::Refuse(StatusItemRefusal::NotFlightOwner, "CmdDestroyHeliCap");
    DestroyOnServer();
}

void HeliCap::DestroyOnServer()
{
    // The timer, the end request and the server's own flight can all lead here; the first one
    // destroys the item and later ones find it gone.
    if (!isServer() || IsDestroyed() || GetSceneObject() == nullptr || GetSceneObject()->IsDestroyed())
        return;
    CancelInvoke("ServerBound");
    const Corvid::Network::ViewStateScope scope(corvidView());
    CorvidNetwork::Destroy(GetSceneObject());
}

// With `timed` the effect is removed after `kDescentSeconds`; without it, as in the Fly variant,
// it stays until OnDestroyed removes it.
void HeliCap::DescentEffect(bool timed)
{
    AdvancedWalkerController* walker = OwnerWalker();
    IStatusItemPresentation* presentation = IStatusItemPresentation::Current();
    if (walker == nullptr || presentation == nullptr)
        return;
    presentation->SpawnHighJumpUpDown(*walker->GetSceneObject());
    if (!timed)
        return;
    // An older removal would cut the new effect short: shown at 0 and again at 1.5 seconds, it
    // would vanish at 2 instead of 3.5.
    if (descentRemoval.IsRunning())
        StopRoutine(descentRemoval);
    descentRemoval = StartRoutine(RemoveDescentLater());
}

Engine::Routine HeliCap::RemoveDescentLater()
{
    co_await Engine::WaitForSeconds(kDescentSeconds);
    // Looked up again after the wait, as the user or the presentation may have gone in the
    // meantime.
    AdvancedWalkerController* walker = OwnerWalker();
    if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current(); presentation && walker)
        presentation->DestroyHighJumpDownEffect(*walker->GetSceneObject());
}

void HeliCap::OnDestroyed()
{
    ItemBase::OnDestroyed();
    AdvancedWalkerController* walker = Owner.Get();
    if (walker == nullptr)
        return;
    // Only the launching peer changed the walker, so only it changes it back, however the flight
    // ended.
    if (launchedHere)
    {
        walker->EnableRagdoll();
        walker->enableStayCheck = true;
        if (!Repeating())
            walker->useHeliCap = false;
    }
    if (isClient())
    {
        if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
            presentation->DestroyHighJumpDownEffect(*walker->GetSceneObject());
    }
    if (descentRemoval.IsRunning())
        StopRoutine(descentRemoval);
}

// ---------------------------------------------------------------------------------------------
// The Fly levels' flight

void HeliCapAdd::OnUsed()
{
    if (!isServer())
        return;
    isUsed = true;
    AdvancedWalkerController* walker = OwnerWalker();
    PlayerBase* user = walker != nullptr ? walker->GetComponent<PlayerBase>() : nullptr;
    // The item is put back into the slot before any check, so a refused use keeps it there too.
    if (PlayerItemBehaviour* slot = walker != nullptr ? walker->GetComponent<PlayerItemBehaviour>() : nullptr)
        slot->SetItem(static_cast<int32_t>(GearItemType::HeliCapAdd));
    IFlightCharges* fly = IFlightCharges::Current();
    if (fly == nullptr || user == nullptr)
    {
        // Only a Fly level counts flights: elsewhere the item goes back and nothing starts.
        static bool logged = false;
        if (!logged)
            Engine::Log::Warning("HeliCapAdd used outside a Fly level: no flight");
        logged = true;
        DestroyOnServer();
        return;
    }
    // A start from the ground begins the row at 1 and each start in the air adds one: ground, air,
    // air gives 1, 2, 3.
    if (walker->IsGrounded())
    {
        fly->SetContinuousDuty(*user, 1);
    }
    else
    {
        const int32_t count = fly->ContinuousDuty(*user) + 1;
        fly->SetContinuousDuty(*user, count);
        const Template::MedalConfiguration* row = PlayerMedal::GetMedalConfiguration(kFlightsInARowConfig);
        const std::shared_ptr<PlayerWrapper>& record = user->PlayerWrap();
        const std::shared_ptr<PlayerBasicInfo> profile = record ? record->BasicInfo() : nullptr;
        // Equality, not "at least", gives the medal once per row: with a configured value of 3 the
        // third flight earns it and the fourth does not.
        if (row != nullptr && count == row->Value() && profile)
            profile->Medals.AddMedal(kFlightsInARowMedal,
                                     Corvid::Network::SceneManagerHelper::ActiveSceneName());
    }
    // With no flights left the item goes before any client is called, so no peer launches.
    if (fly->GetItemNum(*user) <= 0)
    {
        DestroyOnServer();
        return;
    }
    // The flight is paid for here on the server, once per use, before the peers are told to start.
    fly->UpdateItemNum(user->ViewId(), -1);
    ClientRpc("RpcUseClient");
    if (isServerOnly())
    {
        if (SimulatedHere())
            Launch(*walker);
        itemTime = itemDuration;
    }
    Invoke("ServerBound", WholeFlight() + kServerGrace, [this] { DestroyOnServer(); });
}

} // namespace Wobbly
