/*
 * Runs the waves as a chain: IniBumpperGenerator draws all plots and starts StepRoutine,
 * StepRoutine calls Launch once per row, and WaveEnd either schedules the next StepRoutine or ends
 * the level. SelectWave has to run before each StepRoutine, because the routine and Launch read
 * the current wave only through curInterval, curDuration and bumpperEdgeNumList. Launch moves the
 * server's own bulls and sends the clients the matching warning. The memory in lastBump carries
 * over from step to step and from wave to wave.
 */
#include "gear/modes/bump/BumpperGenerator.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/bump/BumpLinks.h"
#include "gear/modes/bump/Bumpper.h"
#include "match/CorvidGameFlowManager.h"
#include "net/room/wire/Value.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

namespace
{
// Must agree with BumpGates::AppendCaseSteps: the two triDir kinds give one step whatever
// bumppingTime says, the normal kinds give bumppingTime steps. A type outside the enum yields
// none.
bool CaseYieldsSteps(const BumpperCase& bumpperCase)
{
    switch (bumpperCase.bumpperCaseType)
    {
    case BumpperCaseType::triDir:
    case BumpperCaseType::triDirInterval:
        return true;
    case BumpperCaseType::normal:
    case BumpperCaseType::normalInterval:
        return bumpperCase.bumppingTime > 0;
    }
    return false;
}
} // namespace

// The rest of the class relies on these checks without repeating them: a random index into a
// wave's list needs a non-empty list, and SelectWave indexes waveInterval and waveDuration
// directly. The checks run in order and stop at the first fault.
std::optional<std::string> BumpperGenerator::CheckLevelData() const
{
    if (bumppersInScene.size() != static_cast<size_t>(BumpGates::kGateCount))
        return "bumppersInScene holds " + std::to_string(bumppersInScene.size()) + " bulls, not 24";
    for (size_t gate = 0; gate < bumppersInScene.size(); ++gate)
    {
        const Bumpper* bull = bumppersInScene[gate].Get();
        if (bull == nullptr)
            return "bumppersInScene[" + std::to_string(gate) + "] is missing";
        // Looks only at earlier gates, so a repeat is reported at its second place: the same bull
        // at 6 and 7 gives "[7] repeats gate 6". A shared bull could be told to dash for two gates
        // in one step.
        for (size_t other = 0; other < gate; ++other)
            if (bumppersInScene[other].Get() == bull)
                return "bumppersInScene[" + std::to_string(gate) + "] repeats gate " + std::to_string(other);
    }
    if (bumpperWaveList.empty())
        return std::string("bumpperWaveList is empty");
    for (size_t wave = 0; wave < bumpperWaveList.size(); ++wave)
    {
        const std::string name = "bumpperWaveList[" + std::to_string(wave) + "]";
        const std::vector<BumpperPlot>& plots = bumpperWaveList[wave].list;
        if (plots.empty())
            return name + ".list is empty";
        // Every plot is checked, not just a drawn one, because the draw happens later and may pick
        // any of them.
        for (size_t plot = 0; plot < plots.size(); ++plot)
            if (std::none_of(plots[plot].bumpperCases.begin(), plots[plot].bumpperCases.end(),
                             CaseYieldsSteps))
                return name + ".list[" + std::to_string(plot) + "] yields no step";
    }
    // Longer lists pass; entries beyond the last wave are not read.
    if (waveInterval.size() < bumpperWaveList.size())
        return "waveInterval has " + std::to_string(waveInterval.size()) + " entries for " +
               std::to_string(bumpperWaveList.size()) + " waves";
    if (waveDuration.size() < bumpperWaveList.size())
        return "waveDuration has " + std::to_string(waveDuration.size()) + " entries for " +
               std::to_string(bumpperWaveList.size()) + " waves";
    return std::nullopt;
}

