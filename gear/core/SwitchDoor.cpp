/*
 * Computes the two end poses of a door, turns them into timed waypoints and hands these to a move,
 * scale or rotate behaviour that does the motion. In the sliding and scaling doors the server
 * listens for the end of a segment and sends its index by RPC, and clients pass that index on to
 * their own mover after checking it against their list. The turning door sends nothing and lets
 * its rotator run alone on each peer. The order within a set-up matters: poses first, then
 * waypoints and delay, then Init on the mover. Presentation objects are attached or constrained to
 * the physics root, so they follow whatever the mover does to it.
 */
#include "gear/core/SwitchDoor.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/SwitchDoorFast.h"
#include "player/character/CharacterArgs.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

namespace
{
constexpr float kPhysicsStep = 0.02f;

TransformStruct Point(Engine::Vector3 target, float stay, float duration,
                      Engine::Ease ease = Engine::Ease::Linear)
{
    TransformStruct point;
    point.targetV3 = target;
    point.ease = ease;
    point.stayTime = stay;
    point.moveDuration = duration;
    return point;
}
} // namespace

// ---------------- ScaleConstraint ----------------

void ScaleConstraint::AddSource(Engine::Transform& source, float sourceWeight)
{
    sources.push_back({&source, sourceWeight});
}

void ScaleConstraint::OnLateFrame()
{
    if (!constraintActive || weight <= 0.0f)
        return;
    Engine::Vector3 sum;
    float total = 0.0f;
    for (const Source& source : sources)
        if (const Engine::Transform* transform = source.sourceTransform.Get())
        {
            sum += transform->LocalScale() * source.weight;
            total += source.weight;
        }
    // Without a live source of positive weight there is no average to follow, and the division
    // below would be by zero.
    if (total <= 0.0f)
        return;
    const Engine::Vector3 own = GetTransform()->LocalScale();
    // Moves from the own scale towards the weighted average: from 1 towards 3 with weight 0.5
    // gives 2. The result is the starting value of the next frame, so a weight below 1 closes in
    // on the average step by step, while 1 or more takes it over at once.
    GetTransform()->SetLocalScale(own + (sum / total - own) * std::fmin(weight, 1.0f));
}

// ---------------- SwitchDoor ----------------

void SwitchDoor::CalculatePos()
{
    if (!PR_root)
        return;
    const Engine::Transform* presentation = PR_root->GetTransform();
    const Engine::Vector3 p = presentation->LocalPosition();
    // Direction() is 1 for Upward and -1 for Downward. With offset 2 and a vertical scale of 1.5,
    // a Downward door travels 3 units against the presentation's up axis.
    const Engine::Vector3 travel = presentation->Up() * (offset * Direction() * presentation->LossyScale().y);
    // `doorState` says which end the placed pose is. A door placed closed keeps its position as
    // closePos and opens by the travel; one placed open does the reverse.
    if (doorState == CurrentDoorState::Close)
    {
        closePos = p;
        openPos = p + travel;
    }
    else
    {
        openPos = p;
        closePos = p + travel;
    }
    totalDistance = Engine::Vector3::Distance(openPos, closePos);
}

std::vector<TransformStruct> SwitchDoor::WayPoints() const
{
    // A waypoint holds the duration of the trip that ends there and the stay at the opposite end,
    // so the closed one pairs openStayTime with closingTime.
    const TransformStruct close = Point(closePos, openStayTime, closingTime);
    const TransformStruct open = Point(openPos, closeStayTime, openingTime);
    // The order decides what an index means: in this class 0 is the closed end and 1 the open one,
    // but a subclass may swap them through CloseFirst. Server and clients must agree on it,
    // because only the index is sent.
    if (CloseFirst())
        return {close, open};
    return {open, close};
}

