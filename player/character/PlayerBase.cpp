#include "player/character/PlayerBase.h"

#include "engine/scene/SceneObject.h"
#include "player/character/CharacterRendering.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

std::string PlayerBase::BeHitterSet::ToText() const
{
    return {};
}

std::optional<PlayerBase::BeHitterSet> PlayerBase::BeHitterSet::FromText(std::string_view text)
{
    (void)text;
    return {};
}

PlayerBase::PlayerBase()
{
    _attackLayer.insert(kPlayerLayer);
    _attackLayer.insert(kBreakableObstacleLayer);
}

PlayerBase::~PlayerBase() = default;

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

void PlayerBase::BeJumpAttacked(PlayerBase& attacker, Engine::Vector3 knockBack)
{
    (void)attacker;
    (void)knockBack;
}

void PlayerBase::BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attacker;
    (void)attackerWalker;
}

void PlayerBase::BeCatchAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attacker;
    (void)attackerWalker;
}

void PlayerBase::SetRagdollMaster() {}

void PlayerBase::EnableSimulate(bool visible)
{
    (void)visible;
}

void PlayerBase::OnPlayerDead() {}

void PlayerBase::OnPlayerDrop() {}

void PlayerBase::OnPlayerBreakOccupy(PlayerBase& killer)
{
    (void)killer;
}

void PlayerBase::SetTeamFlag(int32_t index)
{
    (void)index;
}

void PlayerBase::HideFlags() {}

bool PlayerBase::IsBattleLocalPlayer()
{
    return false;
}

uint32_t PlayerBase::RoleId() const
{
    return 0;
}

void PlayerBase::Call(WalkerCall call, const WalkerCallArgs& args)
{
    (void)call;
    (void)args;
}

Engine::RagdollMaster* PlayerBase::RagdollMaster() const
{
    return nullptr;
}

GamePlayerInfoStruct PlayerBase::ClientPlayerInfo() const
{
    return {};
}

void PlayerBase::SetTeamColorType(TeamColor color)
{
    (void)color;
}

int32_t PlayerBase::AttackMask()
{
    return 0;
}

void PlayerBase::SetPlayerAttackTriggerList(std::vector<Engine::Ref<Engine::SceneObject>> list)
{
    (void)list;
}

void PlayerBase::SetPlayerCatchTriggerList(std::vector<Engine::Ref<Engine::SceneObject>> list)
{
    (void)list;
}

Corvid::Network::CorvidNetworkView* PlayerBase::View() const
{
    return nullptr;
}

int32_t PlayerBase::ViewId() const
{
    return 0;
}

PlayerBase* PlayerBase::FindByViewId(int32_t viewId)
{
    (void)viewId;
    return nullptr;
}

int PlayerBase::AddOnNewPlayerEnter(OnNewPlayerEnter handler)
{
    (void)handler;
    return 0;
}

void PlayerBase::RemoveOnNewPlayerEnter(int id)
{
    (void)id;
}

void PlayerBase::SetStartPosition() {}

void PlayerBase::SetStartPosition(float delay)
{
    (void)delay;
}

void PlayerBase::InnerResetStartPosition() {}

void PlayerBase::SetPosition(Engine::Vector3 position, Engine::Quaternion rotation)
{
    (void)position;
    (void)rotation;
}

void PlayerBase::ResetCamera() {}

void PlayerBase::EnableControl(bool enable)
{
    (void)enable;
}

void PlayerBase::EnableCameraControl(bool enable)
{
    (void)enable;
}

void PlayerBase::CreateAvatar() {}

void PlayerBase::TargetRpcSetPlayerInfo(Corvid::Network::Player* target,
                                        const std::shared_ptr<PlayerBasicInfo>& info)
{
    (void)target;
    (void)info;
}

void PlayerBase::RpcSetPlayerInfoClient(const Corvid::Network::CustomObject& info)
{
    (void)info;
}

void PlayerBase::TargetRpcSetPlayerInfoTarget(const Corvid::Network::CustomObject& info)
{
    (void)info;
}

void PlayerBase::TargetRpcSetPosition(Engine::Vector3 position, Engine::Quaternion rotation)
{
    (void)position;
    (void)rotation;
}

void PlayerBase::OnPlayerEnteredRoom(Corvid::Network::Player* player)
{
    (void)player;
}

void PlayerBase::StartPlayerAttackDetect() {}

void PlayerBase::InteruptAttack() {}

void PlayerBase::GetElectricBuff() {}

void PlayerBase::LocalSpecialAttackDetect() {}

