#pragma once
// The part every level-flow double of the gear and item tests shares: a rule object whose state the test
// sets, mixed with the flow interface the code under test asks for.
#include "match/CorvidGameFlowManager.h"

namespace Wobbly::Testing
{

template <class Interface> class FlowDouble : public CorvidGameFlowManager, public Interface
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void Play(GameState state) { SetState(state); }
    void EndGame() { EndGameImmediate(); }
};

} // namespace Wobbly::Testing
