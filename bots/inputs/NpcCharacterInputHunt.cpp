/*
 * Chooses where a hunt bot goes, with the HuntState shared between two loops. OnFrame waits out
 * the attack interval and calls HuntDecision, which reads the bot's group and warning volume, sets
 * a chase or escape target and stores the state. PathRoutine wakes on its own period and sets a
 * roaming target only while that state is FreeMove, so the two do not compete for the target.
 */
#include "bots/inputs/NpcCharacterInputHunt.h"

#include "bots/navigation/BotSchedule.h"
#include "bots/navigation/WarningArea.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Engine::Vector3;

void NpcCharacterInputHunt::Start()
{
    NpcCharacterInput::Start();
    isHuntStart = false;
    ResetTarget(RoamingDestination());
    StartRoutine(PathRoutine());
    // The base start switched the warning volumes off; this input needs its first one.
    _warningArea = GetSceneObject()->GetComponentInChildren<WarningArea>(true);
    if (WarningArea* warning = _warningArea.Get())
    {
        warning->GetSceneObject()->SetActive(true);
        warning->SetRadius(kStartWarningRadius);
    }
}

float NpcCharacterInputHunt::WarningRadius()
{
    WarningArea* warning = _warningArea.Get();
    return warning != nullptr ? warning->Radius() : WarningArea::kDefaultRadius;
}

void NpcCharacterInputHunt::SetWarningRadius(float radius)
{
    if (WarningArea* warning = _warningArea.Get())
        warning->SetRadius(radius);
}

Vector3 NpcCharacterInputHunt::RoamingDestination()
{
    return ReachableCompassPoint(_angles, _radius, kRoamLimit);
}

Vector3 NpcCharacterInputHunt::EscapePoint(Vector3 awayFromSum) const
{
    // The argument is the sum of vectors toward the hunters; the minus sign here turns it into
    // flight. Hunters at (6,0,0) and (0,0,8) from the bot sum to (6,0,8), length 10, which gives a
    // point at (-24,0,-32) from it.
    return Position() + (awayFromSum * -1.0f).Normalized() * _radius;
}

void NpcCharacterInputHunt::OnFrame()
{
    NpcCharacterInput::OnFrame();
    // The frame that fills the timer still returns, and the decision comes on the next one. With
    // an interval of 1 and frames of 0.25 s, four frames count up and the fifth decides.
    if (attackIntervalTick < attackInterval)
    {
        attackIntervalTick += Engine::Time::DeltaTime();
        return;
    }
    HuntDecision();
}

void NpcCharacterInputHunt::HuntDecision()
{
    const PlayerBase* self = playerBase.Get();
    const WarningArea* warning = _warningArea.Get();
    if (self == nullptr || warning == nullptr)
    {
        // Restarted here as well, so a bot without a character or volume tries again after an
        // interval instead of on every frame.
        attackIntervalTick = 0.0f;
        return;
    }
    const int32_t group = self->GetGroupId();
    if (group == kHunterGroup)
    {
        // Of the hunted in the volume the last one recorded is the prey.
        const PlayerBase* prey = nullptr;
        for (const WarningArea::Entry& entry : warning->Players())
        {
            const PlayerBase* character = entry.player.Get();
            if (character != nullptr && character->GetGroupId() == kHuntedGroup)
                prey = character;
        }
        if (prey != nullptr)
        {
            // This is the prey's position at this moment. It is not followed between decisions, so
            // a longer attack interval makes the chase coarser.
            ResetTarget(prey->GetTransform()->Position());
            _huntState = HuntState::Hunt;
        }
        else
        {
            _huntState = HuntState::FreeMove;
        }
    }
    else if (group == kHuntedGroup)
    {
        const Vector3 position = Position();
        Vector3 sum;
        bool seen = false;
        for (const WarningArea::Entry& entry : warning->Players())
        {
            const PlayerBase* character = entry.player.Get();
            if (character == nullptr || character->GetGroupId() != kHunterGroup)
                continue;
            sum = sum + (character->GetTransform()->Position() - position);
            seen = true;
        }
        if (seen)
        {
            ResetTarget(EscapePoint(sum));
            _huntState = HuntState::Escape;
        }
        else
        {
            _huntState = HuntState::FreeMove;
        }
    }
    attackIntervalTick = 0.0f;
    // Everything below is for hunters. A bot in neither group also leaves here, with its state
    // unchanged.
    if (group != kHunterGroup)
        return;
    AdvancedWalkerController* walker = awc.Get();
    // The state was set earlier in this same call, so an attack needs prey in the volume now.
    // Before the hunt starts a hunter already chases but does not strike.
    if (isHuntStart && walker != nullptr && walker->IsGrounded() && walker->GhostAttackFinish() &&
        _huntState == HuntState::Hunt)
        walker->AI_attack(true, 0.5f);
}

Engine::Routine NpcCharacterInputHunt::PathRoutine()
{
    // Bots made together at a level start roam off at spread moments of the period.
    float wait = BotSchedule::FirstWait(kPathPeriod, BotSchedule::BotNumberOf(*this));
    while (true)
    {
        co_await Engine::WaitForSeconds(wait);
        wait = kPathPeriod;
        // Tested at the wake-up, so a roam that falls due during a chase or escape is skipped, not
        // postponed; the next chance comes a full period later.
        if (_huntState == HuntState::FreeMove)
            ResetTarget(RoamingDestination());
    }
}

} // namespace Wobbly
