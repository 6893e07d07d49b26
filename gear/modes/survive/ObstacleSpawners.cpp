/*
 * The game-start event starts a routine on the server that creates a group and then waits on
 * `canCreat`. Meanwhile `CreatObstacle` makes one carrier per interval and broadcasts the view
 * ids, and `RPCCreat` moves the block and counts it. When `currentCount` reaches `childCount`,
 * `GroupDone` clears the group and sets `canCreat`, which lets the routine go on to the next
 * entry. The routine and the RPC share these fields, so the order in which they are written
 * matters.
 */
#include "gear/modes/survive/ObstacleSpawners.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/AnimEvents.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/LevelUtilities.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{
// Name of the carrier's child that takes the block. Without such a child `Parts` fails, and the
// block is neither moved nor counted.
constexpr const char* kCarrierHolder = "Object";

Engine::SceneObject* ViewObject(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    return view != nullptr ? view->GetSceneObject() : nullptr;
}

// Gives 0 for a null object or one without a view.
int32_t ViewIdOf(const Engine::SceneObject* object)
{
    const CorvidNetworkView* view = object != nullptr ? object->GetComponent<CorvidNetworkView>() : nullptr;
    return view != nullptr ? view->ViewID() : 0;
}

// The carrier's holder and the group's first block, or false.
bool Parts(int32_t groupViewId, int32_t carrierViewId, Engine::SceneObject*& carrier,
           Engine::Transform*& holder, Engine::Transform*& block)
{
    Engine::SceneObject* group = ViewObject(groupViewId);
    carrier = ViewObject(carrierViewId);
    // The child count is checked before child 0 is fetched, so an emptied group ends here.
    if (group == nullptr || carrier == nullptr || group->GetTransform()->ChildCount() == 0)
        return false;
    holder = carrier->GetTransform()->Find(kCarrierHolder);
    // The first child is the next block each time, because `RPCCreat` moves it out of the group
    // and the others move up.
    block = group->GetTransform()->GetChild(0);
    return holder != nullptr;
}
} // namespace

// With weights 20 and 30, draws 1 to 19 give index 0, draws 20 to 49 give index 1, and draw 50
// finds no larger sum and falls back to 0. Index 0 thus gets 20 of the 50 draws, exactly its
// weight.
int32_t ObstacleForDraw(const std::vector<ObstacleGroup2>& choices, int32_t draw)
{
    int32_t sum = 0;
    for (size_t i = 0; i < choices.size(); ++i)
    {
        sum += choices[i].Probability;
        if (sum > draw)
            return static_cast<int32_t>(i);
    }
    return 0;
}

int32_t RandomObstacle(const std::vector<ObstacleGroup2>& choices)
{
    int32_t sum = 0;
    for (const ObstacleGroup2& choice : choices)
        sum += std::max(0, choice.Probability);
    if (sum <= 0)
    {
        Engine::Log::Error("Obstacle spawner: a group entry has no choice with weight; it is skipped");
        return 0;
    }
    // The integer range leaves out its upper bound, so sum + 1 makes the sum itself a possible
    // draw.
    return ObstacleForDraw(choices, Engine::Random::Range(1, sum + 1));
}

// ---------------- base ----------------

ObstacleSpawnerBase::~ObstacleSpawnerBase()
{
    // `_gameStart` holds a handle only after `InitGearServer` has subscribed.
    if (_subscribed)
        GameEventAdapter::OnServerGameStart.Remove(_gameStart);
}

void ObstacleSpawnerBase::InitGearServer()
{
    // A second subscription would overwrite the first handle, and the destructor could then remove
    // only the later one.
    if (_subscribed)
        return;
    // The handler holds a reference that it checks on each call, not a bare `this`, so an event
    // after the spawner is gone does nothing.
    Engine::Ref<ObstacleSpawnerBase> self(this);
    _gameStart = GameEventAdapter::OnServerGameStart.Add(
        [self]
        {
            if (ObstacleSpawnerBase* spawner = self.Get())
                spawner->OnServerGameStart();
        });
    _subscribed = true;
}

void ObstacleSpawnerBase::OnServerGameStart()
{
    StartCycle();
}

// A missing list and an empty one both give null, so a non-null result has at least one entry.
const std::vector<ObstacleGroup1>* ObstacleSpawnerBase::Groups() const
{
    const ObstacleGroup* list = GetComponent<ObstacleGroup>();
    return list != nullptr && !list->groups.empty() ? &list->groups : nullptr;
}