void PlayerBase::PushObject(const std::vector<Engine::Rigidbody*>& bodies)
{
    (void)bodies;
}

void PlayerBase::RpcFlyPlayerBySeesaw(int32_t seesawViewId, float rotateSpeed)
{
    (void)seesawViewId;
    (void)rotateSpeed;
}

bool PlayerBase::AttackWindowOpen() const
{
    return false;
}

void PlayerBase::AttackedByCatch_All(int32_t victimViewId)
{
    (void)victimViewId;
}

void PlayerBase::AttackedBySpecial_All(int32_t victimViewId)
{
    (void)victimViewId;
}

void PlayerBase::BeAttackedByJump_All(int32_t attackerViewId)
{
    (void)attackerViewId;
}

void PlayerBase::RpcFlyPlayerBySeesawClient(int32_t seesawViewId, float rotateSpeed)
{
    (void)seesawViewId;
    (void)rotateSpeed;
}

void PlayerBase::RpconLoseBalance() {}

void PlayerBase::RpconRegainBalance() {}

void PlayerBase::RpconUpperBodyLoseBalance() {}

void PlayerBase::RpcSetAnimatorSpeed(float value)
{
    (void)value;
}

void PlayerBase::RpcSetRagdollMasterEnable(bool enable)
{
    (void)enable;
}

void PlayerBase::RpcFrozen(bool enable)
{
    (void)enable;
}

void PlayerBase::RpcSetAttackSpeed(float value)
{
    (void)value;
}

void PlayerBase::RpcOnAttack(Engine::Vector3 value)
{
    (void)value;
}

void PlayerBase::RpcOnUserInput(bool hasInput)
{
    (void)hasInput;
}

void PlayerBase::RpcSetForceRun(bool forceRun)
{
    (void)forceRun;
}

void PlayerBase::RpcOnFirstJump() {}

void PlayerBase::RpcOnDoubleJump() {}

void PlayerBase::RpcOnLand(Engine::Vector3 value)
{
    (void)value;
}

void PlayerBase::RpcOnAttackEnd(Engine::Vector3 value)
{
    (void)value;
}

void PlayerBase::RpcOnAttackPush() {}

void PlayerBase::RpcOnThrow() {}

void PlayerBase::RpcSetInRagdollMode(bool mode)
{
    (void)mode;
}

void PlayerBase::RpcOnBlowState() {}

void PlayerBase::RpcSetTurnDegree(float degree)
{
    (void)degree;
}

void PlayerBase::RpconLoseBalanceClient() {}

void PlayerBase::RpconRegainBalanceClient() {}

void PlayerBase::RpconUpperBodyLoseBalanceClient() {}

void PlayerBase::RpcSetAnimatorSpeedClient(float value)
{
    (void)value;
}

void PlayerBase::RpcSetRagdollMasterEnableClient(bool enable)
{
    (void)enable;
}

void PlayerBase::RpcFrozenClient(bool enable)
{
    (void)enable;
}

void PlayerBase::RpcSetAttackSpeedClient(float value)
{
    (void)value;
}

void PlayerBase::RpcOnAttackClient(Engine::Vector3 value)
{
    (void)value;
}

void PlayerBase::RpcOnUserInputClient(bool hasInput)
{
    (void)hasInput;
}

void PlayerBase::RpcSetForceRunClient(bool forceRun)
{
    (void)forceRun;
}

void PlayerBase::RpcOnFirstJumpClient() {}

void PlayerBase::RpcOnDoubleJumpClient() {}

void PlayerBase::RpcOnLandClient(Engine::Vector3 value)
{
    (void)value;
}

void PlayerBase::RpcOnAttackEndClient(Engine::Vector3 value)
{
    (void)value;
}

void PlayerBase::RpcOnAttackPushClient() {}

void PlayerBase::RpcOnThrowClient() {}

void PlayerBase::RpcSetInRagdollModeClient(bool mode)
{
    (void)mode;
}

void PlayerBase::RpcOnBlowStateClient() {}

void PlayerBase::RpcSetTurnDegreeClient(float degree)
{
    (void)degree;
}

void PlayerBase::SetTeamColorOnClient(std::string_view colorName)
{
    (void)colorName;
}

int32_t PlayerBase::GetSkinLayerByTeam()
{
    return 0;
}

void PlayerBase::GenerateMainArrow() {}

void PlayerBase::GenerateGroupArrow(std::string_view arrowName)
{
    (void)arrowName;
}

void PlayerBase::RpcGenerateGroupArrow(const std::string& arrowName, int32_t teamColor)
{
    (void)arrowName;
    (void)teamColor;
}

