/*
 * Turns frame time into pearls. UpdateGearOrientation owns the clock: it waits out the start
 * delay, then either spaces pearls evenly or rations them by wave, and calls GeneratePearl
 * whenever one is due. GeneratePearl picks a random point in the sphere, asks the GearFactory for
 * the object and records it in spawned and pearlList.
 */
#include "gear/modes/party/PearlBucket.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "gear/core/GearFactory.h"

namespace Wobbly
{

void PearlBucket::InitGearServer()
{
    m_curState = State::State_Start;
}

void PearlBucket::UpdateGearOrientation(float deltaTime)
{
    if (m_curState == State::State_Start)
    {
        nowTime += deltaTime;
        if (startTime <= nowTime)
            m_curState = State::State_Work;
        return;
    }
    if (pearlState == PearlState::PearlState_linear)
    {
        timerOne += deltaTime;
        // At most one pearl comes from a call, and the overshoot is kept: with timeOne 1.0, a
        // timer at 1.02 spawns and goes on from 0.02, so the average rate does not drift with the
        // frame length.
        if (timerOne > timeOne)
        {
            GeneratePearl();
            timerOne -= timeOne;
        }
        return;
    }
    timerWave += deltaTime;
    if (timerWave < timeWave && countPerWaveNow < countPerWave)
    {
        timerOne += deltaTime;
        if (timerOne > timeOne)
        {
            GeneratePearl();
            ++countPerWaveNow;
            timerOne -= timeOne;
        }
    }
    // A new wave keeps its overshoot too, and timerOne runs on across the border. Clearing
    // pearlList only drops the references; the pearls stay in the scene.
    if (timerWave >= timeWave)
    {
        timerWave -= timeWave;
        countPerWaveNow = 0;
        pearlList.clear();
    }
}

void PearlBucket::GeneratePearl()
{
    GearFactory* factory = GearFactory::Instance();
    if (factory == nullptr || pearl.empty())
        return;
    const Engine::Vector3 middle = center ? center->Position() : GetTransform()->Position();
    Engine::SceneObject* pearlObject = factory->Generate(
        pearl, middle + Engine::Random::InsideUnitSphere() * radius, Engine::Quaternion::Identity());
    if (pearlObject == nullptr)
        return;
    ++spawned;
    pearlList.emplace_back(pearlObject);
    pearlObject->GetTransform()->SetLocalScale(pearlSize);
    if (Engine::Rigidbody* body = pearlObject->GetComponentInChildren<Engine::Rigidbody>(true))
        body->SetMass(pearlMass);
}

void PearlBucket::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("pearl", pearl);
    f.Field("pearlSize", pearlSize);
    f.Field("pearlMass", pearlMass);
    f.Field("startTime", startTime);
    f.Field("pearlState", pearlState);
    f.Field("center", center);
    f.Field("radius", radius);
    f.Field("timeOne", timeOne);
    f.Field("timeWave", timeWave);
    f.Field("countPerWave", countPerWave);
}

} // namespace Wobbly
