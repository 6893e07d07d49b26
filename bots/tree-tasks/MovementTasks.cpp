/*
 * Implements small steps of a bot's behaviour tree. Steps that steer the bot write a state or a
 * target into its `NpcCharacterInput`, and the arrival tests read that target back. Steps that
 * look something up leave the answer in a shared tree variable for later steps. A missing input or
 * walker makes the step that needs it fail. The timer, the arena's start delay and the two gate
 * references keep their state between starts.
 */
#include "bots/tree-tasks/MovementTasks.h"

#include "bots/AIConfigData.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/AIPathPointManager.h"
#include "bots/tree-tasks/PerceptionTasks.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/behaviour/BehaviourTreeRunner.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

using Engine::TaskStatus;
using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// State tasks

void AIMove::Begin()
{
    NpcCharacterInput* input = OwnInput();
    if (input == nullptr)
    {
        // Written on each failure because `_status` outlives a start: an old Success would
        // otherwise be reported again by `Tick`.
        _status = TaskStatus::Failure;
        return;
    }
    input->SetNpcState(NpcState::FindPath);
    input->ResetTarget(Target.Value(), false);
    _status = TaskStatus::Success;
}

TaskStatus AIStop::Tick()
{
    NpcCharacterInput* input = OwnInput();
    if (input == nullptr)
        return TaskStatus::Failure;
    input->SetNpcState(NpcState::Stop);
    return TaskStatus::Success;
}

TaskStatus AIRandomMove::Tick()
{
    NpcCharacterInput* input = OwnInput();
    if (input == nullptr)
        return TaskStatus::Failure;
    if (input->GetNpcState() != NpcState::ContinuousRandomMove)
        input->SetNpcState(NpcState::ContinuousRandomMove);
    return TaskStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// Key tasks

TaskStatus AIJump::Tick()
{
    NpcCharacterInput* input = OwnInput();
    if (input == nullptr)
        return TaskStatus::Failure;
    // Holding the jump needs the tree's `BotTreeState`. When that is missing, a big jump falls
    // back to the plain one, so the bot jumps either way.
    BotTreeState* state = isBigJump.Value() ? TreeState() : nullptr;
    if (state != nullptr)
        state->HoldJump(*input, kBigJumpHold);
    else
        input->startJump();
    return TaskStatus::Success;
}

TaskStatus AIAttack::Tick()
{
    AdvancedWalkerController* walker = OwnWalker();
    if (walker == nullptr)
        return TaskStatus::Failure;
    // Success says only that the attack was passed on; its outcome is not looked at.
    walker->AI_attack(true, delay.Value());
    return TaskStatus::Success;
}

TaskStatus BeFool::Tick()
{
    const NpcCharacterInput* input = OwnInput();
    // The odds come from the bot's own config. A missing input or config counts as a lost roll.
    const AIConfigData* config = input != nullptr ? input->AIConfig().get() : nullptr;
    return config != nullptr && AIConfigData::GetDice(config->beFool) ? TaskStatus::Success
                                                                      : TaskStatus::Failure;
}

// ---------------------------------------------------------------------------------------------
// Arrival tasks

void CheckArrival::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("checkDistance", checkDistance);
}

void CheckArrival::Begin()
{
    if (NpcCharacterInput* input = OwnInput())
        input->SetCheckDistance(checkDistance);
}

TaskStatus CheckArrival::Tick()
{
    NpcCharacterInput* input = OwnInput();
    if (input == nullptr)
        return TaskStatus::Failure;
    // An all-zero target counts as not set and becomes the bot's own place, so a bot at (5, 0, 5)
    // has arrived at once instead of being measured against the world's origin.
    if (input->target == Vector3::Zero())
        input->ResetTarget(OwnPosition(), false);
    return input->CheckingArrival(IgnoreYAxis.Value()) ? TaskStatus::Success : TaskStatus::Running;
}

void CheckArrival31::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("CheckDistance", CheckDistance);
}

