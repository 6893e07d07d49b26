#pragma once
// The reset of a human. The server picks the point and tells the clients; it holds the reset lock for
// max(`resetDelay`, 2) seconds, so a second fall in that window is ignored. In non-predicted play the
// phone that controls the character moves it `resetDelay` seconds after the start (a dedicated server
// moves its own copy too); with predicted commands the server moves it at once and the clients hide it
// from "RpcDoResetStart" to "RpcDoResetEnd".
#include "player/respawn/ResetBehaviourBase.h"

#include <cstdint>
#include <string>

namespace Wobbly
{

class PlayerResetBehaviour : public ResetBehaviourBase
{
public:
    static constexpr const char* kResumeRoutine = "ResumeReseting";
    static constexpr int32_t kVictoryStageSound = 22;

    void Fields(Engine::FieldVisitor& f);

    void DoReset() override;
    void OnSaveGroupEntered() override;
    void OnDeactivated() override;

    // Shows the revive effect at the transform's pose.
    void GenEffect(const Engine::Transform& transform);

    // Client handlers.
    void RpcDoReset(int32_t pointId);
    void RpcDoResetStart(int32_t pointId);
    void RpcDoResetEnd();

    std::string reviveEffect;
    std::string enterGroupEffect;

    CORVID_RPC_CLASS(PlayerResetBehaviour, ResetBehaviourBase, CORVID_RPC_SERVER_ONLY(RpcDoReset),
                     CORVID_RPC_SERVER_ONLY(RpcDoResetStart), CORVID_RPC_SERVER_ONLY(RpcDoResetEnd))

private:
    Engine::Routine ResumeReseting();
    Engine::Routine CommandResumeReseting(int32_t pointId);
    // The controlling phone's move onto the save point at the end of the reset delay.
    void ResetPlayer();
    // Puts the controlling phone's camera behind the save point and blocks the input.
    void PrepareLocalReset();
    void GiveInputBackWithoutCamera();
};

} // namespace Wobbly
