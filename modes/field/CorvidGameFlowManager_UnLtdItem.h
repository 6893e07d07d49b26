#pragma once
// The grid-bomb item battle. Every character holds the unlimited bomb for the whole level and places
// bombs from a small stock that refills one bomb every `BombCD` seconds; prop boxes raise the bomb power,
// the stock's maximum or the speed, or give a shield; a character without a shield in a blast cell is
// out and drops the props it collected. The level ends once so many are out that at most `WinnerNum`
// remain, or when the clock runs out; everyone still playing then wins, furthest along z first.
//
// The battle server keeps every record and decides everything; the phones keep only the power (a bomb
// reads its owner's power anywhere) and their count of speed-ups, and only act on the server's remote
// calls of the flow's view. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "items/ItemBattleLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "net/room/wire/CorvidVector.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine
{
class Collider;
}

namespace Wobbly
{

class PlayerBase;

class CorvidGameFlowManager_UnLtdItem : public CorvidGameFlowManager, public IItemBattleFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_UnLtdItem";
    enum class PropsType : int32_t
    {
        Power = 0,
        Num = 1,
        Speed = 2,
        Shield = 3,
    };
    static constexpr uint32_t kKillsMedal = 31;
    static constexpr uint32_t kBrokenWallsMedal = 32;
    static constexpr uint32_t kFirstBloodMedal = 33;
    static constexpr float kResetPositionDelay = 2.0f;
    static constexpr float kGiveItemDelay = 0.5f;
    static constexpr float kObserveDelay = 3.0f;
    static constexpr float kCloseTriggerDelay = 0.5f;
    static constexpr const char* kGhostTemplate = "Ghost";
    static constexpr const char* kShieldTemplate = "AddShield";

    ~CorvidGameFlowManager_UnLtdItem() override;

    // ---------------- virtual steps ----------------
    void Init() override;
    void Deinit() override;
    // Server: a participant still playing who leaves is a loser; the out count stays.
    void PlayerLeftRoom(Corvid::Network::Player* player) override;
    // Scene 31 only: each participant's kill grade.
    void DoAppraises(GameScene scene) override;
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    // Everyone still playing wins, the largest z first.
    void SettlementPlayers() override;
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    bool Flow() override;

    // ---------------- IItemBattleFlow (server) ----------------
    int32_t GetLocalPlayerPower(PlayerBase& character) const override;
    int32_t BombsInHand(PlayerBase& character) const override;
    void UpdateItemNum(PlayerBase& character, int32_t num) override;
    void AddBrokenWall(PlayerBase& character) override;
    void AddPlayerItemMaxNum(PlayerBase& character, int32_t num) override;
    void ChangePower(PlayerBase& character, bool isAdd) override;
    void ChangeSpeed(PlayerBase& character) override;
    void OpenShield(PlayerBase& character) override;
    void RemoveUnLtdShield(Corvid::Network::CorvidNetworkView& shield) override;
    void AddPlayerKillNum(PlayerBase& character) override;
    void UpdatePlayerHealth(PlayerBase& character) override;

    // Lookups that answer 1 for a character without an entry.
    int32_t GetPlayerItemCurNum(PlayerBase& character) const;
    int32_t GetPlayerItemMaxNum(PlayerBase& character) const;
    // The props the character collected, in the order collected.
    std::vector<PropsType> PlayerProps(PlayerBase& character) const;
    int32_t BrokenWalls(PlayerBase& character) const;
    int32_t Kills(PlayerBase& character) const;
    bool RefillRunning(PlayerBase& character) const;
    // How many more may go out before the level ends.
    int32_t Quota() const;

    // ---------------- server steps ----------------
    // A character's records at the start of play: power, no props, an empty stock of maximum 1 given one
    // bomb, and the bomb item half a second later.
    void StartPlayer(PlayerBase& character);
    void RuningBombCd(PlayerBase& character);
    void BombCdEnd(PlayerBase& character);
    void KillPlayer(PlayerBase& character);
    void PropsFall(PlayerBase& character);
    // The medals of the level end: kills (31) and the most broken walls (32).
    void BadgeOnGameOver();