// Returns false without a log line off the server or while waves are running; only a data fault is
// logged. The running flag stays set through the pauses between waves, so a second call then is
// refused too.
bool BumpperGenerator::IniBumpperGenerator()
{
    if (!isServer() || _running)
        return false;
    if (const std::optional<std::string> fault = CheckLevelData())
    {
        Engine::Log::Error("BumpperGenerator " + GetSceneObject()->GetName() + ": " + *fault +
                           "; the waves do not start");
        return false;
    }
    bumpperPlots.clear();
    bumpperListArr.clear();
    // The loop variable is not const because GetEdgeBumpperNumList writes lastEdge back into the
    // drawn plot. Both result lists get one entry per wave, so a wave index fits all of them.
    for (BumpperList& wave : bumpperWaveList)
    {
        const int32_t drawn = Engine::Random::Range(0, static_cast<int>(wave.list.size()));
        bumpperPlots.push_back(drawn);
        bumpperListArr.push_back(BumpGates::GetEdgeBumpperNumList(wave.list[static_cast<size_t>(drawn)]));
    }
    curWave = 0;
    SelectWave(curWave);
    CreateAimPoints();
    _running = true;
    StartRoutine("StepRoutine", StepRoutine());
    return true;
}

// Takes an index that is valid for the checked level data; there is no range check here.
void BumpperGenerator::SelectWave(int32_t wave)
{
    const auto index = static_cast<size_t>(wave);
    curInterval = waveInterval[index];
    curDuration = waveDuration[index];
    bumpperEdgeNumList = bumpperListArr[index];
}

// A missing address or template leaves the list empty and the waves still run.
void BumpperGenerator::CreateAimPoints()
{
    availablePoints.clear();
    const std::shared_ptr<const Engine::ObjectTemplate> point =
        aiPoint.empty() ? nullptr : Engine::AssetStore::Main().LoadTemplate(aiPoint);
    if (!point)
        return;
    const Engine::Vector3 origin = GetTransform()->Position();
    for (int32_t i = 0; i < kAimPoints; ++i)
    {
        // Fills a 6 by 6 grid from the generator's position, each point in the middle of its cell.
        // Point 8 has column 2 and row 1, so x = 2 * 6.4 + 3.2 = 16.0 and z = 1 * 6.4 + 3.2 = 9.6.
        // The generator's rotation does not turn the offsets.
        const Engine::Vector3 at =
            origin + Engine::Vector3((i % 6) * kAimPointSpacing + kAimPointSpacing / 2, 0.0f,
                                     (i / 6) * kAimPointSpacing + kAimPointSpacing / 2);
        Engine::SceneObject* created = point->Instantiate(at, point->Root().rotation, GetTransform());
        if (created != nullptr)
            availablePoints.emplace_back(created);
    }
}

// Makes each aim point usable again with score 0 at the start of every launch. Points that are
// gone or carry no IBumpAimPoint are passed over.
void BumpperGenerator::ResetAimPoints()
{
    for (const Engine::Ref<Engine::SceneObject>& point : availablePoints)
        if (Engine::SceneObject* object = point.Get())
            if (IBumpAimPoint* aim = object->GetComponent<IBumpAimPoint>())
            {
                aim->SetCanUse(true);
                aim->SetScore(0);
            }
}

// Accepts any number, so an index from the network or the -1 of OppositeGate simply yields no
// bull.
Bumpper* BumpperGenerator::BullAt(int32_t gate) const
{
    if (gate < 0 || static_cast<size_t>(gate) >= bumppersInScene.size())
        return nullptr;
    return bumppersInScene[static_cast<size_t>(gate)].Get();
}

// One barred gate is enough to reject the whole set.
bool BumpperGenerator::InLastBump(const GateSet& set) const
{
    return std::any_of(set.View().begin(), set.View().end(),
                       [this](int32_t gate)
                       { return std::find(lastBump.begin(), lastBump.end(), gate) != lastBump.end(); });
}

