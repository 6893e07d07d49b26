/*
 * Moves platforms along waypoint lists and carries the characters that stand on them. The
 * BorderBase setup copies the waypoints into a MoveBehaviour on PY_root and hooks its segment end;
 * on the server that hook leads to SyncBorderPos, whose overrides tell the clients by RPC to step
 * their own movers on. Setup has to come before StartMover, and the train holds that call back
 * until the game start event. Riders are either parented to the root or moved by the distance it
 * covered since their last stay, worked out from positions stored per walker id.
 */
#include "gear/hazards/MoveableBorder.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/hazards/HazardLog.h"
#include "gear/hazards/PlatformRiders.h"
#include "net/objects/facade/RpcArgument.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Engine::Vector3;

namespace
{
// Packs the index as an array with one element, matching the single parameter of the
// RpcSyncStatusClient methods.
Corvid::Network::Value IndexArgument(int32_t index)
{
    return Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(index)}});
}
} // namespace

void BorderWayPoint::Fields(Engine::FieldVisitor& f)
{
    f.Field("position", position);
    f.Field("ease", ease);
    f.Field("stayTime", stayTime);
    f.Field("moveDuration", moveDuration);
}

// ---------------------------------------------------------------------------------------------
// BorderBase

void BorderBase::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("wayPointList", wayPointList);
    f.Field("startDelay", startDelay);
    f.Field("isStaying", isStaying);
    f.Field("totalDistance", totalDistance);
    f.Field("movePercentage", movePercentage);
    f.Field("moveBehaviour", moveBehaviour);
}

bool BorderBase::IsWaiting(float min, float max)
{
    MoveBehaviour* mover = Mover();
    if (mover == nullptr)
        return false;
    const float progress = mover->MovePercentage();
    return min < progress && progress < max;
}

bool BorderBase::SetUpMover(bool addWhenMissing, bool loop, float delay)
{
    Engine::SceneObject* root = GetPY_root();
    if (root == nullptr)
        return false;
    MoveBehaviour* mover = root->GetComponent<MoveBehaviour>();
    if (mover == nullptr && addWhenMissing)
        mover = root->AddComponent<MoveBehaviour>();
    moveBehaviour = mover;
    if (mover == nullptr)
        return false;
    mover->isLoop = loop;
    mover->startDelay = delay;
    // Setup can run more than once on the same mover; without the clear, a list of 4 points would
    // grow to 8.
    mover->wayPointList.clear();
    mover->wayPointList.reserve(wayPointList.size());
    for (const WayPoint& point : wayPointList)
    {
        TransformStruct step;
        step.targetV3 = point.position;
        step.ease = point.ease;
        step.stayTime = point.stayTime;
        step.moveDuration = point.moveDuration;
        mover->wayPointList.push_back(step);
    }
    // The flag lets repeated setups share one handler; a second one would report each segment end
    // twice.
    if (!endSubscribed)
    {
        // Every peer hears its own segment ends (statues and trains keep their velocity from them); the
        // server (a host too, whose own call then starts its next segment) names each one.
        endSubscription = mover->onEndMove.Add(
            [this](int32_t index)
            {
                OnSegmentEnd(index);
                if (isServer())
                    SyncBorderPos(index);
            });
        endSubscribed = true;
    }
    return true;
}

// The server init methods call this both before and after SetUpMover. The first call records the
// origin even if no mover turns up, and the second marks the mover that SetUpMover has just found
// or added. StartMover comes later, so both calls read the position before this class sets the
// platform going.
void BorderBase::SetUpServer()
{
    if (Engine::SceneObject* root = GetPY_root())
        originPos = root->GetTransform()->Position();
    if (MoveBehaviour* mover = Mover())
        mover->SetIsServer(true);
}

void BorderBase::SetUpClient()
{
    if (MoveBehaviour* mover = Mover())
        mover->SetIsServer(false);
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
}

void BorderBase::StartMover()
{
    if (MoveBehaviour* mover = Mover())
    {
        mover->SetEnabled(true);
        mover->Init();
    }
}

// Does nothing here; a subclass overrides it to announce the finished segment to its clients.
void BorderBase::SyncBorderPos(int32_t) {}

void BorderBase::ResetGear()
{
    _CorvidGearBase::ResetGear();
    // A client whose copy of the origin has not arrived keeps the placed pose.
    if (PlatformRiders::IsFinite(originPos))
    {
        if (Engine::SceneObject* root = GetPY_root())
            root->GetTransform()->SetPosition(originPos);
    }
    // Init follows the position reset, so the path restarts with the platform back at its origin.
    if (MoveBehaviour* mover = Mover())
        mover->Init();
}

