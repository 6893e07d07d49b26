#pragma once
// The shared-gait race: at the start of play every racer takes the same walking configuration, so that
// the roles' different gaits do not decide the race.
#include "modes/race/CorvidGameFlowManager_Goal.h"

namespace Wobbly
{

class CorvidGameFlowManager_SameFrequency : public CorvidGameFlowManager_Goal
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_SameFrequency";
    // The character type of the shared walking configuration ("PlayerConfigData_dinosaur").
    static constexpr const char* kSharedGait = "dinosaur";

    void DoGameStart() override;

    void Fields(Engine::FieldVisitor& f) { CorvidGameFlowManager_Goal::Fields(f); }

    CORVID_RPC_CLASS(CorvidGameFlowManager_SameFrequency, CorvidGameFlowManager_Goal)
};

} // namespace Wobbly
