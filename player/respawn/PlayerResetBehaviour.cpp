/*
 * Brings a player back to a save point, with the server deciding and the clients showing it.
 * DoReset takes one of two paths. In the usual one RpcDoReset hides the character and the
 * controlling phone teleports it after resetDelay. For a command-enabled character the server and
 * the phone move it at once, and RpcDoResetEnd shows it again after the delay. On both paths
 * reseting locks out a second reset until the resume routine ends.
 */
#include "player/respawn/PlayerResetBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/respawn/SavePoint.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

namespace
{
// Decides who returns the input after a reset. Without a presentation the answer is false, so the
// input is then given back directly.
bool HasFollowCamera()
{
    IWalkerPresentation* presentation = IWalkerPresentation::Current();
    return presentation != nullptr && presentation->HasFollowCamera();
}
} // namespace

void PlayerResetBehaviour::Fields(Engine::FieldVisitor& f)
{
    ResetBehaviourBase::Fields(f);
    f.Field("reviveEffect", reviveEffect);
    f.Field("enterGroupEffect", enterGroupEffect);
}

void PlayerResetBehaviour::GenEffect(const Engine::Transform& transform)
{
    if (IRespawnPresentation* presentation = IRespawnPresentation::Current())
        presentation->SpawnEffect(reviveEffect, transform.Position(), transform.Rotation());
}

// ---------------------------------------------------------------------------------------------
// Server

void PlayerResetBehaviour::DoReset()
{
    if (!isServer())
        return;
    // The ball flow hands out the respawn points itself.
    const IPlayerLevelFlow* flow = IPlayerLevelFlow::Current();
    if (flow == nullptr || flow->FlowKind() != RespawnFlowKind::Ball)
        GenerateSavePoints();
    if (reseting)
        return;
    int32_t pointId = -1;
    // A failed choice returns before anything is sent or locked, so the next call can try again.
    if (!ChoosePoint(pointId))
        return;
    const PlayerBase* character = SelfPlayer();
    if (character != nullptr && character->IsCommandEnabled())
    {
        StartRoutine(kResumeRoutine, CommandResumeReseting(pointId));
        return;
    }
    ClientRpc("RpcDoReset", Value(ObjectArray{{Value(pointId)}}));
    // The lock is taken here and released at the end of ResumeReseting, or by OnDeactivated if
    // that routine is stopped.
    reseting = true;
    StartRoutine(kResumeRoutine, ResumeReseting());
}

Engine::Routine PlayerResetBehaviour::ResumeReseting()
{
    co_await Engine::WaitForSeconds(resetDelay);
    PlayerBase* character = SelfPlayer();
    IPlayerEventLog* log = IPlayerEventLog::Current();
    if (log != nullptr && !IsBotCharacter() && character != nullptr && character->PlayerWrap())
        log->LogSavePointRevive(*character->PlayerWrap(), GetSavePointIndex());
    // A dedicated server moves its own copy too; on a host the controlling phone moves it.
    if (isServerOnly() && !IsBotCharacter())
    {
        FlagTeleport();
        SavePoint* point = savePoint.Get();
        AdvancedWalkerController* walker = Controller();
        if (point != nullptr && walker != nullptr)
            walker->ResetPosition(*point->GetTransform());
    }
    // The lock lasts for the longer of the two times. With a lock of 3 seconds and a delay of 1,
    // the routine waits 1 and then 2 more; with a delay of 4 it adds nothing.
    if (resetDelay < kResetLockSeconds)
        co_await Engine::WaitForSeconds(kResetLockSeconds - resetDelay);
    reseting = false;
}

// Unlike ResumeReseting, this moves the server's copy before the wait. The delay only sets how
// long the clients keep the character hidden between the start and end calls.
Engine::Routine PlayerResetBehaviour::CommandResumeReseting(int32_t pointId)
{
    ClientRpc("RpcDoResetStart", Value(ObjectArray{{Value(pointId)}}));
    reseting = true;
    FlagTeleport();
    SavePoint* point = savePoint.Get();
    AdvancedWalkerController* walker = Controller();
    if (point != nullptr && walker != nullptr)
        walker->ResetPosition(*point->GetTransform());
    co_await Engine::WaitForSeconds(resetDelay);
    ClientRpc("RpcDoResetEnd");
    if (resetDelay < kResetLockSeconds)
        co_await Engine::WaitForSeconds(kResetLockSeconds - resetDelay);
    reseting = false;
}

