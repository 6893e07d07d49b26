/*
 * Times a bot's stay with a flag and a running sum: the trigger callbacks switch the flag, OnFrame
 * adds frame time while it is set, and stopping turns the sum into a score. A stop also sets the
 * lock that turns later entering bots away.
 */
#include "match/tools/StayArea.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Wobbly
{

bool StayArea::IsBot(const Engine::Collider& collider)
{
    const Engine::SceneObject* object = collider.GetSceneObject();
    // A human player can carry the same tag, so the bot input component is what tells them apart.
    return object != nullptr && object->CompareTag("Player") &&
           object->GetComponent<NpcCharacterInput>() != nullptr;
}

void StayArea::OnFrame()
{
    if (startTimeTrigger)
        duringTime += Engine::Time::DeltaTime();
}

void StayArea::OnTriggerEnter(Engine::Collider& other)
{
    if (!triggerLock && IsBot(other))
        startTime();
}

void StayArea::OnTriggerExit(Engine::Collider& other)
{
    if (IsBot(other))
        stopTime();
}

void StayArea::startTime()
{
    startTimeTrigger = true;
}

void StayArea::stopTime()
{
    startTimeTrigger = false;
    triggerLock = true;
    // Both limits are exclusive: with 2 and 5, a stay of 4.75 scores 100 and one of exactly 5
    // scores 0.
    point = expectMin < duringTime && duringTime < expectMax ? kPassPoint : 0;
}

void StayArea::initTest()
{
    TestBase::initTest();
    duringTime = 0.0f;
    startTimeTrigger = false;
}

void StayArea::Fields(Engine::FieldVisitor& f)
{
    TestBase::Fields(f);
    f.Field("expectMin", expectMin);
    f.Field("expectMax", expectMax);
    f.Field("duringTime", duringTime);
    f.Field("startTimeTrigger", startTimeTrigger);
    f.Field("triggerLock", triggerLock);
}

} // namespace Wobbly