bool ObstacleSpawnerBase::CreateGroup(const Quaternion& rotation, std::string* groupName)
{
    // Cleared before any of the early returns, so a caller that gets false has to set it again
    // itself; both routines do.
    canCreat = false;
    const std::vector<ObstacleGroup1>* groups = Groups();
    if (groups == nullptr)
        return false;
    // Starts over after the last entry: with three entries, `num` 3 becomes 0. The routines just
    // count up and leave the wrapping to this line.
    if (num < 0 || static_cast<size_t>(num) >= groups->size())
        num = 0;
    const std::vector<ObstacleGroup2>& choices = (*groups)[static_cast<size_t>(num)].group;
    // `RandomObstacle` returns 0 both for a real choice and for a list without weight. The sum is
    // taken again here to tell the two apart.
    int32_t weight = 0;
    for (const ObstacleGroup2& choice : choices)
        weight += std::max(0, choice.Probability);
    val = RandomObstacle(choices);
    if (weight <= 0 || static_cast<size_t>(val) >= choices.size())
        return false;
    const std::string& key = choices[static_cast<size_t>(val)].Go;
    Engine::SceneObject* group =
        key.empty() ? nullptr : CorvidNetwork::Instantiate(key, {0.0f, kHiddenDepth, 0.0f}, rotation);
    go = Engine::Ref<Engine::SceneObject>(group);
    if (group == nullptr)
        return false;
    if (groupName != nullptr)
        *groupName = key;
    // Must be read before the first block is moved out, since the group's own child count shrinks
    // with each block.
    childCount = group->GetTransform()->ChildCount();
    return true;
}

// Setting `canCreat` releases the waiting routine, so it comes last, after the count and the old
// group are cleared.
void ObstacleSpawnerBase::GroupDone()
{
    currentCount = 0;
    if (Engine::SceneObject* group = go.Get())
        CorvidNetwork::Destroy(group);
    go = Engine::Ref<Engine::SceneObject>();
    canCreat = true;
}

// ---------------- ObstacleDevelop ----------------

void ObstacleDevelop::StartCycle()
{
    // A second game start would otherwise leave two routines working on the same fields.
    StopRoutine("InitObstacle");
    StartRoutine("InitObstacle", InitObstacle());
}

Engine::Routine ObstacleDevelop::InitObstacle()
{
    while (true)
    {
        if (!CreateGroup(Quaternion::Identity(), &currentGroupName))
        {
            // An entry without a usable group is skipped.
            canCreat = true;
            ++num;
            // Gives up the frame before trying the next entry; if no entry were usable, the loop
            // would otherwise never return control.
            co_yield {};
            continue;
        }
        Engine::Log::Info("ObstacleDevelop " + GetName() + ": group " + currentGroupName + " of " +
                          std::to_string(childCount) + " blocks");
        while (!canCreat)
        {
            co_yield {};
            timer += Engine::Time::DeltaTime();
            if (timer >= Interval)
            {
                // Placing a block can change `Interval`, so the block just placed sets the wait
                // for the one after it.
                CreatObstacle();
                timer = 0.0f;
            }
        }
        ++num;
    }
}

void ObstacleDevelop::CreatObstacle()
{
    if (!isServer())
        return;
    Engine::SceneObject* carrier =
        creatObj.empty() ? nullptr
                         : CorvidNetwork::Instantiate(creatObj, Vector3::Zero(), Quaternion::Identity());
    if (carrier == nullptr || !go)
        return;
    const int32_t groupId = ViewIdOf(go.Get());
    const int32_t carrierId = ViewIdOf(carrier);
    FloorGear::ClientRpc(*this, "RPCCreat",
                         Value(ObjectArray{{Value(groupId), Value(carrierId), Value(childCount)}}));
    if (isServerOnly())
        RPCCreat(groupId, carrierId, childCount);
}

