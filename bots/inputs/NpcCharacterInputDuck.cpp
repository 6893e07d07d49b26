/*
 * Moves a duck between idling and fleeing. Each frame OnFrame turns the contents of the warning
 * volume into vectors, derives the wanted state from them and, while fleeing, sets a new target.
 * State changes go through SetDuckState and ChangeRoutine, which stores the new state after a
 * random delay, so the wanted and the actual state can differ for a while. Separately,
 * CheckRoutine calls Check on a fixed period for hops and idle roaming. Start must run first,
 * since it switches both volumes on and starts that routine.
 */
#include "bots/inputs/NpcCharacterInputDuck.h"

#include "bots/AIConfigData.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "match/CorvidGameFlowManager.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <limits>

namespace Wobbly
{

using Engine::Vector3;

NpcCharacterInputDuck::NpcCharacterInputDuck()
{
    // Clearing a vector keeps its capacity, so refilling it every frame does not allocate for up
    // to 16 chasers.
    playerChasingDuck.reserve(16);
}

void NpcCharacterInputDuck::Fields(Engine::FieldVisitor& f)
{
    NpcCharacterInput::Fields(f);
    f.Field("startEscapeDelay", startEscapeDelay);
    f.Field("endEscapeDelay", endEscapeDelay);
    f.Field("warningAreaRadius", warningAreaRadius);
    f.Field("jumpAreaRadius", jumpAreaRadius);
    f.Field("jumpProbability", jumpProbability);
    f.Field("_warningArea", _warningArea);
    f.Field("_warningJumpArea", _warningJumpArea);
}

void NpcCharacterInputDuck::Start()
{
    NpcCharacterInput::Start();
    // Stored directly: the wander routine the base started ends at its next wake-up.
    _npcState = NpcState::FindPath;
    if (AdvancedWalkerController* walker = awc.Get())
    {
        walker->SetInput(this);
        walker->setToAI(true);
        // Both blocks hold from the start. ChangeRoutine lifts the speed-up block on escape and
        // restores it on calming down; the attack block is not touched again here.
        walker->BlockAttack(true);
        walker->BlockSpeedUpRun(true);
    }
    ResetTarget(RoamingDestination());
    StartRoutine(CheckRoutine());
    // The base start switched the warning volumes off; the duck needs both.
    if (WarningArea* warning = _warningArea.Get())
    {
        warning->GetSceneObject()->SetActive(true);
        warning->SetRadius(warningAreaRadius);
    }
    if (WarningArea* jump = _warningJumpArea.Get())
    {
        jump->GetSceneObject()->SetActive(true);
        jump->SetRadius(jumpAreaRadius);
    }
}

bool NpcCharacterInputDuck::ControlledByMultiPlayer() const
{
    // Counts every entry of the volume, including those CollectChasers leaves out, such as other
    // ducks and characters with blocked input. The result can therefore be true while the duck has
    // no chaser.
    const WarningArea* warning = _warningArea.Get();
    return warning != nullptr && warning->Players().size() > 1;
}

float NpcCharacterInputDuck::WarningRadius()
{
    WarningArea* warning = _warningArea.Get();
    return warning != nullptr ? warning->Radius() : WarningArea::kDefaultRadius;
}

void NpcCharacterInputDuck::SetWarningRadius(float radius)
{
    if (WarningArea* warning = _warningArea.Get())
        warning->SetRadius(radius);
}

Vector3 NpcCharacterInputDuck::RoamingDestination()
{
    // The infinite limit accepts a point at any distance from the world's origin, so only the
    // navigation mesh restricts the roam.
    return ReachableCompassPoint(_angles, _radius, std::numeric_limits<float>::infinity());
}

void NpcCharacterInputDuck::SetDuckState(DuckState state)
{
    // Requests made during a pending change are dropped, not queued. OnFrame asks again on later
    // frames if the wanted state still differs, so nothing is lost, and a pending escape runs to
    // its end even if the chaser has gone.
    if (routineTiming)
        return;
    if (delayRoutine)
        StopRoutine(delayRoutine);
    delayRoutine = StartRoutine(ChangeRoutine(state));
}

Engine::Routine NpcCharacterInputDuck::ChangeRoutine(DuckState state)
{
    routineTiming = true;
    if (state == DuckState::Idle)
    {
        // The delay is drawn anew for each change. With endEscapeDelay at 2 the duck calms down
        // somewhere between 0 and 2 s after the request.
        co_await Engine::WaitForSeconds(Engine::Random::Range(0.0f, endEscapeDelay));
        // Cleared together with the state, because zero stands for no escape point and an old one
        // must not be run to in the next escape.
        escapeDirection = Vector3::Zero();
        _duckState = DuckState::Idle;
        if (AdvancedWalkerController* walker = awc.Get())
            walker->BlockSpeedUpRun(true);
    }
    else
    {
        co_await Engine::WaitForSeconds(Engine::Random::Range(0.0f, startEscapeDelay));
        _duckState = DuckState::Escape;
        // An idle duck has usually been put in Stop by Check, so the path state has to be restored
        // for the escape target to be followed.
        _npcState = NpcState::FindPath;
        if (AdvancedWalkerController* walker = awc.Get())
            walker->BlockSpeedUpRun(false);
    }
    // Reached on both branches. Without it SetDuckState would ignore every later request.
    routineTiming = false;
}

void NpcCharacterInputDuck::Check()
{
    // Evasive hop: somebody who is not a duck stands in the small volume and the draw succeeds.
    if (const WarningArea* jump = _warningJumpArea.Get())
    {
        bool someone = false;
        for (const WarningArea::Entry& entry : jump->Players())
        {
            // Other ducks do not trigger a hop, so ducks standing close together do not set each
            // other off. The hop is tested before the state, so a fleeing duck hops too.
            PlayerBase* character = entry.player.Get();
            if (character != nullptr && character->GetComponent<IDuckCharacterInput>() == nullptr)
            {
                someone = true;
                break;
            }
        }
        if (someone && AIConfigData::GetDice(jumpProbability))
            startJump();
    }
    if (_duckState != DuckState::Idle)
        return;
    // With a chance of 0.05 every 0.2 s, a roam starts about once in 20 wake-ups, or every 4 s on
    // average. The next draw that fails, often the very next one, puts the state back to Stop.
    if (Engine::Random::Value() < kRoamChance)
    {
        _npcState = NpcState::FindPath;
        ResetTarget(RoamingDestination());
    }
    else
    {
        _npcState = NpcState::Stop;
    }
}

Engine::Routine NpcCharacterInputDuck::CheckRoutine()
{
    while (true)
    {
        co_await Engine::WaitForSeconds(kCheckPeriod);
        Check();
    }
}

void NpcCharacterInputDuck::CollectChasers()
{
    playerChasingDuck.clear();
    const WarningArea* warning = _warningArea.Get();
    if (warning == nullptr)
        return;
    const Vector3 position = Position();
    for (const WarningArea::Entry& entry : warning->Players())
    {
        PlayerBase* character = entry.player.Get();
        if (character == nullptr)
            continue;
        // Skipped only when both hold: the character is not human and it has a duck input. A human
        // with a duck input still counts as a chaser.
        if (character->Kind() != CharacterKind::Human &&
            character->GetComponent<IDuckCharacterInput>() != nullptr)
            continue;
        const AdvancedWalkerController* walker = character->GetController();
        if (walker == nullptr)
            walker = character->GetComponent<AdvancedWalkerController>();
        // A character that cannot act is no threat. The test comes before the view id is stored,
        // so such a character is not recorded as the first chaser either.
        if (walker != nullptr && walker->IsBlockInput())
            continue;
        if (firstControlledPlayerViewId == -1)
            firstControlledPlayerViewId = character->ViewId();
        // Points from the duck to the chaser. OnFrame negates it to flee from one chaser and uses
        // it unchanged to step toward several.
        playerChasingDuck.push_back(character->GetTransform()->Position() - position);
    }
}

void NpcCharacterInputDuck::OnFrame()
{
    NpcCharacterInput::OnFrame();
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    if (flow == nullptr || !flow->IsGaming())
        return;
    // While confused the duck returns before collecting, so the chaser list, the state requests
    // and the escape point all stay as they were. On the frame the time runs out it goes straight
    // on and reacts at once.
    if (_lost)
    {
        _lostTickTime += Engine::Time::DeltaTime();
        if (_lostTickTime < _lostTime)
            return;
        _lost = false;
        _lostTickTime = 0.0f;
    }
    CollectChasers();
    // A request for the state the duck is in would only wait and store it again; asking for it every
    // frame would start a routine each time.
    const DuckState wanted = playerChasingDuck.empty() ? DuckState::Idle : DuckState::Escape;
    if (wanted != _duckState)
        SetDuckState(wanted);
    if (_duckState != DuckState::Escape)
        return;

    Vector3 direction;
    float length = 0.0f;
    if (playerChasingDuck.size() >= 2)
    {
        // Crowded: it steps toward them, confused, and listens again only after a while.
        _lost = true;
        for (const Vector3& toChaser : playerChasingDuck)
            direction = direction + toChaser;
        // Only the direction of the sum matters, not its length. Chasers at (3,0,0) and (0,0,4)
        // from the duck sum to (3,0,4), length 5, so the step is 9 * (0.6,0,0.8) = (5.4,0,7.2).
        length = _escapeRadius4MultiPlayer;
    }
    else if (playerChasingDuck.size() == 1)
    {
        direction = playerChasingDuck.front() * -1.0f;
        length = _escapeRadius;
    }
    else
    {
        // Nobody near while the calm-down still waits: keep running to the last escape point.
        if (!(escapeDirection == Vector3::Zero()))
            ResetTarget(escapeDirection);
        else
            SetDuckState(DuckState::Idle);
        return;
    }
    escapeDirection = Position() + direction.Normalized() * length;
    ResetTarget(escapeDirection);
}

} // namespace Wobbly