// Unlike `CheckArrival`, this answers Failure and not Running while the bot is on its way. Jumps
// and attacks are side effects and do not change the result.
TaskStatus CheckArrival31::Tick()
{
    NpcCharacterInput* input = OwnInput();
    if (input == nullptr)
        return TaskStatus::Failure;
    if (input->target == Vector3::Zero())
        input->ResetTarget(OwnPosition(), false);
    // This task has no `Begin`, so the distance is set at each tick, before the arrival test.
    input->SetCheckDistance(CheckDistance);
    if (input->CheckingArrival(IgnoreYAxis.Value()))
        return TaskStatus::Success;

    // On the way: jump over a bomb ahead, attack a character ahead.
    const Engine::Transform* own = OwnTransform();
    if (own == nullptr)
        return TaskStatus::Failure;
    const PlayerBase* self = OwnCharacter();
    // The ray starts 2 above the bot and, with a level forward, falls 2 for every 3 outward, so it
    // meets the height of the bot's position 3 units away.
    const Vector3 origin = own->Position() + Vector3::Up() * 2.0f;
    const Vector3 slope = (own->Forward() * 3.0f - Vector3::Up() * 2.0f).Normalized();
    const int32_t itemMask = LayerMask("Item");
    const int32_t playerMask = LayerMask("Player");
    const auto onLayer = [](const Engine::RaycastHit& hit, int32_t mask)
    {
        // Layer 8, for example, gives the bit 1u << 8 = 256. `& 31` keeps the shift within the 32
        // bits of the type, as a longer one is undefined.
        return hit.collider != nullptr &&
               (static_cast<uint32_t>(mask) & (1u << (hit.collider->GetSceneObject()->GetLayer() & 31))) != 0;
    };
    // Six turns of 60 degrees make a full circle. Counting from 1 puts the forward direction last,
    // at 360 degrees.
    for (int ray = 1; ray <= 6; ++ray)
    {
        const Vector3 way =
            Engine::Quaternion::AngleAxis(60.0f * static_cast<float>(ray), Vector3::Up()) * slope;
        const int both = Engine::Physics::RaycastNonAlloc(origin, way, _hits, kRayLength,
                                                          itemMask | playerMask, Triggers());
        // 32 stored hits may be exactly all of them or just what fitted, so a full buffer is
        // always treated as cut short.
        const bool full = static_cast<size_t>(both) >= _hits.size();
        // The hits of one layer, in cast order, up to kHitsPerRay.
        const auto layerHits = [&](int32_t mask, auto&& visit)
        {
            if (full)
            {
                const int n =
                    Engine::Physics::RaycastNonAlloc(origin, way, _layerHits, kRayLength, mask, Triggers());
                for (int h = 0; h < n; ++h)
                    if (visit(_layerHits[static_cast<size_t>(h)]))
                        return;
                return;
            }
            size_t seen = 0;
            for (int h = 0; h < both && seen < kHitsPerRay; ++h)
            {
                const Engine::RaycastHit& hit = _hits[static_cast<size_t>(h)];
                if (!onLayer(hit, mask))
                    continue;
                // Hits of the other layer are skipped without using up the limit of 16.
                ++seen;
                if (visit(hit))
                    return;
            }
        };
        bool bomb = false;
        layerHits(itemMask,
                  [&](const Engine::RaycastHit& hit)
                  {
                      bomb = hit.collider != nullptr && BombOf(hit.collider->GetSceneObject()) != nullptr;
                      return bomb;
                  });
        if (bomb)
        {
            if (BotTreeState* state = TreeState())
                state->HoldJump(*input, AIJump::kBigJumpHold);
            // A bomb takes precedence: characters in this direction are not attacked, but the
            // remaining directions are still searched.
            continue;
        }
        layerHits(playerMask,
                  [&](const Engine::RaycastHit& hit)
                  {
                      const Engine::Collider* c = hit.collider;
                      // The collider may sit below the character's object, hence the search
                      // through the parents. The bot's own colliders can be hit too and are passed
                      // over.
                      const PlayerBase* other =
                          c != nullptr ? c->GetSceneObject()->GetComponentInParent<PlayerBase>(true)
                                       : nullptr;
                      if (other == nullptr || other == self)
                          return false;
                      input->AttackStart();
                      if (Engine::Random::Value() > 0.5f)
                      {
                          if (PlayerItemBehaviour* slot = OwnItemSlot())
                              slot->NpcUseItem(0.0f);
                      }
                      // Ends the search along this ray, so one direction starts at most one
                      // attack.
                      return true;
                  });
    }
    return TaskStatus::Failure;
}

// ---------------------------------------------------------------------------------------------
// AICanStart31

void AICanStart31::OwnFields(Engine::FieldVisitor& f)
{
    f.Field("DelayTime", DelayTime);
    f.Field("distance", distance);
    f.Field("Layer", Layer);
}

void AICanStart31::Begin()
{
    _colliders.fill(nullptr);
    // A running clock is left alone; restarting it at every start would keep the delay from
    // running out while the task is tried again and again.
    if (!timing && Tree() != nullptr)
    {
        timing = true;
        timingSince = Tree()->Time();
    }
}

