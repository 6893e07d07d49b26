#pragma once
// The bull waves of a bumper arena, run on the battle server. At the game start the bump flows call
// IniBumpperGenerator: one plot is drawn per wave and turned into steps (edge code, bull count); step
// by step the generator draws which gates launch, avoiding recently used gates and their opposites
// (`lastBump`), tells the phones to warn one second ahead ("RpcGenerateEffect", server to clients) and
// starts the bulls' dashes. Between waves it pauses and tells the level flow that a wave ended; after
// the last wave it ends the level at once. It also owns the arena's 36 bot aim points. The level data
// is checked when the generator starts: a fault is logged naming the field and no wave starts.
// Main thread only.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/modes/bump/BumpperPlot.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class FieldVisitor;
class ObjectTemplate;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class Bumpper;

class BumpperGenerator : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    static constexpr int32_t kAimPoints = 36;
    static constexpr float kAimPointSpacing = 6.4f;
    static constexpr int32_t kMaxDraws = 10;
    static constexpr float kWarningLead = 1.0f;

    // Server: checks the level data and starts the waves; false (logged) when the data is unusable.
    bool IniBumpperGenerator();
    // The first fault of the level data, or none.
    std::optional<std::string> CheckLevelData() const;
    // Clients: the warning of bull `index` after `delay` seconds; its opposite gate's bull hides.
    void RpcGenerateEffect(int32_t index, float delay);

    // One launch: a gate set drawn for the step code, `delay` seconds between its bulls.
    void Launch(int32_t code, int32_t count, float delay);

    std::pair<float, float> delayDuration() const { return {curInterval, curDuration}; }
    int32_t GetWaveCount() const { return curWave; }
    int32_t WaveCount() const { return static_cast<int32_t>(bumpperListArr.size()); }
    bool Running() const { return _running; }

    void Fields(Engine::FieldVisitor& f);

    // Address of the aim-point template.
    std::string aiPoint;
    std::vector<Engine::Ref<Bumpper>> bumppersInScene;
    int32_t curWave = 0;
    float curInterval = 4.0f;
    float curDuration = 4.0f;
    std::vector<Engine::Ref<Engine::SceneObject>> availablePoints;
    std::vector<float> waveInterval;
    std::vector<float> waveDuration;
    float intervalBetweenWave = 5.0f;
    std::vector<BumpStep> bumpperEdgeNumList;
    float triInterval = 0.5f;
    float normalInterval = 1.0f;
    std::vector<BumpperList> bumpperWaveList;
    // The drawn plot of each wave, as indices into that wave's list.
    std::vector<int32_t> bumpperPlots;
    std::vector<std::vector<BumpStep>> bumpperListArr;
    std::vector<int32_t> lastBump;

    CORVID_RPC_CLASS(BumpperGenerator, NetworkBehaviorAdapter, CORVID_RPC_SERVER_ONLY(RpcGenerateEffect))

private:
    void SelectWave(int32_t wave);
    void CreateAimPoints();
    void ResetAimPoints();
    bool InLastBump(const GateSet& set) const;
    Engine::Routine StepRoutine();
    void WaveEnd();
    Bumpper* BullAt(int32_t gate) const;

    bool _running = false;
};

} // namespace Wobbly