void BorderBase::OnDestroyed()
{
    // The handler captures this object, so it must leave the mover's event before the object goes.
    // If the mover is already gone there is nothing to remove, and just the flag is cleared.
    if (endSubscribed)
    {
        if (MoveBehaviour* mover = Mover())
            mover->onEndMove.Remove(endSubscription);
        endSubscribed = false;
    }
    _CorvidGearBase::OnDestroyed();
}

// ---------------------------------------------------------------------------------------------
// MoveableBorder

void MoveableBorder::Fields(Engine::FieldVisitor& f)
{
    BorderBase::Fields(f);
    f.Field("avoidStandOnTrigger", avoidStandOnTrigger);
    f.Field("physicTypeSelect", physicTypeSelect);
}

void MoveableBorder::initBehaviour()
{
    // The mover is added if the root has none, unlike in the other classes that call SetUpMover,
    // which give up in that case.
    if (!SetUpMover(true, true, startDelay))
        return;
    MoveBehaviour* mover = Mover();
    // Each case writes both flags, so a mover set up earlier cannot keep the other mode switched
    // on.
    switch (physicTypeSelect)
    {
    case PhysicType::HighSpeed:
        mover->useBetterPhysic = false;
        mover->useHighSpeedPhysics = true;
        break;
    case PhysicType::Better:
        mover->useBetterPhysic = true;
        mover->useHighSpeedPhysics = false;
        break;
    case PhysicType::Normal:
        mover->useBetterPhysic = false;
        mover->useHighSpeedPhysics = false;
        break;
    }
    mover->SetEnabled(true);
}

void MoveableBorder::InitGearServer()
{
    SetUpServer();
    initBehaviour();
    // Repeated because initBehaviour may have added the mover, which the first call could not
    // mark.
    SetUpServer();
    StartMover();
}

void MoveableBorder::InitGearClient()
{
    initBehaviour();
    SetUpClient();
    StartMover();
}

void MoveableBorder::SyncBorderPos(int32_t preIndex)
{
    ClientRpc("RpcSyncStatusClient", IndexArgument(preIndex));
}

void MoveableBorder::RpcSyncStatusClient(int32_t preIndex)
{
    MoveBehaviour* mover = Mover();
    // Movers marked by SetUpServer ignore the message; those marked by SetUpClient take the index
    // of the segment that ended.
    if (mover == nullptr || mover->isOnServer)
        return;
    mover->MoveToNextIf(preIndex);
}

void MoveableBorder::AddMovementToChar(PlayerInfo& record, float)
{
    AdvancedWalkerController* walker = record.awc.Get();
    Engine::SceneObject* root = GetPY_root();
    if (walker == nullptr || root == nullptr)
        return;
    const Vector3 now = root->GetTransform()->Position();
    walker->movePosition(walker->GetTransform()->Position() + (now - record.preGearPos));
    record.preGearPos = now;
}

void MoveableBorder::SelfStay(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    Engine::SceneObject* root = GetPY_root();
    if (walker == nullptr || root == nullptr)
        return;
    const int32_t key = walker->GetInstanceId();
    Engine::SceneObject& character = *walker->GetSceneObject();
    Engine::Transform* self = character.GetTransform();
    Engine::Transform* rootTransform = root->GetTransform();
    // Taken on the first stay, before the parenting below, because a change of parent can alter
    // the local scale; SelfExit puts this value back.
    if (characterScale.find(key) == characterScale.end())
        characterScale.emplace(key, self->LocalScale());
    if (PlatformRiders::MayParent(*walker, *rootTransform))
    {
        self->SetParent(rootTransform, true);
        HazardLog::ActedOnce(told, "MoveableBorder", *this, "carried", character);
    }

    const Vector3 now = rootTransform->Position();
    MoveBehaviour* mover = Mover();
    if (mover != nullptr && mover->isMoving)
    {
        if (avoidStandOnTrigger)
            walker->OutOfControl(Vector3::Zero(), Engine::ForceMode::VelocityChange);
        if (walker->isPlayerOutOfControl)
        {
            // A parent would carry the walker on top of the push, so it is released first. The
            // push is half the platform's step: a step of 0.04 adds 0.02, and one below 0.01 adds
            // nothing.
            if (self->GetParent() != nullptr)
                PlatformRiders::Release(character);
            const auto last = movePYPos.find(key);
            // Without a stored position the displacement is zero, so the first stay causes no
            // jump.
            const Vector3 displacement = last != movePYPos.end() ? now - last->second : Vector3::Zero();
            if (displacement.Magnitude() >= 0.01f)
                walker->addMovement(displacement * 0.5f);
        }
    }
    // Updated at rest too, so that when the platform starts, the first displacement is measured
    // from where it stood.
    movePYPos[key] = now;
    // The watchdog keeps the last stay's step; the physics step releases a rider silent for two.
    StayWatch& watch = avoidTriggerExitBug[key];
    watch.character = &characterObject;
    watch.lastStayStep = physicsStep;
}