void PlayerBase::CacheMaterials() {}

void PlayerBase::AddMaterialCache(const std::string& name,
                                  const std::vector<std::shared_ptr<CharacterMaterial>>& materials)
{
    (void)name;
    (void)materials;
}

void PlayerBase::ResetMaterials() {}

void PlayerBase::SetMat(const std::string& materialName)
{
    (void)materialName;
}

void PlayerBase::RpcSetMatClient(const std::string& materialName)
{
    (void)materialName;
}

void PlayerBase::RpcAddPointLightToGhost(const Corvid::Network::CustomObject& color, float intensity,
                                         float range)
{
    (void)color;
    (void)intensity;
    (void)range;
}

void PlayerBase::SetGroupId(int32_t id)
{
    groupId = id;
    if (_playerWrap)
        _playerWrap->SetBattleGroupId(id);
    ClientRpc("RpcSetGroupID",
              Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(groupId)}}));
}

void PlayerBase::SetBattleTeamId(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleTeamId(id);
    ClientRpc("RpcSetBattleTeamId",
              Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(id)}}));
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

void PlayerBase::RPCSetGroupId(int32_t teamId, int32_t groupId)
{
    (void)teamId;
    (void)groupId;
}

void PlayerBase::RPCSetGroupConferenceId(const std::string& conferenceId)
{
    (void)conferenceId;
}

void PlayerBase::ShowNamePanel() {}

void PlayerBase::HideNamePanel() {}

void PlayerBase::FillNamePanel(const std::string& name)
{
    (void)name;
}

void PlayerBase::SetTeamNumber() {}

void PlayerBase::ShowTeamFlag(bool visible)
{
    (void)visible;
}

void PlayerBase::SetLobbyTeamNumber(int32_t number)
{
    (void)number;
}

void PlayerBase::SetVisible(bool visible)
{
    (void)visible;
}

void PlayerBase::RpcEnableSimulateClient(bool visible)
{
    (void)visible;
}

void PlayerBase::NotifySelfPlayerFinished(bool isElimination)
{
    (void)isElimination;
}

void PlayerBase::RpcSelfPlayerFinished(bool isElimination)
{
    (void)isElimination;
}

void PlayerBase::HitByInkBottle(float darkTime, float cleanTime)
{
    (void)darkTime;
    (void)cleanTime;
}

void PlayerBase::CmdHitByInkBottleCmd(float darkTime, float cleanTime)
{
    (void)darkTime;
    (void)cleanTime;
}

void PlayerBase::RpcHitByInkBottleClient(float darkTime, float cleanTime)
{
    (void)darkTime;
    (void)cleanTime;
}

void PlayerBase::RecoverInkBuff() {}

void PlayerBase::ResetSkin() {}

void PlayerBase::PlayerGetMedal(const std::string& imageName, const std::string& medalDescription,
                                const std::string& baseMapAnimation)
{
    (void)imageName;
    (void)medalDescription;
    (void)baseMapAnimation;
}

void PlayerBase::RpcPlayerGetMedal(int32_t viewId, const std::string& imageName,
                                   const std::string& medalDescription, const std::string& baseMapAnimation)
{
    (void)viewId;
    (void)imageName;
    (void)medalDescription;
    (void)baseMapAnimation;
}

void PlayerBase::CharacterSetScale(float scale)
{
    (void)scale;
}

void PlayerBase::RpcCharacterSetScale(float scale)
{
    (void)scale;
}

void PlayerBase::RpcSetPlayerConfigStatus(int32_t status)
{
    (void)status;
}

void PlayerBase::TargetRpcSetAttackType(int32_t attackType)
{
    (void)attackType;
}

void PlayerBase::setAttackType(int32_t attackType)
{
    (void)attackType;
}

void PlayerBase::PlayerStuck() {}

void PlayerBase::CmdPlayerStuck() {}

void PlayerBase::OpenUnLtdShield(Corvid::Network::CorvidNetworkView* view)
{
    (void)view;
}

void PlayerBase::CloseUnLtdShield() {}

bool PlayerBase::HasUnLtdShield() const
{
    return false;
}

void PlayerBase::CmdAccountPlayerPearl(int32_t playerNr, int32_t groupIndex)
{
    (void)playerNr;
    (void)groupIndex;
}

int32_t PlayerBase::GetSaveGroupIndex() const
{
    return 0;
}

void PlayerBase::ClientDeactiveObject(Engine::Scene* scene, int32_t loadMode)
{
    (void)scene;
    (void)loadMode;
}

} // namespace Wobbly