void BumpperGenerator::Launch(int32_t code, int32_t count, float delay)
{
    ResetAimPoints();
    GateSet set = BumpGates::Draw(code, count);
    // Starts at 1 because one draw is already made, which gives at most kMaxDraws draws in total.
    for (int32_t draws = 1; draws < kMaxDraws && InLastBump(set); ++draws)
        set = BumpGates::Draw(code, count);
    // Without this way out, a step whose edge is fully barred could never launch again. The step
    // is given up, but StepRoutine still waits its interval, and the next step draws with an empty
    // memory.
    if (InLastBump(set))
    {
        lastBump.clear();
        return;
    }
    const auto gates = set.View();
    for (size_t j = 0; j < gates.size(); ++j)
    {
        const int32_t gate = gates[j];
        // With curInterval 4 and delay 0.5 the bulls start at 4.0, 4.5 and 5.0 s, and the clients
        // are told 3.0, 3.5 and 4.0.
        const float start = static_cast<float>(j) * delay + curInterval;
        FloorGear::ClientRpc(*this, "RpcGenerateEffect",
                             Value(ObjectArray{{Value(gate), Value(start - kWarningLead)}}));
        if (Bumpper* bull = BullAt(gate))
            bull->StartMoveDelayDuration(start, curDuration);
        lastBump.push_back(gate);
    }
    // Adds the opposites only after the whole set is stored. Gate 3 adds 9; when the loop reaches
    // 9, its opposite 3 is already there, so nothing is added twice.
    for (int32_t gate = 0; gate < BumpGates::kGateCount; ++gate)
    {
        const int32_t opposite = BumpGates::OppositeGate(gate);
        const bool has = std::find(lastBump.begin(), lastBump.end(), gate) != lastBump.end();
        if (has && std::find(lastBump.begin(), lastBump.end(), opposite) == lastBump.end())
            lastBump.push_back(opposite);
    }
}

Engine::Routine BumpperGenerator::StepRoutine()
{
    for (size_t step = 0; step < bumpperEdgeNumList.size(); ++step)
    {
        const BumpStep row = bumpperEdgeNumList[step];
        Launch(row.edge, row.count, BumpGates::BullDelay(row.edge, normalInterval, triInterval));
        // The wait follows the last row as well: two steps of 3 s bring WaveEnd at 6 s, not at 3
        // s.
        co_await Engine::WaitForSeconds(curInterval);
    }
    WaveEnd();
}

void BumpperGenerator::WaveEnd()
{
    CorvidGameFlowManager* rules = CorvidGameFlowManager::instance;
    if (curWave < WaveCount() - 1)
    {
        // Reported before the increment, so the flow receives the index of the wave that has just
        // finished.
        if (IBumpFlow* flow = IBumpFlow::Current())
            flow->OnWaveEnd(curWave);
        ++curWave;
        // Takes effect before the pause, so delayDuration() already answers for the coming wave
        // during it.
        SelectWave(curWave);
        Invoke("NextWave", intervalBetweenWave, [this] { StartRoutine("StepRoutine", StepRoutine()); });
        return;
    }
    // Cleared before the level ends, so anything that call triggers already sees Running() as
    // false.
    _running = false;
    if (rules != nullptr)
        rules->EndGameImmediate();
}

void BumpperGenerator::RpcGenerateEffect(int32_t index, float delay)
{
    Bumpper* bull = BullAt(index);
    // A refused call returns before anything is hidden. The finite check keeps NaN and infinity
    // out of the bull's timer.
    if (bull == nullptr || !std::isfinite(delay))
        return;
    bull->StartAlarmEffectDelay(delay);
    // A warning for gate 21 hides the bull of gate 15, where the dash is headed.
    if (Bumpper* opposite = BullAt(BumpGates::OppositeGate(index)))
        opposite->SetBullVisible(false);
}

// Lists only the level data; what the waves fill in at run time, such as curWave, lastBump and the
// drawn plots, is left out.
void BumpperGenerator::Fields(Engine::FieldVisitor& f)
{
    f.Field("aiPoint", aiPoint);
    f.Field("bumppersInScene", bumppersInScene);
    f.Field("waveInterval", waveInterval);
    f.Field("waveDuration", waveDuration);
    f.Field("intervalBetweenWave", intervalBetweenWave);
    f.Field("triInterval", triInterval);
    f.Field("normalInterval", normalInterval);
    f.Field("bumpperWaveList", bumpperWaveList);
}

} // namespace Wobbly