TaskStatus AICanStart31::Tick()
{
    // Once the delay has run out the answer is Success whatever the box holds: no need to look.
    if (_taskStatus == TaskStatus::Success)
        return TaskStatus::Success;
    const int count = Engine::Physics::OverlapBoxNonAlloc(OwnPosition(), {distance, 0.5f, distance},
                                                          _colliders, Engine::Quaternion::Identity(), Layer,
                                                          Engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < count; ++i)
    {
        // Only the collider's direct parent is asked for a character.
        const Engine::Transform* parent = _colliders[static_cast<size_t>(i)]->GetTransform()->GetParent();
        const PlayerBase* character =
            parent != nullptr ? parent->GetSceneObject()->GetComponent<PlayerBase>() : nullptr;
        if (character != nullptr && dynamic_cast<const Player_AI*>(character) == nullptr)
        {
            // Calls the delay off, so if the human leaves, the next `Begin` starts a full one.
            // `_taskStatus` is untouched: this Success does not last, unlike the one after the
            // delay.
            timing = false;
            return TaskStatus::Success;
        }
    }
    if (timing && Tree() != nullptr && Tree()->Time() - timingSince >= static_cast<double>(DelayTime))
        _taskStatus = TaskStatus::Success;
    return _taskStatus;
}

// ---------------------------------------------------------------------------------------------
// Counting, timing and level tasks

TaskStatus GetCountOfPlayer::Tick()
{
    PlayerManager* roster = PlayerManager::Instance();
    // Without a roster the count becomes 0 and the step still succeeds.
    PlayerCount = roster != nullptr ? static_cast<int32_t>(roster->PlayingPlayerList().size()) : 0;
    return TaskStatus::Success;
}

TaskStatus GetPassPoint::Tick()
{
    const AIPathPointManager* manager = AIPathPointManager::Instance;
    PlayerBase* character = OwnCharacter();
    const auto* points =
        manager != nullptr && character != nullptr ? manager->PathPoints(*character) : nullptr;
    if (points == nullptr || points->empty())
        return TaskStatus::Failure;
    const float ownZ = OwnPosition().z;
    // List order decides, not nearness: with the bot at z 0 and points at -5, 0, 8 and 3, the
    // answer is 8. A point level with the bot does not count.
    for (const Engine::Ref<Engine::Transform>& point : *points)
    {
        const Engine::Transform* t = point.Get();
        if (t != nullptr && t->Position().z > ownZ)
        {
            passPoint = t->Position();
            return TaskStatus::Success;
        }
    }
    return TaskStatus::Failure;
}

TaskStatus IsGameStart::Tick()
{
    const IWalkerLevel* level = IWalkerLevel::Current();
    return level != nullptr && level->State() == GameState::Gaming ? TaskStatus::Success
                                                                   : TaskStatus::Failure;
}

TaskStatus Timer::Tick()
{
    const double now = Engine::Time::UnscaledTimeAsDouble();
    // The limit is tested before the frame is added, so the tick that crosses it still fails. With
    // limit 1 and frames of 0.3 the sum reaches 1.2 on the fourth tick, and the fifth succeeds.
    if (timer < limitedTime.Value())
    {
        // Unscaled time runs from the previous tick, or is the engine's frame time on the first
        // one, when `lastUnscaled` is still negative.
        const float frame = isScaleTime.Value()
                                ? DeltaTime()
                                : (lastUnscaled < 0.0 ? Engine::Time::UnscaledDeltaTime()
                                                      : static_cast<float>(now - lastUnscaled));
        lastUnscaled = now;
        timer += frame;
        return TaskStatus::Failure;
    }
    // Updated here too, or the next tick would also count the time leading up to this Success.
    lastUnscaled = now;
    // The next period starts with the overshoot.
    if (isRepeat.Value())
        timer -= limitedTime.Value();
    return TaskStatus::Success;
}

Engine::Ref<Engine::Transform> SetDestination::_goal01;
Engine::Ref<Engine::Transform> SetDestination::_goal02;

void SetDestination::Begin()
{
    // If either gate is missing or destroyed, both are looked up again.
    if (_goal01.Get() == nullptr || _goal02.Get() == nullptr)
    {
        Engine::SceneObject* one = Engine::SceneObject::Find("Goal01");
        Engine::SceneObject* two = Engine::SceneObject::Find("Goal02");
        _goal01 = one != nullptr ? one->GetTransform() : nullptr;
        _goal02 = two != nullptr ? two->GetTransform() : nullptr;
    }
    const PlayerBase* character = OwnCharacter();
    if (character == nullptr)
        return;
    const PlayerWrapper* record = character->PlayerWrap().get();
    // Every group other than 1, and a character without a record, gets the second gate.
    const Engine::Transform* goal =
        record != nullptr && record->BattleGroupId() == 1 ? _goal01.Get() : _goal02.Get();
    // Without a gate the variable keeps its old value, though `Tick` still reports Success.
    if (goal != nullptr)
        Destination = goal->Position();
}

} // namespace Wobbly
