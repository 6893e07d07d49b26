#pragma once
// The cooperative snowball level: 500 snowballs are scattered over the field at the intro, every ball a
// character picks up adds one point to a single shared score, and the whole field wins together when
// the score reaches 10 before the clock runs out; otherwise everyone loses. The server (or host) keeps
// the deciding score: the snowball gear reports each pickup it sees there, the flow counts it and tells
// the phones, which add it to their copy and tell the snow widget. The flow lists nobody in the battle's
// winners or losers; each phone is told the result by "RpcPlayerInfoClient". Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/modes/party/PartyLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{

class CorvidGameFlowManager_Snow : public CorvidGameFlowManager, public ISnowFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Snow";
    // The score that wins the level.
    static constexpr int32_t kWinningScore = 10;
    static constexpr int32_t kRows = 25;
    static constexpr int32_t kColumns = 20;
    // Snowballs made per intro frame (the field fills over a few frames, not in one).
    static constexpr int32_t kSnowballsPerFrame = 50;
    static constexpr float kSnowballHeight = 9.0f;

    ~CorvidGameFlowManager_Snow() override;

    void Init() override;
    void Deinit() override;
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    void SettlementPlayers() override {}
    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    // Server: over at the winning score; else the clock. False elsewhere.
    bool Flow() override;

    // ---------------- points (server or host) ----------------
    void AddScore(int32_t points, PlayerBase& character) override;
    // The same, only while the level is Gaming.
    void AddGroupPoint(int32_t points);
    void ResetScores() { Score = 0; }

    // ---------------- client handlers ----------------
    void RpcSyncPointClient(int32_t points);
    // The gender travels as an int: the wire has no unsigned 32-bit encoding.
    void RpcPlayerInfoClient(bool win, const std::string& nickname, int32_t gender);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    std::string snowballTemplate;
    Engine::Ref<Engine::SceneObject> gameEndUI;
    int32_t Score = 0;
    GameEvent<int32_t> onClientAddPoint{"CorvidGameFlowManager_Snow.onClientAddPoint"};
    std::vector<std::shared_ptr<PlayerBasicInfo>> winnersInfo;
    std::vector<std::shared_ptr<PlayerBasicInfo>> losersInfo;
    // Snowballs made so far at the intro.
    int32_t snowballsSpawned = 0;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Snow, CorvidGameFlowManager, CORVID_RPC(RpcSyncPointClient),
                     CORVID_RPC(RpcPlayerInfoClient))

private:
    void AddPoint(int32_t points);
    void Subscribe();
    void Unsubscribe();
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    Engine::Routine SpawnSnowballs();

    // The client intro events, each handled once per level.
    EventSubscriptions _clientEvents;
};

} // namespace Wobbly