// With the last stay at step 10, step 11 does nothing and step 12 calls SelfExit, which covers a
// rider for which no exit arrives.
void MoveableBorder::OnPhysicsStep()
{
    ++physicsStep;
    for (auto it = avoidTriggerExitBug.begin(); it != avoidTriggerExitBug.end();)
    {
        // Taken before SelfExit or the erase, because either may remove the current entry and
        // invalidate its iterator; iterators to other map entries stay valid.
        const auto next = std::next(it);
        Engine::SceneObject* character = it->second.character.Get();
        if (character == nullptr)
            avoidTriggerExitBug.erase(it);
        else if (physicsStep - it->second.lastStayStep >= 2)
            SelfExit(*character);
        it = next;
    }
}

void MoveableBorder::SelfExit(Engine::SceneObject& characterObject)
{
    _CorvidGearBase::SelfExit(characterObject);
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    Engine::SceneObject* root = GetPY_root();
    if (walker == nullptr || root == nullptr)
        return;
    const int32_t key = walker->GetInstanceId();
    // Ends the watch, so OnPhysicsStep does not release the same rider again.
    avoidTriggerExitBug.erase(key);
    Engine::SceneObject& character = *walker->GetSceneObject();
    Engine::Transform* self = character.GetTransform();
    // A character that has since been detached or parented elsewhere is not touched.
    if (self->GetParent() == root->GetTransform())
    {
        PlatformRiders::Release(character);
        if (const auto scale = characterScale.find(key); scale != characterScale.end())
        {
            // Local scale is relative to the parent, so it is restored after the release.
            self->SetLocalScale(scale->second);
            characterScale.erase(scale);
        }
    }
    MoveBehaviour* mover = Mover();
    const auto last = movePYPos.find(key);
    if (mover != nullptr && mover->isMoving)
    {
        const Vector3 displacement =
            last != movePYPos.end() ? root->GetTransform()->Position() - last->second : Vector3::Zero();
        if (avoidStandOnTrigger)
            walker->OutOfControl(Vector3::Zero(), Engine::ForceMode::VelocityChange);
        // Turns the last platform step into speed, so the rider leaves with the platform's motion:
        // 0.1 units over a step length of, say, 0.02 seconds adds 5 units per second.
        if (displacement.Magnitude() >= 0.01f)
            walker->SetVelocity(walker->GetVelocity() + displacement / PlatformRiders::StepLength());
    }
    // Forgetting the position makes the next visit start with zero displacement instead of the
    // whole way covered in between.
    if (last != movePYPos.end())
        movePYPos.erase(last);
}

void MoveableBorder::OtherEnter(Engine::SceneObject& object)
{
    Engine::SceneObject* root = GetPY_root();
    PlatformRiders::AddPeel(bananaPeels, object, root != nullptr ? root->GetTransform() : nullptr);
}

void MoveableBorder::OtherExit(Engine::SceneObject& object)
{
    PlatformRiders::RemovePeel(bananaPeels, object);
}

// ---------------------------------------------------------------------------------------------
// MoveableBorderForStatue

void MoveableBorderForStatue::Fields(Engine::FieldVisitor& f)
{
    BorderBase::Fields(f);
    f.Field("avoidStandOnTrigger", avoidStandOnTrigger);
    f.Field("isLoop", isLoop);
}

void MoveableBorderForStatue::InitGearServer()
{
    SetUpServer();
    // No mover means no start, but the origin is already recorded for ResetGear.
    if (!SetUpMover(false, isLoop, 0.0f))
        return;
    SetUpServer();
    StartMover();
}

void MoveableBorderForStatue::InitGearClient()
{
    if (!SetUpMover(false, isLoop, 0.0f))
        return;
    SetUpClient();
    StartMover();
}

