#include "player/character/PlayerBase.h"

#include "engine/scene/SceneObject.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

namespace Wobbly
{
namespace
{
Corvid::Network::Value OneArgument(int32_t value)
{
    return Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(value)}});
}
} // namespace

void PlayerBase::OnCreated()
{
    _playerWrap = std::make_shared<PlayerWrapper>(this);
    PlayerBasicInfo::RegisterCustomType();
    Engine::Object::KeepAcrossLoads(GetSceneObject());
}

void PlayerBase::OnDestroyed()
{
    if (!isServer() || !_playerWrap || !_playerWrap->BasicInfo())
        return;
    if (PlayerManager* roster = PlayerManager::Instance())
        roster->OnScenePlayerStop(*this);
}

void PlayerBase::SetGroupId(int32_t id)
{
    groupId = id;
    if (_playerWrap)
        _playerWrap->SetBattleGroupId(id);
    ClientRpc("RpcSetGroupID", OneArgument(groupId));
}

void PlayerBase::SetBattleTeamId(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleTeamId(id);
    ClientRpc("RpcSetBattleTeamId", OneArgument(id));
}

void PlayerBase::RpcSetGroupID(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleGroupId(id);
}

void PlayerBase::RpcSetBattleTeamId(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleTeamId(id);
}

} // namespace Wobbly
