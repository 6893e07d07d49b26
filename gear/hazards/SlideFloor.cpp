/*
 * Keeps characters on a slide moving within a speed range by rewriting their ragdoll velocities
 * after each physics step. A routine, started on server and client alike, goes through the list of
 * sliding players, which the add and remove methods maintain. For each player the ragdoll's bodies
 * are corrected first, and the walker then takes its velocity from the first of them. The list
 * holds references, and those that have become null are dropped before each pass.
 */
#include "gear/hazards/SlideFloor.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/hazards/HazardLog.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

using Engine::Vector3;

void SlideFloor::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("ForwardSpeed", ForwardSpeed);
    f.Field("DownAccelerator", DownAccelerator);
    f.Field("maxSlideVelocity", maxSlideVelocity);
    f.Field("useCurve", useCurve);
    f.Field("controlPts", controlPts);
    f.Field("SlideMinSpeed", SlideMinSpeed);
    f.Field("SlideMaxSpeed", SlideMaxSpeed);
}

void SlideFloor::OnStartServer()
{
    _CorvidGearBase::OnStartServer();
    InitSlider();
}

void SlideFloor::OnStartClient()
{
    _CorvidGearBase::OnStartClient();
    InitSlider();
}

// Stops the earlier loop first. A peer that starts as both server and client comes here twice, and
// two loops would handle each player twice per step.
void SlideFloor::InitSlider()
{
    StopRoutine(loopPlayerRoutine);
    loopPlayerRoutine = StartRoutine(LoopPlayer());
}

Engine::Routine SlideFloor::LoopPlayer()
{
    while (true)
    {
        co_await Engine::WaitForPhysicsStep{};
        // An inactive floor ends its loop for good; only another InitSlider starts it again.
        if (!GetSceneObject()->ActiveInHierarchy())
            co_return;
        SlideStep();
    }
}

void SlideFloor::SlideStep()
{
    playerInSlider.erase(std::remove(playerInSlider.begin(), playerInSlider.end(), nullptr),
                         playerInSlider.end());
    for (size_t i = 0; i < playerInSlider.size(); ++i)
    {
        if (PlayerBase* player = playerInSlider[i].Get())
            AddForceToCharacterInSlider(*player);
    }
}

// The segment is kept while the own character is still there, so another character's exit does not
// reset it.
void SlideFloor::CharacterExit()
{
    if (LocalCharactor() == nullptr)
        segment = 0;
}

// A player already listed is ignored, so it is handled once per step and the sound is not started
// again while it stays on the slide.
void SlideFloor::AddPlayerIntoSlider(PlayerBase& player)
{
    const Engine::Ref<PlayerBase> ref(&player);
    if (std::find(playerInSlider.begin(), playerInSlider.end(), ref) != playerInSlider.end())
        return;
    playerInSlider.push_back(ref);
    HazardLog::ActedOnce(told, "SlideFloor", *this, "slides", *player.GetSceneObject());
    if (player.isLocalPlayer())
        GameSoundPlayer::Play(SoundType::Pipeline, player.GetTransform());
}

void SlideFloor::RemovePlayerIntoSlider(PlayerBase& player)
{
    const auto it = std::find(playerInSlider.begin(), playerInSlider.end(), Engine::Ref<PlayerBase>(&player));
    if (it != playerInSlider.end())
        playerInSlider.erase(it);
}

// Corrects horizontal motion only and keeps the vertical speed. A body moving towards the floor's
// right is sent the opposite way: with right (1, 0, 0), velocity (1, -2, 0) and a minimum of 5,
// its speed of about 2.2 is too low and it becomes (-5, -2, 0). Other bodies keep their heading.
void SlideFloor::ClampBody(Engine::Rigidbody& body) const
{
    const Vector3 right = GetTransform()->Right();
    auto hold = [&](float speed)
    {
        const Vector3 v = body.Velocity();
        const Vector3 n = v.Normalized();
        Vector3 horizontal;
        if (n.x * right.x + n.z * right.z > 0.0f)
            horizontal = {-right.x * speed, 0.0f, -right.z * speed};
        else
            horizontal = {n.x * speed, 0.0f, n.z * speed};
        body.SetVelocity({horizontal.x, v.y, horizontal.z});
    };
    if (body.Velocity().Magnitude() < SlideMinSpeed)
        hold(SlideMinSpeed);
    // Reads the velocity again, so it judges the result of the correction above.
    if (body.Velocity().Magnitude() > SlideMaxSpeed)
        hold(SlideMaxSpeed);
}

void SlideFloor::AddForceToCharacterInSlider(PlayerBase& player)
{
    AdvancedWalkerController* walker = player.GetController();
    Engine::RagdollMaster* master = walker != nullptr ? walker->GetRagdollMaster() : nullptr;
    // A missing walker also ends here, since the master is then null; the code below can use the
    // walker unchecked.
    if (master == nullptr || master->muscles.empty())
        return;
    if (player.inSlider && master->CheckIfOutOfOrder())
    {
        for (Engine::RagdollMuscle& muscle : master->muscles)
            muscle.MoveToTarget();
    }
    master->SetCanRegainPinSpeed(false);
    Engine::Rigidbody* first = master->muscles.front().rigidbody.Get();
    if (first != nullptr)
        walker->setTransformPosition(first->Position());
    for (Engine::RagdollMuscle& muscle : master->muscles)
    {
        if (Engine::Rigidbody* body = muscle.rigidbody.Get())
            ClampBody(*body);
    }
    // Must come after the loop, so that the walker gets the corrected velocity and not the one the
    // body came in with.
    if (first != nullptr)
        walker->SetVelocity(first->Velocity());
}

} // namespace Wobbly
