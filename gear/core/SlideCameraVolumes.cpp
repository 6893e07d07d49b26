/*
 * Takes a character into a slide and out again through three volumes that share state on the
 * player, its walker and its ragdoll. Entry lifts the speed limit, sets `inSlider`, stops the
 * ragdoll's pin recovery and registers the player with the slide. The exit volume undoes this in a
 * delayed routine, `SlowDown`, and pushes the character while it stays inside. Leaving the check
 * volume restores limit and camera on its own, without touching `inSlider` or the slide's list.
 */
#include "gear/core/SlideCameraVolumes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearPresentation.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Engine::Vector3;

namespace
{
// Null when the player has no walker or the walker no ragdoll; callers then skip the muscle work.
Engine::RagdollMaster* MasterOf(PlayerBase& player)
{
    AdvancedWalkerController* walker = player.GetController();
    return walker != nullptr ? walker->GetRagdollMaster() : nullptr;
}

// Every muscle body: velocity minus `push`, no spin.
void PushMuscles(PlayerBase& player, Vector3 push)
{
    if (Engine::RagdollMaster* master = MasterOf(player))
    {
        for (Engine::RagdollMuscle& muscle : master->muscles)
        {
            if (Engine::Rigidbody* body = muscle.rigidbody.Get())
            {
                // The push is subtracted, so bodies move against the given vector: velocity (0, 0,
                // 5) with push (20, 0, 0) becomes (-20, 0, 5).
                body->SetVelocity(body->Velocity() - push);
                body->SetAngularVelocity(Vector3::Zero());
            }
        }
    }
}
} // namespace

void RegisterSlideCameraComponents()
{
    Engine::ComponentRegistry::Register<CameraTargetRadiusInside>("CameraTargetRadiusInside");
    Engine::ComponentRegistry::Register<CameraTargetRadiusOutside>("CameraTargetRadiusOutside");
    Engine::ComponentRegistry::Register<CameraTargetRadiusCheck>("CameraTargetRadiusCheck");
}

PlayerBase* SlideVolumes::SlidingPlayer(Engine::SceneObject& characterObject)
{
    PlayerBase* player = characterObject.GetComponentInChildren<PlayerBase>();
    // A player without a walker counts as none, which lets the volumes use `GetController()`
    // straight after their null check.
    return player != nullptr && player->GetController() != nullptr ? player : nullptr;
}

bool SlideVolumes::IsOwnHuman(Engine::SceneObject& characterObject)
{
    return characterObject.GetComponentInChildren<Player>() != nullptr &&
           GearCommon::IsOwnPlayer(characterObject);
}

// ---------------------------------------------------------------------------------------------

void CameraTargetRadiusInside::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("ownerSlider", ownerSlider);
}

ISlideOwner* CameraTargetRadiusInside::Slide() const
{
    // The level data refers to a general gear, so the cast yields null when the reference is empty
    // or the gear is not a slide owner. Callers test for that.
    return dynamic_cast<ISlideOwner*>(ownerSlider.Get());
}

void CameraTargetRadiusInside::SelfEnter(Engine::SceneObject& characterObject)
{
    PlayerBase* player = SlideVolumes::SlidingPlayer(characterObject);
    if (player == nullptr)
        return;
    AdvancedWalkerController* walker = player->GetController();
    walker->SetEnableVelocityLimitation(false);
    player->inSlider = true;
    if (SlideVolumes::IsOwnHuman(characterObject))
    {
        if (ICameraBinding* camera = ICameraBinding::instance())
            camera->setTargetRadius(3.0f);
    }
    walker->DisableRagdoll(true);
    walker->EnableRagdoll();
    // The zero vector means no extra velocity is given along with the loss of control.
    walker->OutOfControl(Vector3::Zero(), Engine::ForceMode::VelocityChange);
    if (Engine::RagdollMaster* master = MasterOf(*player))
    {
        // Each muscle loses its old motion and is put at its target, so the slide starts from a
        // matching pose.
        for (Engine::RagdollMuscle& muscle : master->muscles)
        {
            muscle.ClearVelocities();
            muscle.MoveToTarget();
        }
        // Stays off during the slide; `SlowDown` turns it on again.
        master->SetCanRegainPinSpeed(false);
    }
    if (ISlideOwner* slide = Slide())
        slide->AddPlayerIntoSlider(*player);
}

