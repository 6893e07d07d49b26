#pragma once
// The networked character of every participant, human or bot. This is the part the roster, the profile
// and the authentication rely on: the roster record made at creation, the player number, the battle
// group and team, and the persistence across level scenes.
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <memory>

namespace Wobbly
{

class PlayerWrapper;

class PlayerBase : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    // The human character answers its participant's actor number, a bot its bot number.
    virtual int32_t GetPlayerNr() const { return -1; }

    // Makes the roster record, registers the profile's custom type (once per process) and keeps the
    // object across level scenes.
    void OnCreated() override;
    // On a server or host: tells the roster that this participant stopped.
    void OnDestroyed() override;

    const std::shared_ptr<PlayerWrapper>& PlayerWrap() const { return _playerWrap; }
    int32_t GetGroupId() const { return groupId; }

    // Server: the group or team of this character, also on the clients.
    void SetGroupId(int32_t id);
    void SetBattleTeamId(int32_t id);
    // Sent only by the server; the client's own group stays.
    void RpcSetGroupID(int32_t id);
    void RpcSetBattleTeamId(int32_t id);

    int32_t groupId = -1;

    CORVID_RPC_CLASS(PlayerBase, NetworkBehaviorAdapter, CORVID_RPC_SERVER_ONLY(RpcSetGroupID),
                     CORVID_RPC_SERVER_ONLY(RpcSetBattleTeamId))

private:
    std::shared_ptr<PlayerWrapper> _playerWrap;
};

} // namespace Wobbly
