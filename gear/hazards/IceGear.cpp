/*
 * Spawns, steers and breaks ice, with the server deciding and clients following. IceMaker runs on
 * timers and draws from a list of unused spawn points. The blocks it makes push characters from
 * the body found at start-up, and a trajectory volume adds a force to a block's part in every
 * physics step from entry to exit. Breaking is triggered by touch and matched on object names,
 * usually the parent's, because the touching object is a part below the named one. Pearl break
 * effects reach clients through a pair of remote calls.
 */
#include "gear/hazards/IceGear.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/GearFactory.h"
#include "gear/hazards/HazardLog.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

namespace
{
Engine::Rigidbody* FirstBodyUnder(const Engine::SceneObject& object)
{
    return object.GetComponentInChildren<Engine::Rigidbody>(true);
}

bool NameHas(const Engine::SceneObject* object, const char* part)
{
    return object != nullptr && object->GetName().find(part) != std::string::npos;
}

Engine::SceneObject* ParentOf(const Engine::SceneObject& object)
{
    Engine::Transform* parent = object.GetTransform()->GetParent();
    return parent != nullptr ? parent->GetSceneObject() : nullptr;
}
} // namespace

// ---------------- IceMaker ----------------

void IceMaker::InitGearServer()
{
    m_curState = State::State_Start;
    Refill();
}

void IceMaker::Refill()
{
    // Works on a copy, so that spending points leaves the level's own list whole for the next
    // round.
    posList = generateIcePos;
}

void IceMaker::UpdateGearOrientation(float deltaTime)
{
    if (m_curState == State::State_Start)
    {
        nowTime += deltaTime;
        // The frame that ends the wait only switches the state; the spawn timers start with the
        // next call.
        if (nowTime >= startTime)
            m_curState = State::State_Work;
        return;
    }
    if (iceState == IceState::IceState_linear)
    {
        timerOne += deltaTime;
        // At most one block comes per call, and subtracting the interval keeps the remainder. With
        // timeOne 1 and timerOne at 2.5, one block spawns, 1.5 stays, and the next call spawns
        // another.
        if (timerOne > timeOne)
        {
            // Each point serves once; when all have served the maker starts over with every point.
            if (posList.empty())
                Refill();
            GenerateIce();
            timerOne -= timeOne;
        }
        return;
    }
    timerWave += deltaTime;
    // Once the wave has its full count, timerOne stands still until the next wave and keeps its
    // remainder. This branch and the wave end below exclude each other within one call, because
    // timerWave does not change between them.
    if (timerWave < timeWave && countPerWaveNow < countPerWave)
    {
        timerOne += deltaTime;
        if (timerOne > timeOne)
        {
            if (posList.empty())
                Refill();
            GenerateIce();
            ++countPerWaveNow;
            timerOne -= timeOne;
        }
    }
    if (timerWave >= timeWave)
    {
        timerWave -= timeWave;
        countPerWaveNow = 0;
        // An empty list makes the next spawn refill it, so a new wave can use every point, even
        // those the last wave spent.
        posList.clear();
    }
}

void IceMaker::GenerateIce()
{
    // Points of a level that went away are skipped.
    std::erase_if(posList, [](const Engine::Ref<Engine::Transform>& p) { return p.Get() == nullptr; });
    // The callers still subtract the interval and count the block when nothing can be made here,
    // so the rhythm goes on.
    if (posList.empty() || iceModel.empty())
        return;
    const int point = Engine::Random::Range(0, static_cast<int>(posList.size()));
    const int model = Engine::Random::Range(0, static_cast<int>(iceModel.size()));
    const Engine::Vector3 position = posList[static_cast<size_t>(point)]->Position();
    // The point is spent before the factory is asked, so it stays used even when no block comes
    // back.
    posList.erase(posList.begin() + point);
    Engine::SceneObject* block = GearFactory::Instance()->Generate(iceModel[static_cast<size_t>(model)],
                                                                   position, Engine::Quaternion::Identity());
    if (block == nullptr)
        return;
    iceObj = block;
    HazardLog::Acted("IceMaker", *this, "froze " + block->GetName());
    if (Engine::Rigidbody* body = FirstBodyUnder(*block))
        body->SetVelocity(-GetTransform()->Forward() * IceInitialVelocity);
}