    // ---------------- client handlers (sent by the server) ----------------
    void RPCResetPlayerPosition(int32_t viewId);
    void RpcUpdateItemNum(int32_t viewId, int32_t change, int32_t stock, int32_t maximum);
    void RpcStartGameUICD(int32_t viewId);
    void RpcOnPlayerKilledClient(int32_t viewId);
    void RpcCloseUI(int32_t viewId);
    // Throws a dropped prop: the prop of that view gets a body and a push along the direction.
    void PropSet(int32_t viewId, Corvid::Network::CorvidVector3 direction);
    void RpcOpenPropTips(int32_t viewId, int32_t propsType);
    void RpcChangePower(int32_t viewId, bool isAdd);
    void RpcChangeSpeed(int32_t viewId);
    void RpcResetSpeed();
    void OpenUnLtdShield(int32_t viewId, int32_t shieldViewId);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- editor values ----------------
    int32_t InitPower = 1;
    int32_t BombMaxPower = 3;
    int32_t MaxItemNum = 3;
    int32_t BombCD = 3;
    float SpeedShoeEffect = 1.5f;
    Engine::Ref<Engine::SceneObject> StartBorder;
    std::string PropsTipsRef;
    std::vector<std::string> _bombPowerSprite;
    float _itemDurationTime = 3.0f;

    // ---------------- level state ----------------
    int32_t LoserCount = 0;
    bool firstBlood = false;
    bool _clientGameCompleted = false;
    // Clients: speed-ups applied per character view.
    std::map<int32_t, int32_t> playerSpeedUpDic;
    // The shields alive on the level (server).
    std::set<int32_t> playerShieldList;

    // Client events for the level's objective widget: the local character's bomb count changed (by the
    // change the server sent); the local character is out.
    GameEvent<PlayerBase*, int32_t> onClientSetPlayerItem{"onClientSetPlayerItem"};
    GameEvent<> OnClientCloseUI{"OnClientCloseUI"};

    CORVID_RPC_CLASS(CorvidGameFlowManager_UnLtdItem, CorvidGameFlowManager,
                     CORVID_RPC_SERVER_ONLY(RPCResetPlayerPosition), CORVID_RPC_SERVER_ONLY(RpcUpdateItemNum),
                     CORVID_RPC_SERVER_ONLY(RpcStartGameUICD), CORVID_RPC(RpcOnPlayerKilledClient),
                     CORVID_RPC_SERVER_ONLY(RpcCloseUI), CORVID_RPC_SERVER_ONLY(PropSet),
                     CORVID_RPC_SERVER_ONLY(RpcOpenPropTips), CORVID_RPC_SERVER_ONLY(RpcChangePower),
                     CORVID_RPC_SERVER_ONLY(RpcChangeSpeed), CORVID_RPC_SERVER_ONLY(RpcResetSpeed),
                     CORVID_RPC_SERVER_ONLY(OpenUnLtdShield))

private:
    // The server's records of one character, kept in start-of-play order.
    struct Record
    {
        Engine::Ref<PlayerBase> character;
        int32_t power = 1;
        int32_t stock = 0;
        int32_t maximum = 1;
        int32_t brokenWalls = 0;
        int32_t kills = 0;
        std::vector<PropsType> props;
        bool refilling = false;
        Engine::Tween refill;
    };
    Record* Find(const PlayerBase& character);
    const Record* Find(const PlayerBase& character) const;
    static bool IsHuman(const PlayerBase& character);
    static bool Has(const std::vector<PropsType>& props, PropsType type);
    void SendTip(PlayerBase& character, PropsType type);
    // The speed-up of one character on this peer: applied (and counted) or every counted one revoked.
    void ApplySpeedUp(PlayerBase& character);
    void RevokeSpeedUps();
    void StopRefills();
    void Subscribe();
    void Unsubscribe();
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    void OnClientGameOver();
    Engine::Routine ResetPosition();
    Engine::Routine GiveBomb(Engine::Ref<PlayerBase> character);
    Engine::Routine Observe();
    Engine::Routine CloseTrigger(Engine::Ref<Engine::Collider> collider);

    // The client intro events, each handled once per level.
    EventSubscriptions _clientEvents;
    std::vector<Record> _records;
    // Clients: power per character view.
    std::unordered_map<int32_t, int32_t> _clientPower;
    std::unordered_set<uint64_t> _leavers;
};

} // namespace Wobbly
