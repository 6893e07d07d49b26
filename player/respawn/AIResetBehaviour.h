#pragma once
// The reset of a bot: no lock (a bot reset twice runs twice); the server moves the bot onto the save
// point `resetDelay` seconds after the start, and the clients hide it meanwhile.
#include "player/respawn/ResetBehaviourBase.h"

namespace Wobbly
{

class AIResetBehaviour : public ResetBehaviourBase
{
public:
    void DoReset() override;
    // No authority test; a bot without a save point looks for one first.
    void ResetPlayerPosition() override;

    void RpcDoReset();

    CORVID_RPC_CLASS(AIResetBehaviour, ResetBehaviourBase, CORVID_RPC_SERVER_ONLY(RpcDoReset))

private:
    Engine::Routine TeleportAfterDelay();
};

} // namespace Wobbly