// Gives the velocity of the segment that begins at preIndex, with the duration taken from its end
// point: 6 units in 3 seconds gives 2 per second. After the last point it wraps, so with 3 points
// index 2 leads to 0. An index out of range, or an empty list, leaves the old value; a duration of
// zero gives zero velocity instead of a division by zero.
void MoveableBorderForStatue::UpdateMoveVelocity(int32_t preIndex)
{
    const int32_t count = static_cast<int32_t>(wayPointList.size());
    if (preIndex < 0 || preIndex >= count)
        return;
    const int32_t next = preIndex + 1 < count ? preIndex + 1 : 0;
    const float duration = wayPointList[next].moveDuration;
    curMoveVelocity = duration > 0.0f
                          ? (wayPointList[next].position - wayPointList[preIndex].position) / duration
                          : Vector3::Zero();
}

void MoveableBorderForStatue::SyncBorderPos(int32_t preIndex)
{
    RpcSyncStatus(preIndex);
}

void MoveableBorderForStatue::RpcSyncStatus(int32_t preIndex)
{
    if (isServer())
        ClientRpc("RpcSyncStatusClient", IndexArgument(preIndex));
}

void MoveableBorderForStatue::RpcSyncStatusClient(int32_t preIndex)
{
    MoveBehaviour* mover = Mover();
    if (mover == nullptr || mover->isOnServer)
        return;
    mover->MoveToNextIf(preIndex);
}

// Riders are not parented here, so the platform's whole step is added as movement, where
// MoveableBorder::SelfStay adds half.
void MoveableBorderForStatue::StatueStay(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    Engine::SceneObject* root = GetPY_root();
    if (walker == nullptr || root == nullptr)
        return;
    const int32_t key = walker->GetInstanceId();
    const Vector3 now = root->GetTransform()->Position();
    if (movePYPos.find(key) == movePYPos.end())
        HazardLog::ActedOnce(told, LogType(), *this, "carried", *walker->GetSceneObject());
    MoveBehaviour* mover = Mover();
    if (mover != nullptr && mover->isMoving)
    {
        if (avoidStandOnTrigger)
            walker->OutOfControl(Vector3::Zero(), Engine::ForceMode::VelocityChange);
        const auto last = movePYPos.find(key);
        const Vector3 displacement = last != movePYPos.end() ? now - last->second : Vector3::Zero();
        if (displacement.Magnitude() >= 0.01f)
            walker->addMovement(displacement);
    }
    movePYPos[key] = now;
}

void MoveableBorderForStatue::StatueExit(Engine::SceneObject& characterObject)
{
    _CorvidGearBase::SelfExit(characterObject);
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    Engine::SceneObject* root = GetPY_root();
    if (walker == nullptr || root == nullptr)
        return;
    const int32_t key = walker->GetInstanceId();
    const Vector3 now = root->GetTransform()->Position();
    const auto last = movePYPos.find(key);
    MoveBehaviour* mover = Mover();
    if (mover != nullptr && mover->isMoving)
    {
        const Vector3 displacement = last != movePYPos.end() ? now - last->second : Vector3::Zero();
        if (avoidStandOnTrigger)
            walker->OutOfControl(Vector3::Zero(), Engine::ForceMode::VelocityChange);
        // Same conversion from last step to leaving speed as in MoveableBorder::SelfExit; here
        // there is no parent to release and no scale to restore.
        if (displacement.Magnitude() >= 0.01f)
            walker->SetVelocity(walker->GetVelocity() + displacement / PlatformRiders::StepLength());
        if (last != movePYPos.end())
            movePYPos.erase(last);
    }
    else if (last != movePYPos.end())
    {
        last->second = now;
    }
}

void MoveableBorderForStatue::SelfStay(Engine::SceneObject& characterObject)
{
    StatueStay(characterObject);
}

void MoveableBorderForStatue::SelfExit(Engine::SceneObject& characterObject)
{
    StatueExit(characterObject);
}

void MoveableBorderForStatue::OtherEnter(Engine::SceneObject& object)
{
    Engine::SceneObject* root = GetPY_root();
    PlatformRiders::AddPeel(bananaPeels, object, root != nullptr ? root->GetTransform() : nullptr);
}

void MoveableBorderForStatue::OtherExit(Engine::SceneObject& object)
{
    PlatformRiders::RemovePeel(bananaPeels, object);
}

void MoveableBorderForStatue::Destroy()
{
    Engine::Object::Destroy(GetSceneObject(), 12.0f);
}

void MoveableBorderForStatue::OnDestroyed()
{
    // From here on UpdateMoveVelocity sees a count of 0 and returns for any index.
    wayPointList.clear();
    BorderBase::OnDestroyed();
}

// ---------------------------------------------------------------------------------------------
// MoveableBorderPlain

void MoveableBorderPlain::InitGearServer()
{
    SetUpServer();
    if (!SetUpMover(false, true, startDelay))
        return;
    SetUpServer();
    StartMover();
}