bool SwitchDoor::initBehaviour()
{
    CalculatePos();
    // A mover that is already set wins; the physics root is searched only when there is none.
    if (!moveBehaviour && PY_root)
        moveBehaviour = PY_root->GetComponent<MoveBehaviour>();
    MoveBehaviour* mover = Mover();
    if (mover == nullptr)
        return false;
    mover->isLoop = true;
    // Overwrites the mover's delay, so callers that want the hold delay have to set it after this
    // method.
    mover->startDelay = startDelay;
    mover->wayPointList = WayPoints();
    return true;
}

void SwitchDoor::InitGearServer()
{
    originPos = GetTransform()->Position();
    if (!initBehaviour())
        return;
    MoveBehaviour* mover = Mover();
    mover->SetIsServer(true);
    // Initialising again must not add a second callback, or one finished segment would be reported
    // twice.
    if (!listening)
    {
        listening = true;
        endListener = mover->onEndMove.Add([this](int32_t index) { SyncBorderPos(index); });
    }
    // Such doors are parked with the long hold delay until ResetGear writes the configured delay
    // back and restarts the mover.
    if (onlyGaming || onlyTrigger)
        mover->startDelay = kHoldDelay;
    mover->Init();
}

void SwitchDoor::InitGearClient()
{
    // Stands before the server check because a host shows the door too and needs its presentation
    // to ride on the physics root.
    if (PR_root && PY_root && PR_root != PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
    if (isServer())
        return;
    // The placed pose until the server's origin arrives.
    originPos = GetTransform()->Position();
    if (!initBehaviour())
        return;
    Mover()->SetIsServer(false);
    // ResetGear writes the plain startDelay and starts the mover, so the hold delay has to follow
    // it and needs another Init to count.
    ResetGear();
    if (onlyGaming || onlyTrigger)
        Mover()->startDelay = kHoldDelay;
    Mover()->Init();
}

void SwitchDoor::PutBack()
{
    // When the door object is its own physics root there is no separate object to put back.
    if (!PY_root || PY_root.Get() == GetSceneObject())
        return;
    Engine::Transform* physics = PY_root->GetTransform();
    // Under a parent the physics root goes to its local zero. Without one it goes to `originPos`,
    // unless a component is NaN or infinite, in which case it stays where it is.
    if (GetTransform()->GetParent() != nullptr)
        physics->SetLocalPosition({});
    else if (std::isfinite(originPos.x) && std::isfinite(originPos.y) && std::isfinite(originPos.z))
        physics->SetPosition(originPos);
}

void SwitchDoor::ResetGear()
{
    // The root goes back before Init, so the mover starts from the restored pose.
    PutBack();
    if (MoveBehaviour* mover = Mover())
    {
        mover->startDelay = startDelay;
        mover->Init();
    }
}

bool SwitchDoor::IsWaiting(float min, float max)
{
    const MoveBehaviour* mover = Mover();
    if (mover == nullptr)
        return false;
    const float percentage = mover->MovePercentage();
    // Both bounds are exclusive: for 0.2 to 0.8 a percentage of exactly 0.2 does not count.
    return min < percentage && percentage < max;
}

void SwitchDoor::LogSegmentEnd(const char* kind, int32_t index)
{
    const MoveBehaviour* mover = Mover();
    if (mover == nullptr || index < 0 || index >= static_cast<int32_t>(mover->wayPointList.size()))
        return;
    // Compares the target instead of the index, since the open end can be waypoint 0 or 1
    // depending on CloseFirst.
    if (mover->wayPointList[static_cast<size_t>(index)].targetV3 == openPos)
        Engine::Log::Info(std::string(kind) + ": " + GetSceneObject()->GetName() + " opened");
}

void SwitchDoor::SyncBorderPos(int32_t preIndex)
{
    if (!isServer())
        return;
    LogSegmentEnd("SwitchDoor", preIndex);
    // Indices that fit a byte take the short message. Without the range check 256 would wrap to 0
    // in the cast and name the wrong segment, so larger or negative values go out as a full int.
    if (preIndex >= 0 && preIndex <= 255)
        ClientRpc("RpcSyncStatusCompressed", Args(static_cast<uint8_t>(preIndex)));
    else
        ClientRpc("RpcSyncStatus", Args(preIndex));
}

void SwitchDoor::FollowSegment(int32_t index)
{
    MoveBehaviour* mover = Mover();
    if (isServer() || mover == nullptr)
        return;
    // The index comes from another peer and is checked against the local list: with two waypoints
    // only 0 and 1 reach the mover.
    if (index < 0 || index >= static_cast<int32_t>(mover->wayPointList.size()))
        return;
    mover->MoveToNextIf(index);
}

void SwitchDoor::RpcSyncStatusCompressed(uint8_t index)
{
    FollowSegment(index);
}

void SwitchDoor::RpcSyncStatus(int32_t index)
{
    FollowSegment(index);
}

void SwitchDoor::OnDestroyed()
{
    // The callback captures this door, so a mover that outlives it would otherwise call into a
    // destroyed object. Only a door that registered has a listener to remove.
    if (listening)
        if (MoveBehaviour* mover = Mover())
            mover->onEndMove.Remove(endListener);
    listening = false;
    _CorvidGearBase::OnDestroyed();
}

void SwitchDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("doorType", doorType);
    f.Field("doorState", doorState);
    f.Field("offset", offset);
    f.Field("startDelay", startDelay);
    f.Field("openingTime", openingTime);
    f.Field("closingTime", closingTime);
    f.Field("openStayTime", openStayTime);
    f.Field("closeStayTime", closeStayTime);
    f.Field("onlyGaming", onlyGaming);
    f.Field("onlyTrigger", onlyTrigger);
    f.Field("squzzeArea", squzzeArea);
    f.Field("squzzePower", squzzePower);
    _CorvidGearBase::Fields(f);
}

