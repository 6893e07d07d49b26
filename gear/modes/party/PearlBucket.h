#pragma once
// A bucket in the sky of the pearl levels: on the server, `startTime` seconds after the gear starts it
// spawns pearls inside a sphere, one every `timeOne` seconds (linear), or at most `countPerWave` of them
// in each wave of `timeWave` seconds (interval). Only the gear base's fields are synchronised.
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class PearlBucket : public CorvidGearBase
{
public:
    enum class State : int32_t
    {
        State_Start = 0,
        State_Work = 1,
    };
    enum class PearlState : int32_t
    {
        PearlState_linear = 0,
        PearlState_interval = 1,
    };

    void InitGearServer() override;
    void UpdateGearOrientation(float deltaTime) override;
    void GeneratePearl();

    void Fields(Engine::FieldVisitor& f);

    std::string pearl;
    Engine::Vector3 pearlSize{1.0f, 1.0f, 1.0f};
    float pearlMass = 1.0f;
    float startTime = 0.0f;
    float nowTime = 0.0f;
    PearlState pearlState = PearlState::PearlState_linear;
    Engine::Ref<Engine::Transform> center;
    float radius = 1.0f;
    float timerOne = 0.0f;
    float timeOne = 1.0f;
    float timerWave = 0.0f;
    float timeWave = 1.0f;
    int32_t countPerWave = 1;
    int32_t countPerWaveNow = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> pearlList;
    State m_curState = State::State_Start;
    // Pearls spawned so far (tests and benchmarks).
    int32_t spawned = 0;

    CORVID_RPC_CLASS(PearlBucket, CorvidGearBase)
};

} // namespace Wobbly
