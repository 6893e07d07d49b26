#pragma once
// What the match asks of the pearl level's flow, which comes with the levels above: the banking of a
// character's pearls that the character's pearl-delivery command hands on. The current rule object
// (`CorvidGameFlowManager::instance`) when it implements this. Main thread only.
#include "match/CorvidGameFlowManager.h"

#include <cstdint>

namespace Wobbly
{

class IPearlFlow
{
public:
    virtual ~IPearlFlow() = default;
    virtual void AccountPlayerPearl(int32_t playerNr, int32_t groupIndex) = 0;

    static IPearlFlow* Current() { return dynamic_cast<IPearlFlow*>(CorvidGameFlowManager::instance); }
};

} // namespace Wobbly