void IceMaker::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("iceModel", iceModel);
    f.Field("startTime", startTime);
    f.Field("iceState", iceState);
    f.Field("generateIcePos", generateIcePos);
    f.Field("IceInitialVelocity", IceInitialVelocity);
    f.Field("timeOne", timeOne);
    f.Field("countPerWave", countPerWave);
    f.Field("timeWave", timeWave);
}

// ---------------- IceObject ----------------

void IceObject::InitGearServer()
{
    rig = FirstBodyUnder(*GetSceneObject());
    // A server that is no client starts unable to push: with timer at 0, the first AddForceToChar
    // call only runs the timer below zero, and the second may push.
    allowAddForce = false;
}

void IceObject::InitGearClient()
{
    allowAddForce = true;
    // A host keeps the body it found as the server.
    if (!isServer())
        rig = nullptr;
}

bool IceObject::IsReadyToTrigger(float)
{
    return true;
}

// Runs on the body's current velocity every frame, so the scales compound: 1 keeps the speed,
// while 0.5 halves it again each frame.
Engine::Vector3 IceObject::Steer(Engine::Vector3 v) const
{
    v = {v.x * X_axisSpeed, v.y * Y_axisSpeed, v.z * Z_axisSpeed};
    if (Engine::Vector3::Dot(v, Engine::Vector3::Up()) > 0.0f)
        v.y = -v.y;
    // A velocity that is not yet heading toward -z passes through the scales a second time as z is
    // negated. With Z_axisSpeed 2, a z of 3 becomes 6 and then -12, while a z of -3 just becomes
    // -6.
    if (v.z >= 0.0f)
        v = {v.x * X_axisSpeed, v.y * Y_axisSpeed, -(v.z * Z_axisSpeed)};
    return v;
}

void IceObject::UpdateGearOrientation(float)
{
    if (Engine::Rigidbody* body = rig.Get())
        body->SetVelocity(Steer(body->Velocity()));
}

void IceObject::AddForceToChar(PlayerInfo& record, float deltaTime)
{
    // Only where the block's body is known (server, host): pushes of players reach them through the
    // server's processing of command-driven players.
    Engine::Rigidbody* body = rig.Get();
    AdvancedWalkerController* walker = record.awc.Get();
    if (body == nullptr || walker == nullptr || record.character.Get() == nullptr)
        return;
    if (allowAddForce)
    {
        // Only the speed along world z sets the strength, so sideways or falling motion adds
        // nothing. The direction runs from the block to a point half a unit below the character's
        // position. At z speed 10 and Impactforce 3 the push has size 30.
        z = std::abs(body->Velocity().z);
        const Engine::Vector3 d = (record.character->GetTransform()->Position() -
                                   Engine::Vector3{0.0f, 0.5f, 0.0f} - GetTransform()->Position())
                                      .Normalized();
        const Engine::Vector3 force = d * z * Impactforce;
        switch (forceType)
        {
        case ForceType::addForceUseMass:
            walker->addForceUseMass(force);
            walker->OutOfControl(d, Engine::ForceMode::Force);
            break;
        case ForceType::addForceUseMassQuickly:
            walker->addForceUseMassQuickly(force);
            walker->OutOfControl(d, Engine::ForceMode::Impulse);
            break;
        case ForceType::addAccelerationIgnoreMass:
            // Only a push above the cap knocks the character out of control: 3000 is cut to 500
            // and knocks, while 30 is added as it is and leaves control alone.
            if (force.Magnitude() > kMaxAcceleration)
            {
                walker->addAccelerationIgnoreMass(force.Normalized() * kMaxAcceleration);
                walker->OutOfControl(d, Engine::ForceMode::VelocityChange);
            }
            else
            {
                walker->addAccelerationIgnoreMass(force);
            }
            break;
        case ForceType::addVelocityChangeIgnoreMass:
            walker->addVelocityChangeIgnoreMass(force);
            break;
        }
        HazardLog::Acted("IceObject", *this, "pushed", record.character.Get());
        timer = kRestTime;
    }
    // The timer belongs to the block, so a push on one character rests it for all of them. It runs
    // down by the time passed to this method, starting with the pushing call itself: at 0.1 s per
    // call it stands at 4.9 after the push.
    timer -= deltaTime;
    allowAddForce = timer <= 0.0f;
}