// ---------------------------------------------------------------------------------------------

void CameraTargetRadiusOutside::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("ownerSlider", ownerSlider);
    f.Field("outSideForce", outSideForce);
}

ISlideOwner* CameraTargetRadiusOutside::Slide() const
{
    return dynamic_cast<ISlideOwner*>(ownerSlider.Get());
}

void CameraTargetRadiusOutside::SelfEnter(Engine::SceneObject& characterObject)
{
    PlayerBase* player = SlideVolumes::SlidingPlayer(characterObject);
    if (player == nullptr)
        return;
    // The delay of 1.0 is longer than the roughly 0.6 seconds `SlowDown` waits in total, so the
    // limit returns after the slide has ended.
    player->GetController()->ResumeVelocityLimitationAfterDuration(1.0f);
    if (SlideVolumes::IsOwnHuman(characterObject))
    {
        if (ICameraBinding* camera = ICameraBinding::instance())
            camera->resetRadius();
    }
    StartRoutine(SlowDown(player));
}

// Holds the player as a reference it can test, because the character may disappear during either
// wait.
Engine::Routine CameraTargetRadiusOutside::SlowDown(Engine::Ref<PlayerBase> player)
{
    co_await Engine::WaitForSeconds(0.1f);
    // Checked again after the wait, since both the player and its walker were last seen before it.
    if (!player || player->GetController() == nullptr)
        co_return;
    player->GetController()->OutOfControl(Vector3::Zero(), Engine::ForceMode::VelocityChange);
    // With the default force of 20 and a unit right vector, each body gains 20 towards the
    // volume's left.
    PushMuscles(*player, GetTransform()->Right() * outSideForce);
    co_await Engine::WaitForSeconds(0.5f);
    if (!player)
        co_return;
    // Done before the ragdoll is looked up, so a player without one still leaves the slide.
    player->inSlider = false;
    if (ISlideOwner* slide = Slide())
        slide->RemovePlayerIntoSlider(*player);
    if (Engine::RagdollMaster* master = MasterOf(*player))
    {
        master->SetCanRegainPinSpeed(true);
        // Clears what is left of the sideways push, so the character does not carry it out of the
        // slide.
        for (Engine::RagdollMuscle& muscle : master->muscles)
        {
            muscle.ClearVelocities();
            if (Engine::Rigidbody* body = muscle.rigidbody.Get())
                body->SetVelocity(Vector3::Zero());
            muscle.MoveToTarget();
        }
    }
}

void CameraTargetRadiusOutside::SelfStay(Engine::SceneObject& characterObject)
{
    // Takes a further 1 off along the right vector on each call, so ten calls add up to 10.
    if (PlayerBase* player = SlideVolumes::SlidingPlayer(characterObject))
        PushMuscles(*player, GetTransform()->Right());
}

// ---------------------------------------------------------------------------------------------

void CameraTargetRadiusCheck::SelfExit(Engine::SceneObject& characterObject)
{
    PlayerBase* player = SlideVolumes::SlidingPlayer(characterObject);
    if (player == nullptr)
        return;
    AdvancedWalkerController* walker = player->GetController();
    walker->ResumeVelocityLimitationAfterDuration(1.0f);
    // Bots keep only the delayed return of the limit. Humans get it back at once below and may
    // also have a camera to restore.
    if (GearCommon::IsAI(*walker))
        return;
    walker->SetEnableVelocityLimitation(true);
    if (SlideVolumes::IsOwnHuman(characterObject))
    {
        ICameraBinding* camera = ICameraBinding::instance();
        // The exit volume may have reset the radius already, so the camera is reset only if it is
        // still modified.
        if (camera != nullptr && camera->targetRadiusModified())
            camera->ResetCamera();
    }
}

} // namespace Wobbly