void MoveableBorderPlain::InitGearClient()
{
    if (!SetUpMover(false, true, startDelay))
        return;
    SetUpClient();
    StartMover();
}

void MoveableBorderPlain::SyncBorderPos(int32_t preIndex)
{
    if (preIndex + 1 == static_cast<int32_t>(wayPointList.size()))
        HazardLog::Acted("MoveableBorderPlain", *this, "ran its path");
    // No index is sent, so each message moves a client's mover on by one; a client has to receive
    // one per finished segment to stay in step.
    ClientRpc("RpcSyncStatus");
}

void MoveableBorderPlain::RpcSyncStatus()
{
    MoveBehaviour* mover = Mover();
    if (mover == nullptr || mover->isOnServer)
        return;
    mover->MoveToNext();
}

// ---------------------------------------------------------------------------------------------
// _MoveableBorder

void _MoveableBorder::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("_moveBehaviour", _moveBehaviour);
    f.Field("totalDistance", totalDistance);
    f.Field("movePercentage", movePercentage);
}

void _MoveableBorder::InitGearClient()
{
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
}

bool _MoveableBorder::IsWaiting(float min, float max)
{
    MoveBehaviour* mover = _moveBehaviour.Get();
    if (mover == nullptr)
        return false;
    const float progress = mover->MovePercentage();
    return min < progress && progress < max;
}

// The character is parented on entry and follows the root through the hierarchy, so this class
// stores no positions for its riders.
void _MoveableBorder::SelfEnter(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    if (walker != nullptr && PY_root)
    {
        walker->GetTransform()->SetParent(PY_root->GetTransform(), true);
        HazardLog::ActedOnce(told, "_MoveableBorder", *this, "carried", *walker->GetSceneObject());
    }
}

void _MoveableBorder::SelfExit(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = GetCharacter(characterObject);
    // Another platform may have taken the character over meanwhile; releasing it then would detach
    // it from that one.
    if (walker != nullptr && PY_root && walker->GetTransform()->GetParent() == PY_root->GetTransform())
        PlatformRiders::Release(*walker->GetSceneObject());
}

// ---------------------------------------------------------------------------------------------
// TrainMove

void TrainMove::Fields(Engine::FieldVisitor& f)
{
    BorderBase::Fields(f);
    f.Field("avoidStandOnTrigger", avoidStandOnTrigger);
    f.Field("rotateBehaviour", rotateBehaviour);
}

// Prepares the train without calling StartMover; that, and switching the rotation on, is left to
// HandleGameStart.
void TrainMove::InitGearServer()
{
    if (RotateBehaviour* rotate = rotateBehaviour.Get())
        rotate->SetEnabled(false);
    SetUpServer();
    if (!SetUpMover(false, true, startDelay))
        return;
    SetUpServer();
    if (!subscribedServer)
    {
        // The event is shared and can outlive this train, so the handler holds a Ref next to the
        // raw pointer and tests it before using the object.
        gameStartSubscription = GameEventAdapter::OnServerGameStart.Add(
            [self = Engine::Ref<Engine::Component>(this), this]
            {
                if (self)
                    HandleGameStart();
            });
        subscribedServer = true;
    }
}

void TrainMove::InitGearClient()
{
    if (!SetUpMover(false, true, startDelay))
        return;
    if (MoveBehaviour* mover = Mover())
        mover->SetIsServer(false);
    if (RotateBehaviour* rotate = rotateBehaviour.Get())
        rotate->SetEnabled(false);
    if (!subscribedClient)
    {
        // A host listens to the server's event only: one start per game.
        if (!subscribedServer)
            gameStartSubscription = GameEventAdapter::OnClientGameStart.Add(
                [self = Engine::Ref<Engine::Component>(this), this]
                {
                    if (self)
                        HandleGameStart();
                });
        subscribedClient = true;
    }
    SetUpClient();
}

void TrainMove::HandleGameStart()
{
    HazardLog::Acted("TrainMove", *this, "departs");
    StartMover();
    if (RotateBehaviour* rotate = rotateBehaviour.Get())
        rotate->SetEnabled(true);
}

void TrainMove::OnDestroyed()
{
    // The server flag is tested first because on a host both flags are set, and the one stored
    // subscription belongs to the server's event.
    if (subscribedServer)
        GameEventAdapter::OnServerGameStart.Remove(gameStartSubscription);
    else if (subscribedClient)
        GameEventAdapter::OnClientGameStart.Remove(gameStartSubscription);
    subscribedServer = subscribedClient = false;
    MoveableBorderForStatue::OnDestroyed();
}

} // namespace Wobbly