// ---------------- SwitchDoorFastOriginal ----------------

void SwitchDoorFastOriginal::CalculatePos()
{
    if (!PR_root)
        return;
    const Engine::Transform* presentation = PR_root->GetTransform();
    const Engine::Vector3 p = presentation->LocalPosition();
    const Engine::Vector3 travel = presentation->Up() * (offset * presentation->LossyScale().y);
    // Here the door type, not `doorState`, decides which end the placed pose is. With a travel of
    // 2, an Upward door is placed open and closes 2 units up, while a Downward door is placed
    // closed and opens 2 units down.
    if (doorType == SwitchDoorType::Upward)
    {
        openPos = p;
        closePos = p + travel;
    }
    else
    {
        closePos = p;
        openPos = p - travel;
    }
    totalDistance = Engine::Vector3::Distance(openPos, closePos);
}

void SwitchDoorFastOriginal::initBehaviour(bool isOnServer)
{
    CalculatePos();
    MoveBehaviour* mover = Mover();
    if (mover == nullptr)
        return;
    closePosition = Point(closePos, openStayTime, closingTime);
    openPosition = Point(openPos, closeStayTime, openingTime);
    // CloseFirst is true for Upward doors only, so in both types the list begins with the end at
    // which the door is not placed: closed for Upward, open for Downward.
    mover->wayPointList = WayPoints();
    mover->startDelay = startDelay;
    mover->isLoop = true;
    mover->SetIsServer(isOnServer);
    // ResetGear can run this method again, and a second callback would send RpcSyncPos twice for a
    // segment.
    if (isOnServer && !listening)
    {
        listening = true;
        endListener = mover->onEndMove.Add(
            [this](int32_t index)
            {
                if (!isServer())
                    return;
                LogSegmentEnd("SwitchDoorFastOriginal", index);
                ClientRpc("RpcSyncPos", Args(index));
            });
    }
    mover->Init();
}