void IceObject::UpdateGearPresentation(float)
{
    // The visible root follows the physics root; when both are the same object there is nothing to
    // copy.
    if (PR_root.Get() == nullptr || PY_root.Get() == nullptr || PR_root.Get() == PY_root.Get())
        return;
    const Engine::Transform* physics = PY_root->GetTransform();
    PR_root->GetTransform()->SetPositionAndRotation(physics->Position(), physics->Rotation());
}

void IceObject::OtherEnter(Engine::SceneObject& object)
{
    if (isServer() && NameHas(&object, kResetTriggerName))
        GearFactory::Instance()->Destroy(GetSceneObject());
}

void IceObject::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("Impactforce", Impactforce);
    f.Field("X_axisSpeed", X_axisSpeed);
    f.Field("Y_axisSpeed", Y_axisSpeed);
    f.Field("Z_axisSpeed", Z_axisSpeed);
    f.Field("timer", timer);
    f.Field("forceType", forceType);
}

// ---------------- SimulatedTrajectory ----------------

bool SimulatedTrajectory::IsReadyToTrigger(float)
{
    return true;
}

void SimulatedTrajectory::OtherEnter(Engine::SceneObject& object)
{
    if (!isServer())
        return;
    // The volume is touched by a part of the block, so IceObject is looked for on the parent,
    // while the routine is keyed by the part.
    Engine::SceneObject* parent = ParentOf(object);
    if (parent == nullptr || parent->GetComponent<IceObject>() == nullptr)
        return;
    const int32_t key = object.GetInstanceId();
    // A part that enters again has its old routine replaced, since two running at once would add
    // the force twice per step. The log line is written only when no entry exists yet.
    if (auto it = running.find(key); it != running.end())
        StopRoutine(it->second);
    else
        HazardLog::Acted("SimulatedTrajectory", *this, "steers " + parent->GetName());
    running[key] = StartRoutine(SimulateUpdate(Engine::Ref<Engine::SceneObject>(&object)));
}

void SimulatedTrajectory::OtherExit(Engine::SceneObject& object)
{
    auto it = running.find(object.GetInstanceId());
    if (it == running.end())
        return;
    StopRoutine(it->second);
    running.erase(it);
}

void SimulatedTrajectory::OnDestroyed()
{
    running.clear();
    CorvidGearBase::OnDestroyed();
}

Engine::Vector3 SimulatedTrajectory::CurveDirection(Engine::Vector3 p) const
{
    const int count = bezier.GetPointCount();
    Engine::Vector3 s = Engine::Vector3::Zero();
    for (int k = 1; k < count; ++k)
    {
        const Engine::Vector3 a = bezier.GetPoint(k - 1);
        const Engine::Vector3 b = bezier.GetPoint(k);
        s = (b - a).Normalized();
        // Stops at the first segment whose start is level with or beyond the point. With samples
        // at z 0, 5 and 10, a point at z 3 is ahead of 0 but not of 5, so it gets the direction
        // from 5 to 10.
        if (Engine::Vector3::Dot((p - a).Normalized(), s) <= 0.0f)
            break;
    }
    return s;
}

void SimulatedTrajectory::PushOnce(Engine::SceneObject& object)
{
    Engine::Rigidbody* body = FirstBodyUnder(object);
    if (body == nullptr || body->Velocity().Magnitude() >= maxSlideVelocity ||
        bezier.controlPoints.size() < 2)
        return;
    // The curve is sampled on the first push that finds no samples, after the check that at least
    // two control points exist.
    if (bezier.GetPointCount() == 0)
        bezier.UpdateBezier();
    Engine::SceneObject* parent = ParentOf(object);
    // The block's position decides the place on the curve, while the force goes to the body found
    // under the touching part.
    const Engine::Vector3 p = (parent != nullptr ? parent : &object)->GetTransform()->Position();
    body->AddForce(CurveDirection(p) * kCurveForce, Engine::ForceMode::Force);
}