// ---------------------------------------------------------------------------------------------
// Clients

void PlayerResetBehaviour::PrepareLocalReset()
{
    SavePoint* point = savePoint.Get();
    if (point != nullptr && HasFollowCamera())
    {
        if (IRespawnPresentation* presentation = IRespawnPresentation::Current())
            presentation->ResetCamera(*point->GetTransform());
    }
    if (AdvancedWalkerController* walker = Controller())
        walker->DisableInput();
}

void PlayerResetBehaviour::GiveInputBackWithoutCamera()
{
    // With a follow camera the teleport gives the input back once the camera is behind the player.
    if (HasFollowCamera())
        return;
    if (AdvancedWalkerController* walker = Controller())
        walker->EnableInput();
}

void PlayerResetBehaviour::RpcDoReset(int32_t pointId)
{
    // Comes first because the effect, the camera and the delayed ResetPlayer all read savePoint,
    // which has to match the server's choice.
    TakePoint(pointId);
    if (AdvancedWalkerController* walker = Controller())
        walker->DisableRagdoll(true);
    if (hasAuthority())
    {
        if (SavePoint* point = savePoint.Get())
            GenEffect(*point->GetTransform());
        PrepareLocalReset();
    }
    StartRoutine(HideAndResumeSkin());
    // Only the controlling phone moves the character; it does so also without a follow camera, which
    // would otherwise leave it blocked where it fell.
    if (hasAuthority())
        Invoke("ResetPlayer", resetDelay, [this] { ResetPlayer(); });
    if (PlayerBase* character = SelfPlayer())
        character->OnPlayerDrop();
}

void PlayerResetBehaviour::ResetPlayer()
{
    // Authority is tested again because it may have changed during the delay.
    if (!hasAuthority())
        return;
    SavePoint* point = savePoint.Get();
    AdvancedWalkerController* walker = Controller();
    if (point == nullptr || walker == nullptr)
        return;
    walker->ResetPosition(*point->GetTransform());
    GiveInputBackWithoutCamera();
}

// The renderers go off before the move, so the jump to the save point is not seen. They stay off
// until RpcDoResetEnd.
void PlayerResetBehaviour::RpcDoResetStart(int32_t pointId)
{
    AdvancedWalkerController* walker = Controller();
    SetRenderersVisible(false);
    TakePoint(pointId);
    if (walker != nullptr)
        walker->DisableRagdoll(true);
    if (hasAuthority())
    {
        PrepareLocalReset();
        SavePoint* point = savePoint.Get();
        if (point != nullptr && walker != nullptr)
        {
            walker->ResetPosition(*point->GetTransform());
            GiveInputBackWithoutCamera();
        }
    }
    if (PlayerBase* character = SelfPlayer())
        character->OnPlayerDrop();
}

void PlayerResetBehaviour::RpcDoResetEnd()
{
    // Played at the character's own place, since it has already been moved, and on every client
    // that gets the call. RpcDoReset instead plays it at the save point and only with authority.
    GenEffect(*GetTransform());
    SetRenderersVisible(true);
}

void PlayerResetBehaviour::OnSaveGroupEntered()
{
    Engine::Transform* own = GetTransform();
    if (IRespawnPresentation* presentation = IRespawnPresentation::Current())
        presentation->SpawnEffect(enterGroupEffect, own->Position(), own->Rotation());
    if (IWalkerPresentation* presentation = IWalkerPresentation::Current())
        presentation->PlaySoundAt(static_cast<WalkerSound>(kVictoryStageSound), own->Position());
}

void PlayerResetBehaviour::OnDeactivated()
{
    ResetBehaviourBase::OnDeactivated();
    // Both resume routines run under this one key, so a single stop covers whichever path DoReset
    // took.
    StopRoutine(kResumeRoutine);
    // The stopped routine can no longer lift the lock; a character shown again must be resettable.
    reseting = false;
}

} // namespace Wobbly
