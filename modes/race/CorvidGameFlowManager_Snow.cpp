/*
 * Runs the shared-score snowball level. The intro step starts a routine that scatters the balls
 * over several frames; pickups then arrive through AddScore, which counts them on the server and
 * sends each increment to the clients. Flow ends the level on the score or the clock, and
 * DoGameOver sends the common result once per playing character. The client side locks and
 * releases the local player's controls as the intro events arrive, and keeps its own copy of the
 * score from the increments.
 */
#include "modes/race/CorvidGameFlowManager_Snow.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "gear/core/GearFactory.h"
#include "match/MatchCalls.h"
#include "modes/race/PartyScoreLog.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

CorvidGameFlowManager_Snow::~CorvidGameFlowManager_Snow()
{
    // The handlers capture this, so they must be gone before the object is, even when Deinit was
    // not called.
    Unsubscribe();
}

void CorvidGameFlowManager_Snow::Init()
{
    CorvidGameFlowManager::Init();
    Score = 0;
    snowballsSpawned = 0;
    Subscribe();
}

void CorvidGameFlowManager_Snow::Deinit()
{
    Unsubscribe();
}

void CorvidGameFlowManager_Snow::Subscribe()
{
    // Clearing first means a second Init leaves one handler per event, not two.
    Unsubscribe();
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
}

void CorvidGameFlowManager_Snow::Unsubscribe()
{
    _clientEvents.Clear();
}

void CorvidGameFlowManager_Snow::OnClientCameraAnimation()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(false);
        local->EnableCameraControl(false);
        local->SetStartPosition();
    }
    if (Engine::SceneObject* panel = gameEndUI.Get())
        panel->SetActive(false);
}

void CorvidGameFlowManager_Snow::OnClientCount()
{
    if (PlayerBase* local = localPlayer())
        local->EnableCameraControl(true);
}

void CorvidGameFlowManager_Snow::OnClientGameStart()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(true);
        local->EnableCameraControl(true);
    }
}

// ---------------- server steps ----------------

void CorvidGameFlowManager_Snow::DoCameraAnimation()
{
    FormatNpcState(NpcState::Stop);
    CorvidGameFlowManager::DoCameraAnimation();
    if (isServer())
        StartRoutine(SpawnSnowballs());
}

// Makes 25 * 20 = 500 steps and pauses after each 50, which spreads the work over ten batches.
Engine::Routine CorvidGameFlowManager_Snow::SpawnSnowballs()
{
    // Row by row, each ball's two offsets drawn in turn, so the field is the same whatever the frame split.
    for (int32_t i = 0; i < kRows; ++i)
    {
        for (int32_t j = 0; j < kColumns; ++j)
        {
            // The random part spans 100 units and the row shifts it by one: row 0 falls between
            // -100 and 0, row 24 between -76 and 24.
            const float x = static_cast<float>(i) + Engine::Random::Range(-100.0f, 0.0f);
            // Columns shift by half a unit: column 0 falls between -200 and -100, column 19
            // between -190.5 and -90.5.
            const float z = 0.5f * static_cast<float>(j) + Engine::Random::Range(-200.0f, -100.0f);
            if (GearFactory* factory = GearFactory::Instance();
                factory != nullptr && !snowballTemplate.empty())
                factory->Generate(snowballTemplate, {x, kSnowballHeight, z}, Engine::Quaternion::Identity());
            // Counted even when no factory or template is there, so the pauses and the final 500
            // do not depend on balls being made.
            if (++snowballsSpawned % kSnowballsPerFrame == 0)
                co_await Engine::NextFrame{};
        }
    }
}

void CorvidGameFlowManager_Snow::DoGameStart()
{
    PlayerManager* roster = Roster();
    // Loops over a copy, so a change to the playing list during the calls cannot invalidate the
    // iteration.
    if (roster != nullptr)
        for (PlayerBase* character : std::vector<PlayerBase*>(roster->PlayingPlayerList()))
            if (character->controller != nullptr)
                character->controller->EnableInput();
    CorvidGameFlowManager::DoGameStart();
    FormatNpcState(NpcState::ContinuousRandomMove);
    // AddScore has no state check and may have counted during the intro; zeroing here keeps those
    // points out of the ten.
    Score = 0;
}

bool CorvidGameFlowManager_Snow::Flow()
{
    if (!isServer())
        return false;
    // A step can pass the mark, for example 9 + 2 = 11, so the test is not for equality.
    if (Score >= kWinningScore)
        return true;
    return CorvidGameFlowManager::Flow();
}

// ---------------- points ----------------

void CorvidGameFlowManager_Snow::AddPoint(int32_t points)
{
    // Only the deciding process counts; a phone's report goes nowhere.
    if (!isServer())
    {
        Engine::Log::Error("ClientRpc must be called in server or host");
        return;
    }
    // The call carries the increment, not the total, so a client's copy is right only if it
    // applies each call exactly once.
    Score += points;
    ClientRpc("RpcSyncPointClient", MatchCalls::Args(points));
}

void CorvidGameFlowManager_Snow::AddScore(int32_t points, PlayerBase& character)
{
    AddPoint(points);
    if (isServer())
        Engine::Log::Info("SnowLevel: " + LevelFlow::Scorer(character) + " collected a snowball, score " +
                          std::to_string(Score));
}

void CorvidGameFlowManager_Snow::AddGroupPoint(int32_t points)
{
    if (State() == GameState::Gaming)
        AddPoint(points);
}

void CorvidGameFlowManager_Snow::DoGameOver()
{
    if (isServer())
    {
        PlayerManager* roster = Roster();
        // The same limit as in Flow: 10 is above 9 and wins, 9 does not.
        const bool won = Score > kWinningScore - 1;
        if (roster != nullptr)
            for (PlayerBase* character : std::vector<PlayerBase*>(roster->PlayingPlayerList()))
            {
                const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
                // A character without a record or profile is still reported, with an empty
                // nickname and gender 0, so the number of calls matches the playing list.
                const std::shared_ptr<PlayerBasicInfo> profile = record ? record->BasicInfo() : nullptr;
                ClientRpc("RpcPlayerInfoClient",
                          MatchCalls::Args(won, profile ? profile->NickName.value_or("") : std::string(),
                                           profile ? static_cast<int32_t>(profile->Gender) : 0));
            }
    }
    CorvidGameFlowManager::DoGameOver();
    FormatNpcState(NpcState::Stop);
}

// ---------------- client handlers ----------------

void CorvidGameFlowManager_Snow::RpcSyncPointClient(int32_t points)
{
    // The server (or host) counted the point when it sent it.
    if (!isServer())
        Score += points;
    // Raised on the host as well, where the score was already counted, so that listeners there
    // hear the point too.
    onClientAddPoint.Invoke(points);
}

void CorvidGameFlowManager_Snow::RpcPlayerInfoClient(bool win, const std::string& nickname, int32_t gender)
{
    // Each call adds one entry. The server sends the same result in all calls of one game over, so
    // they all land in the same list.
    auto profile = std::make_shared<PlayerBasicInfo>();
    profile->NickName = nickname;
    profile->Gender = static_cast<uint32_t>(gender);
    (win ? winnersInfo : losersInfo).push_back(std::move(profile));
}

void CorvidGameFlowManager_Snow::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("snowballTemplate", snowballTemplate);
    f.Field("gameEndUI", gameEndUI);
}

} // namespace Wobbly