Engine::Routine SimulatedTrajectory::SimulateUpdate(Engine::Ref<Engine::SceneObject> object)
{
    while (object.Get() != nullptr)
    {
        co_await Engine::WaitForPhysicsStep();
        // The object may be destroyed during the wait, so the reference is read again before the
        // push.
        if (Engine::SceneObject* o = object.Get())
            PushOnce(*o);
    }
}

void SimulatedTrajectory::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("ForwardSpeed", ForwardSpeed);
    f.Field("DownAccelerator", DownAccelerator);
    f.Field("maxSlideVelocity", maxSlideVelocity);
    f.Field("useCurve", useCurve);
    f.Field("bezier", bezier);
    f.Field("controlPts", controlPts);
}

// ---------------- Ice ----------------

void Ice::UpdateGearPresentation(float)
{
    if (PR_root.Get() == nullptr || PY_root.Get() == nullptr || PR_root.Get() == PY_root.Get())
        return;
    PR_root->GetTransform()->SetPosition(PY_root->GetTransform()->Position());
}

void Ice::OtherEnter(Engine::SceneObject& object)
{
    if (!isServer() || broken || !NameHas(ParentOf(object), kObstacleName))
        return;
    // Set before anything is destroyed, so that a further touch stops at the check above.
    broken = true;
    HazardLog::Acted("Ice", *this, "broke under " + ParentOf(object)->GetName());
    // Read before the ice is destroyed, because the broken model is placed here afterwards.
    const Engine::Vector3 position = GetTransform()->Position();
    GearFactory* factory = GearFactory::Instance();
    // The count tells whether the factory took the call: 3 before and 2 after means it destroyed
    // the ice, 3 and 3 means it refused.
    const size_t made = factory->SubGearCount();
    factory->Destroy(GetSceneObject());
    // Ice placed with the level is no sub-gear of the factory, which then refuses it.
    if (factory->SubGearCount() == made)
        Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
    if (!brokenIce.empty())
        factory->Generate(brokenIce, position, Engine::Quaternion::Identity());
}

void Ice::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("brokenIce", brokenIce);
}

// ---------------- IceObstacle ----------------

void IceObstacle::OtherEnter(Engine::SceneObject& object)
{
    Engine::SceneObject* parent = ParentOf(object);
    if (!isServer() || !NameHas(parent, kPearlName))
        return;
    // Stored before the remote call, which carries no position: clients place the effect at
    // Objpos.
    Objpos = object.GetTransform()->Position();
    HazardLog::Acted("IceObstacle", *this, "broke " + parent->GetName());
    RpcGenerateEffect();
    GearFactory::Instance()->Destroy(parent);
    Invoke("RpcDestoryEffect", kEffectTime, [this] { RpcDestoryEffect(); });
}

void IceObstacle::RpcGenerateEffect()
{
    ClientRpc("RpcGenerateEffectClient");
}

void IceObstacle::RpcDestoryEffect()
{
    ClientRpc("RpcDestoryEffectClient");
}

void IceObstacle::RpcGenerateEffectClient()
{
    if (!isClient() || IceBrokenEffect.empty())
        return;
    const std::shared_ptr<const Engine::ObjectTemplate> effectTemplate =
        Engine::AssetStore::Main().LoadTemplate(IceBrokenEffect);
    if (!effectTemplate)
        return;
    effect = GearFactory::Instance()->GenerateEffect(effectTemplate.get(), Objpos,
                                                     Engine::Quaternion::Identity(), nullptr);
}

void IceObstacle::RpcDestoryEffectClient()
{
    if (!isClient())
        return;
    // The effect goes back to the factory that handed it out, if it still exists.
    if (Engine::SceneObject* held = effect.Get())
        GearFactory::Instance()->ReturnEffectInstance(held);
    effect = nullptr;
}

void IceObstacle::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("Objpos", Objpos);
    f.Field("IceBrokenEffect", IceBrokenEffect);
}

} // namespace Wobbly
