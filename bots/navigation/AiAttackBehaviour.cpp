/*
 * Turns a per-bot timer into occasional attack presses. OnBegin finds the walker and gives the
 * timer its starting phase; OnFrame fills the timer and then spends one try, which reaches the
 * walker only when it is grounded, the sensor lists a fitting character and the dice agree.
 */
#include "bots/navigation/AiAttackBehaviour.h"

#include "bots/AIConfigData.h"
#include "bots/navigation/AiTriggerArea.h"
#include "bots/navigation/BotSchedule.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

void AiAttackBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("awc", awc);
    f.Field("aiGroupType", aiGroupType);
    f.Field("aiTriggerArea", aiTriggerArea);
    f.Field("attackInterval", attackInterval);
}

void AiAttackBehaviour::OnCreated()
{
    probability = AIConfigData::AttackProbability;
}

void AiAttackBehaviour::OnBegin()
{
    // A template may leave the walker to be found: the character's own.
    if (!awc)
        awc = GetSceneObject()->GetComponentInParent<AdvancedWalkerController>();
    // Bots made together try at spread moments of the interval.
    attackIntervalTick = attackInterval * BotSchedule::PhaseFraction(BotSchedule::BotNumberOf(*this));
}

void AiAttackBehaviour::OnFrame()
{
    if (attackIntervalTick < attackInterval)
    {
        attackIntervalTick += Engine::Time::DeltaTime();
        return;
    }
    // Reset before the checks, so a try made in the air or with nobody near still costs a whole
    // interval.
    attackIntervalTick = 0.0f;
    AiTriggerArea* sensor = aiTriggerArea.Get();
    AdvancedWalkerController* walker = awc.Get();
    if (sensor == nullptr || walker == nullptr || !walker->IsGrounded())
        return;
    if (!sensor->Players(aiGroupType).empty() && AIConfigData::GetDice(probability))
        walker->AI_attack(true, kAttackDelay);
}

} // namespace Wobbly