void SwitchDoorFastOriginal::UpdateBehaviour()
{
    if (MoveBehaviour* mover = Mover())
    {
        // Rebuilds the waypoints from the current stay and move times, with the end poses of the
        // last CalculatePos. There is no Init here, so the mover is not restarted by a change of
        // timing.
        closePosition = Point(closePos, openStayTime, closingTime);
        openPosition = Point(openPos, closeStayTime, openingTime);
        mover->wayPointList = WayPoints();
    }
}

void SwitchDoorFastOriginal::InitGearServer()
{
    originPos = GetTransform()->Position();
    timer = interval;
    // A door that waits for the game start gets no waypoints and no listener here; ResetGear makes
    // up for it.
    if (!GearMoveOnlyAfterGameStart)
        initBehaviour(true);
}

void SwitchDoorFastOriginal::InitGearClient()
{
    if (PR_root && PY_root && PR_root != PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
    if (isServer())
        return;
    originPos = GetTransform()->Position();
    timer = interval;
    if (!GearMoveOnlyAfterGameStart)
        initBehaviour(false);
}

void SwitchDoorFastOriginal::ResetGear()
{
    if (PY_root && PY_root.Get() != GetSceneObject() && std::isfinite(originPos.x) &&
        std::isfinite(originPos.y) && std::isfinite(originPos.z))
        PY_root->GetTransform()->SetPosition(originPos);
    // Comes after the physics root is back in place, because initBehaviour ends by starting the
    // mover.
    if (GearMoveOnlyAfterGameStart)
        initBehaviour(isServer());
    timer = interval;
    // An older routine has to end first, or two of them would step the speed-up in the same frame
    // and the times would change twice as fast.
    StopRoutine(speedUpRoutine);
    speedUpRoutine = StartRoutine(SimulateUpdate());
}

Engine::Routine SwitchDoorFastOriginal::SimulateUpdate()
{
    while (true)
    {
        const SpeedUpStep step = StepSpeedUp(*this, Engine::Time::DeltaTime());
        // The waypoints are rebuilt on the finishing step as well, before the routine returns, so
        // the last change of the times still reaches the mover.
        if (step != SpeedUpStep::Waiting)
            UpdateBehaviour();
        if (step == SpeedUpStep::Finished)
            co_return;
        co_yield {};
    }
}

void SwitchDoorFastOriginal::RpcSyncPos(int32_t index)
{
    FollowSegment(index);
}

void SwitchDoorFastOriginal::SelfStay(Engine::SceneObject& characterObject)
{
    // Characters without a record are not pushed.
    if (PlayerInfo* record = FindRecord(characterObject))
        AddForceToChar(*record, kPhysicsStep);
}

Engine::Vector3 SwitchDoorFastOriginal::PushDirection(Engine::Vector3 position) const
{
    const Engine::Transform* area = squzzeArea.Get();
    if (area == nullptr)
        return {};
    const Engine::Vector3 forward = area->Forward();
    // Keeps only the part of the offset that lies along the area's forward axis. With forward (0,
    // 0, 1) and the area at the origin, a character at (3, 1, -0.5) gives (0, 0, -0.5) and so the
    // direction (0, 0, -1): it is pushed out on the side where it already stands.
    Engine::Vector3 along = Engine::Vector3::Project(position - area->Position(), forward);
    if (along.SqrMagnitude() <= 0.0f)
        // Exactly on the plane: either way with equal chance.
        return Engine::Random::Value() < 0.5f ? forward : -forward;
    return along.Normalized();
}

void SwitchDoorFastOriginal::AddForceToChar(PlayerInfo& record, float)
{
    AdvancedWalkerController* walker = record.awc.Get();
    const Engine::SceneObject* character = record.character.Get();
    if (walker == nullptr || character == nullptr || !squzzeArea)
        return;
    // The direction has length 1, so the push has the strength `squzzePower` however near the
    // character is to the middle plane.
    walker->addVelocityChangeIgnoreMass(PushDirection(character->GetTransform()->Position()) * squzzePower);
}

void SwitchDoorFastOriginal::Fields(Engine::FieldVisitor& f)
{
    f.Field("moveBehaviour", moveBehaviour);
    f.Field("GearMoveOnlyAfterGameStart", GearMoveOnlyAfterGameStart);
    f.Field("interval", interval);
    f.Field("movingDeltaTime", movingDeltaTime);
    f.Field("stayDeltaTime", stayDeltaTime);
    f.Field("maxSpeed", maxSpeed);
    f.Field("minStayTime", minStayTime);
    SwitchDoor::Fields(f);
}

// ---------------- SwitchDoorByScale ----------------

Engine::Vector3 SwitchDoorByScale::StartScale() const
{
    // An open door is flat: its height is 0 while width and depth stay. Both results rest on
    // `maxScale`, which SetUp reads from the physics root beforehand.
    if (DoorState == SwitchDoor::CurrentDoorState::Open)
        return {maxScale.x, 0.0f, maxScale.z};
    return maxScale;
}

bool SwitchDoorByScale::SetUp(bool onServer)
{
    if (!scaleBehaviour && PY_root)
        scaleBehaviour = PY_root->GetComponent<ScaleBehaviour>();
    ScaleBehaviour* scaler = scaleBehaviour.Get();
    if (scaler == nullptr || !PY_root)
        return false;
    // Has to be read before the scale is set further down, since an open door is flattened there
    // and its full height would be lost.
    maxScale = PY_root->GetTransform()->LocalScale();
    const Engine::Vector3 flat(maxScale.x, 0.0f, maxScale.z);
    scaler->isLoop = true;
    // As with the sliding door, the hold delay parks the mover until ResetGear writes the
    // configured one.
    scaler->startDelay = (onlyGaming || onlyTrigger) ? SwitchDoor::kHoldDelay : startDelay;
    scaler->wayPointList = {Point(flat, openStayTime, closingTime),
                            Point(maxScale, closeStayTime, openingTime)};
    scaler->SetIsServer(onServer);
    // Only the server reports segments, and it registers only once however often it is set up.
    if (onServer && !listening)
    {
        listening = true;
        endListener = scaler->onEndScale.Add(
            [this](int32_t index)
            {
                if (!isServer())
                    return;
                // Waypoint 0 is the flat, open one.
                if (index == 0)
                    Engine::Log::Info("SwitchDoorByScale: " + GetSceneObject()->GetName() + " opened");
                ClientRpc("RpcSyncStatus", Args(index));
            });
    }
    PY_root->GetTransform()->SetLocalScale(StartScale());
    // An open door already has the flat scale of waypoint 0, so it begins with 1, the full size. A
    // closed one begins with 0.
    scaler->Init(DoorState == SwitchDoor::CurrentDoorState::Open ? 1 : 0);
    return true;
}

void SwitchDoorByScale::InitGearServer()
{
    originPos = GetTransform()->Position();
    SetUp(true);
}

void SwitchDoorByScale::InitGearClient()
{
    if (PR_root && PY_root && PR_root != PY_root)
    {
        ScaleConstraint* constraint = PR_root->GetComponent<ScaleConstraint>();
        if (constraint == nullptr)
            constraint = PR_root->AddComponent<ScaleConstraint>();
        // Clearing first leaves exactly one source after a repeated initialisation. With weight 1
        // the presentation takes over the physics root's local scale in full, and this applies on
        // a host too, as the server check comes later.
        constraint->sources.clear();
        constraint->AddSource(*PY_root->GetTransform(), 1.0f);
        constraint->weight = 1.0f;
        constraint->constraintActive = true;
    }
    if (isServer())
        return;
    originPos = GetTransform()->Position();
    SetUp(false);
}

void SwitchDoorByScale::ResetGear()
{
    ScaleBehaviour* scaler = scaleBehaviour.Get();
    if (scaler == nullptr || !PY_root)
        return;
    PY_root->GetTransform()->SetLocalScale(StartScale());
    scaler->startDelay = startDelay;
    scaler->Init(0);
}

void SwitchDoorByScale::RpcSyncStatus(int32_t index)
{
    ScaleBehaviour* scaler = scaleBehaviour.Get();
    if (isServer() || scaler == nullptr)
        return;
    // Both waypoints are set in SetUp, so valid indices are 0 for flat and 1 for full size.
    if (index < 0 || index >= static_cast<int32_t>(scaler->wayPointList.size()))
        return;
    scaler->MoveToNextIf(index);
}

void SwitchDoorByScale::OnDestroyed()
{
    // The callback captures this object and must not outlive it.
    if (listening)
        if (ScaleBehaviour* scaler = scaleBehaviour.Get())
            scaler->onEndScale.Remove(endListener);
    listening = false;
    _CorvidGearBase::OnDestroyed();
}

void SwitchDoorByScale::Fields(Engine::FieldVisitor& f)
{
    f.Field("DoorState", DoorState);
    f.Field("startDelay", startDelay);
    f.Field("openingTime", openingTime);
    f.Field("closingTime", closingTime);
    f.Field("openStayTime", openStayTime);
    f.Field("closeStayTime", closeStayTime);
    f.Field("onlyGaming", onlyGaming);
    f.Field("onlyTrigger", onlyTrigger);
    _CorvidGearBase::Fields(f);
}

// ---------------- RotatingSwitchDoor ----------------

void RotatingSwitchDoor::SetUp()
{
    if (!rotateBehaviour && PY_root)
        rotateBehaviour = PY_root->GetComponent<RotateBehaviour>();
    RotateBehaviour* rotator = rotateBehaviour.Get();
    if (rotator == nullptr)
        return;
    rotator->isLoop = true;
    rotator->mode = RotateBehaviour::TriggerMode::Timer;
    // Every peer's rotator runs by itself.
    rotator->SetIsServer(true);
    // The loop has a single waypoint, a turn about the vertical axis: an angle of 90 becomes -90
    // when reversed.
    rotator->wayPointList = {Point({0.0f, reverse ? -angle : angle, 0.0f}, interval, duration, ease)};
    // The callback only writes the log on the server; no segment is sent to clients.
    if (isServer() && !listening)
    {
        listening = true;
        rotator->onEndRotate.Add(
            [this](int32_t)
            {
                if (isServer())
                    Engine::Log::Info("RotatingSwitchDoor: " + GetSceneObject()->GetName() + " turned");
            });
    }
    rotator->Init();
}

void RotatingSwitchDoor::InitGearServer()
{
    // Remembered before SetUp starts the rotator, because ResetGear turns the physics root back to
    // it. Without a physics root the door's own rotation is kept.
    originRotation = PY_root ? PY_root->GetTransform()->Rotation() : GetTransform()->Rotation();
    SetUp();
}

void RotatingSwitchDoor::InitGearClient()
{
    if (PR_root && PY_root && PR_root != PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
    if (isServer())
        return;
    originRotation = PY_root ? PY_root->GetTransform()->Rotation() : GetTransform()->Rotation();
    SetUp();
}

void RotatingSwitchDoor::ResetGear()
{
    // Normalised because a rotation needs a quaternion of length 1. The turn back comes before
    // Init, so the rotator restarts from the original heading.
    if (PY_root)
        PY_root->GetTransform()->SetRotation(originRotation.Normalized());
    if (RotateBehaviour* rotator = rotateBehaviour.Get())
        rotator->Init();
}

void RotatingSwitchDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("angle", angle);
    f.Field("reverse", reverse);
    f.Field("ease", ease);
    f.Field("interval", interval);
    f.Field("duration", duration);
    _CorvidGearBase::Fields(f);
}

} // namespace Wobbly