void ObstacleDevelop::RPCCreat(int32_t groupViewId, int32_t carrierViewId, int32_t blockCount)
{
    // Peers that did not create the group learn its size from the message.
    childCount = blockCount;
    Engine::SceneObject* carrier = nullptr;
    Engine::Transform* holder = nullptr;
    Engine::Transform* block = nullptr;
    if (!Parts(groupViewId, carrierViewId, carrier, holder, block))
        return;
    carrier->GetTransform()->SetParent(blockRoot.Get(), true);
    // Keeps the block's world rotation and scale; the next line then moves it to the holder's
    // origin.
    block->SetParent(holder, true);
    block->SetLocalPosition(Vector3::Zero());
    if (Engine::BoxCollider* box = block->GetSceneObject()->GetComponentInChildren<Engine::BoxCollider>(true))
        box->SetEnabled(true);
    if (!isServer())
        return;
    // Reset for each block, so one block's tuning does not carry over to the next. With
    // `initInterval` 5 and a block tuned to 2, the next block comes after 2 s, but after 5 s if
    // the block is marked `IsLast`.
    Interval = initInterval;
    if (const JudgeAnimSpeed* tuning = block->GetSceneObject()->GetComponent<JudgeAnimSpeed>())
    {
        Interval = tuning->Interval;
        if (tuning->IsFast)
            if (AnimEvents* events = carrier->GetComponent<AnimEvents>())
            {
                // The carrier is newly created for this block, so the factor is applied once and
                // does not build up.
                events->slowMoveSpeed *= tuning->FastSpeed;
                events->fastMoveSpeed *= tuning->FastSpeed;
            }
        if (tuning->IsLast)
            Interval = initInterval;
    }
    ++currentCount;
    if (currentCount >= childCount)
        GroupDone();
}

void ObstacleDevelop::Fields(Engine::FieldVisitor& f)
{
    f.Field("creatObj", creatObj);
    f.Field("Interval", Interval);
    f.Field("initInterval", initInterval);
    f.Field("blockRoot", blockRoot);
    CorvidGearBase::Fields(f);
}

// ---------------- _Obstacle ----------------

void _Obstacle::StartCycle()
{
    StopRoutine("InitObstacle");
    StartRoutine("InitObstacle", InitObstacle());
}

Engine::Routine _Obstacle::InitObstacle()
{
    while (true)
    {
        if (!CreateGroup(GetTransform()->Rotation(), nullptr))
        {
            canCreat = true;
            ++num;
            co_yield {};
            continue;
        }
        // `startDelay` applies to the first group that is really created; entries skipped above do
        // not use it up.
        const float delay = _firstGroup ? static_cast<float>(startDelay) : interval;
        _firstGroup = false;
        InvokeRepeating("CreatObstacle", delay, interval, [this] { CreatObstacle(); });
        co_await Engine::WaitUntil([this] { return canCreat; });
        ++num;
    }
}

void _Obstacle::CreatObstacle()
{
    if (!isServer())
        return;
    Engine::SceneObject* carrier =
        creatObj.empty()
            ? nullptr
            : CorvidNetwork::Instantiate(creatObj, {0.0f, kCarrierDepth, 0.0f}, Quaternion::Identity());
    if (carrier == nullptr || !go)
        return;
    const int32_t groupId = ViewIdOf(go.Get());
    const int32_t carrierId = ViewIdOf(carrier);
    FloorGear::ClientRpc(*this, "RPCCreat", Value(ObjectArray{{Value(groupId), Value(carrierId)}}));
    // A dedicated server does not run its own broadcast.
    if (isServerOnly())
        RPCCreat(groupId, carrierId);
}

void _Obstacle::RPCCreat(int32_t groupViewId, int32_t carrierViewId)
{
    Engine::SceneObject* carrier = nullptr;
    Engine::Transform* holder = nullptr;
    Engine::Transform* block = nullptr;
    if (!Parts(groupViewId, carrierViewId, carrier, holder, block))
        return;
    block->SetParent(holder, true);
    block->SetLocalPosition(Vector3::Zero());
    // Replaces the world rotation kept by `SetParent` with a fixed turn of -90 degrees about the
    // holder's z axis.
    block->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, -90.0f));
    ++currentCount;
    if (currentCount < childCount)
        return;
    currentCount = 0;
    canCreat = true;
    // Stops the timer within the same call that sets `canCreat`, before the routine can resume and
    // start a new one under this name.
    CancelInvoke("CreatObstacle");
    // Only the server removes the group; a phone's removal would be refused anyway.
    if (isServer())
        GroupDone();
}

void _Obstacle::Fields(Engine::FieldVisitor& f)
{
    f.Field("creatObj", creatObj);
    f.Field("startDelay", startDelay);
    f.Field("interval", interval);
    CorvidGearBase::Fields(f);
}

} // namespace Wobbly
