/*
 * Turns landings that fall close together into one run of forward motion. On the server, player
 * contacts raise a counter and open a time window; the physics step closes the window, looks the
 * count up in PlaneMoveSpeed and raises changeSpeed, which starts the speed-up phase. The frame
 * callback advances the current phase by changing planeMoveSpeed, and the physics step moves the
 * transform by that speed. Landings are ignored until the game start event has called Init.
 */
#include "gear/hazards/SameFrequency.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/text/StringFormat.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearPresentation.h"
#include "gear/hazards/HazardLog.h"
#include "gear/hazards/PlatformRiders.h"
#include "match/common/GameEventAdapter.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

void SameFrequency::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("SameFrequencyTime", SameFrequencyTime);
    f.Field("PlaneMoveSpeed", PlaneMoveSpeed);
    f.Field("ChangeSpeedTime", ChangeSpeedTime);
}

void SameFrequency::OnStartServer()
{
    // The flag keeps a repeated server start from adding a second handler, since the one stored
    // subscription could remove just one of them.
    if (!subscribed)
    {
        subscription = GameEventAdapter::OnServerGameStart.Add(
            [self = Engine::Ref<Engine::Component>(this), this]
            {
                if (self)
                    Init();
            });
        subscribed = true;
    }
}

void SameFrequency::OnDestroyed()
{
    if (subscribed)
        GameEventAdapter::OnServerGameStart.Remove(subscription);
    subscribed = false;
    _CorvidGearBase::OnDestroyed();
}

void SameFrequency::OnContactEnter(const Engine::Contact& contact)
{
    if (!isServer())
        return;
    const Engine::SceneObject* other = GearCommon::ContactObject(contact);
    if (other != nullptr && other->GetTag() == GearCommon::kPlayerTag)
        CountLanding();
}

void SameFrequency::CountLanding()
{
    if (!gameStart)
        return;
    // Further landings set the flag again but leave timer running, so they join the open window
    // without extending it.
    startTime = true;
    ++playerSameTimeNr;
}

void SameFrequency::CaculateTime(float deltaTime)
{
    if (!startTime)
        return;
    if (timer < SameFrequencyTime)
    {
        timer += deltaTime;
        return;
    }
    // A bouncing rider counts again, so the count can pass the table: the last entry holds then.
    if (!PlaneMoveSpeed.empty())
    {
        // The count is used directly as the index: two landings read entry 2, and with four
        // entries, five landings read entry 3.
        const size_t n =
            std::min(static_cast<size_t>(std::max(playerSameTimeNr, 0)), PlaneMoveSpeed.size() - 1);
        curAcceleration = PlaneMoveSpeed[n].y;
        maxMoveSpeed = PlaneMoveSpeed[n].x;
        changeSpeed = true;
        HazardLog::Acted("SameFrequency", *this,
                         FrameWork::Format("speeds up for {0} landings", playerSameTimeNr));
    }
    // This reset also runs when the table is empty, so the next landing starts a fresh window with
    // a count of one.
    playerSameTimeNr = 0;
    timer = 0.0f;
    startTime = false;
}

void SameFrequency::OnPhysicsStep()
{
    const float step = PlatformRiders::StepLength();
    if (isServer())
    {
        CaculateTime(step);
        if (changeSpeed)
        {
            changeSpeed = false;
            // A trigger during speed-up restarts its timer and keeps the speed already reached. A
            // trigger during slow-down switches the phase back; speedTimer was zeroed when the
            // earlier speed-up ended.
            if (speedUpCor)
            {
                speedTimer = 0.0f;
            }
            else
            {
                speedDownCor = false;
                speedUpCor = true;
            }
        }
    }
    if (planeMoveSpeed != 0.0f)
        GetTransform()->Translate(GetTransform()->Forward() * (planeMoveSpeed * step), Engine::Space::Self);
}

void SameFrequency::OnFrame()
{
    const float step = PlatformRiders::StepLength();
    if (speedUpCor)
        SpeedUp(step);
    else if (speedDownCor)
        SpeedDown(step);
}

void SameFrequency::SpeedUp(float step)
{
    if (speedTimer < ChangeSpeedTime)
    {
        // The test comes before the addition, so the speed can pass the maximum by part of one
        // increment: with maximum 5, acceleration 10 and step 0.02, 4.9 becomes 5.1 and then
        // holds.
        if (planeMoveSpeed < maxMoveSpeed)
            planeMoveSpeed += curAcceleration * step;
        speedTimer += step;
        return;
    }
    speedUpCor = false;
    speedDownCor = true;
    speedTimer = 0.0f;
}

void SameFrequency::SpeedDown(float step)
{
    // The clamp at zero keeps the last subtraction from turning into backward motion and lets the
    // phase end.
    if (planeMoveSpeed > 0.0f)
        planeMoveSpeed = std::max(0.0f, planeMoveSpeed - 2.0f * step);
    if (planeMoveSpeed <= 0.0f)
        speedDownCor = false;
}

void SameFrequency::SelfStay(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    Engine::SceneObject* root = GetPY_root();
    if (walker == nullptr || root == nullptr)
        return;
    if (!PlatformRiders::MayParent(*walker, *root->GetTransform()))
        return;
    walker->GetTransform()->SetParent(GetTransform(), true);
    if (walker->isLocalPlayerWithCamera())
    {
        if (ICameraBinding* camera = ICameraBinding::instance())
            camera->SetUpdateMode(2);
    }
}

// Riders are released on exit as the borders release theirs.
void SameFrequency::SelfExit(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    // A walker that has since been attached to another parent is left alone.
    if (walker != nullptr && walker->GetTransform()->GetParent() == GetTransform())
        PlatformRiders::Release(*walker->GetSceneObject());
}

} // namespace Wobbly
