/*
 * Runs a last-ones-standing level from per-participant arena flags. The server's game start fills
 * `_playerRemain`; each fall or leave clears a flag, and FinishTest rebuilds `_remainList` from
 * the flags and decides the level once few enough are left. SettleRemaining then writes the
 * results to the mode controller, and `_isGameOver` stops any later settling. Client handlers only
 * drive the local player's controls and raise UI events.
 */
#include "modes/race/CorvidGameFlowManager_Bump.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "gear/modes/bump/BumpperGenerator.h"
#include "match/GameModeController.h"
#include "match/MatchCalls.h"
#include "match/logs/Aclogger.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/race/BumpServices.h"
#include "net/room/model/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{
namespace
{
using LevelFlow::Playing;
using LevelFlow::ProfileOf;
using Profile = CorvidGameFlowManager_Bump::Profile;

} // namespace

// The subscribed handlers capture `this`, so none may outlive the flow.
CorvidGameFlowManager_Bump::~CorvidGameFlowManager_Bump()
{
    Unsubscribe();
}

// ---------------- level start and end of the scene ----------------

void CorvidGameFlowManager_Bump::Init()
{
    // The resets return the flow to its state before play: with `_playerRemain` absent, falls are
    // ignored and InArena answers true for everyone.
    CorvidGameFlowManager::Init();
    _playerRemain.reset();
    _isGameOver = false;
    _remainPlayerCount = 0;
    _remainList.clear();
    Subscribe();
}

void CorvidGameFlowManager_Bump::Deinit()
{
    Unsubscribe();
}

void CorvidGameFlowManager_Bump::Subscribe()
{
    // Cleared first, so that a second Init does not leave two sets of handlers.
    Unsubscribe();
    _levelEvents.Once(GameEventAdapter::OnServerGameStart, [this] { OnServerGameStart(); });
    _levelEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _levelEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _levelEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
}

void CorvidGameFlowManager_Bump::Unsubscribe()
{
    _levelEvents.Clear();
}

// ---------------- client intro handlers (each once per level) ----------------

void CorvidGameFlowManager_Bump::OnClientCameraAnimation()
{
    // Null where there is no local player, in which case there is nothing to freeze.
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(false);
        local->EnableCameraControl(false);
        local->SetStartPosition();
    }
}

void CorvidGameFlowManager_Bump::OnClientCount()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableCameraControl(true);
        local->ResetCamera();
    }
}

void CorvidGameFlowManager_Bump::OnClientGameStart()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(true);
        // Given again here, so the camera does not depend on the count event having been handled.
        local->EnableCameraControl(true);
    }
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
}

// ---------------- server steps ----------------

void CorvidGameFlowManager_Bump::DoCameraAnimation()
{
    FormatNpcState(NpcState::Stop);
    RandomPlayerStartPosition();
    StartRoutine(ResetPosition());
    CorvidGameFlowManager::DoCameraAnimation();
}

Engine::Routine CorvidGameFlowManager_Bump::ResetPosition()
{
    // The roster is read after the wait, so the reset covers whoever is playing then. DoGameStart
    // gives back the input taken here, so play has to begin after this delay has run out.
    co_await Engine::WaitForSeconds(kResetPositionDelay);
    for (PlayerBase* character : Playing(Roster()))
    {
        if (character->controller != nullptr)
            character->controller->DisableInput();
        character->SetStartPosition();
    }
}

void CorvidGameFlowManager_Bump::DoGameStart()
{
    // One list serves both the bump-count reset and the return of input, so both reach the same
    // characters.
    const std::vector<PlayerBase*> playing = Playing(Roster());
    BumpArena::Start(BG.Get(), playing);
    for (PlayerBase* character : playing)
        if (character->controller != nullptr)
            character->controller->EnableInput();
    if (Engine::SceneObject* border = startBorder.Get())
        border->SetActive(false);
    CorvidGameFlowManager::DoGameStart();
    FormatNpcState(NpcState::FindPath);
}

void CorvidGameFlowManager_Bump::OnServerGameStart()
{
    std::vector<Remain> remain;
    for (PlayerBase* character : Playing(Roster()))
        if (Profile profile = ProfileOf(*character); profile && Find(profile->UID) == nullptr)
            remain.push_back({std::move(profile), true});
    // Setting the optional opens the arena: until then PlayerEnterSavePoint and
    // PlayerLeftRoomServer change no flags.
    _playerRemain = std::move(remain);
}

// ---------------- the arena (server) ----------------

CorvidGameFlowManager_Bump::Remain* CorvidGameFlowManager_Bump::Find(uint64_t uid)
{
    // The result points into the vector, so a later push_back may invalidate it.
    if (!_playerRemain)
        return nullptr;
    for (Remain& entry : *_playerRemain)
        if (entry.profile->UID == uid)
            return &entry;
    return nullptr;
}

bool CorvidGameFlowManager_Bump::InArena(uint64_t uid) const
{
    // Before the start of play nobody can have fallen yet.
    if (!_playerRemain)
        return true;
    for (const Remain& entry : *_playerRemain)
        if (entry.profile->UID == uid)
            return entry.inArena;
    // Joined after the start and not fallen yet.
    return true;
}

// Walks the roster rather than `_playerRemain`, so late joiners without an entry are included and
// characters without a profile are left out.
std::vector<PlayerBase*> CorvidGameFlowManager_Bump::ArenaCharacters() const
{
    std::vector<PlayerBase*> arena;
    for (PlayerBase* character : Playing(Roster()))
        if (const Profile profile = ProfileOf(*character); profile && InArena(profile->UID))
            arena.push_back(character);
    return arena;
}

void CorvidGameFlowManager_Bump::PlayerEnterSavePoint(PlayerBase& character)
{
    GameModeController* mode = ModeController();
    const Profile profile = ProfileOf(character);
    // Falls count only between the start of play and the decision; a fall after that must not add
    // a loser to results already settled.
    if (!isServer() || State() != GameState::Gaming || _isGameOver || !_playerRemain || !profile ||
        mode == nullptr)
        return;
    Remain* entry = Find(profile->UID);
    if (entry == nullptr)
    {
        // A late joiner has no entry before falling. It is entered as in the arena so that the
        // next test lists it as a loser like the others.
        _playerRemain->push_back({profile, true});
        entry = &_playerRemain->back();
    }
    // The flag makes a repeated report harmless to the results: a character already out keeps its
    // quit time and is not listed as a loser twice.
    if (entry->inArena)
    {
        profile->QuitTime = Engine::Time::UnixTimeMs();
        mode->LosersInfo.push_back(profile);
    }
    // Must come before FinishTest, which counts the flags; otherwise the fallen character would
    // still count as remaining.
    entry->inArena = false;
    FinishTest();
    const auto remaining = static_cast<int32_t>(_remainList.size());
    // Phones are told only when the number changes. If 4 were left, a fall makes it 3 and both
    // calls go out; a second report for the same character finds 3 again and sends nothing.
    if (remaining != _remainPlayerCount)
    {
        _remainPlayerCount = remaining;
        ClientRpc("RpcUpdatePlayerCount");
        if (character.View() != nullptr)
            ClientRpc("PlayerFinish", MatchCalls::Args(character.ViewId()));
    }
}

// Keeps entry order, which matters because SettleRemaining takes the front as the single winner.
// The list is empty before the start of play.
void CorvidGameFlowManager_Bump::RebuildRemainList()
{
    _remainList.clear();
    if (_playerRemain)
        for (const Remain& entry : *_playerRemain)
            if (entry.inArena)
                _remainList.push_back(entry.profile);
}

void CorvidGameFlowManager_Bump::FinishTest()
{
    RebuildRemainList();
    // With a WinnerNum of 2, three left play on, and the fall or leave that makes it two decides
    // the level. An empty list also decides it, for any WinnerNum of 0 or more.
    if (!_isGameOver && WinnerNum() >= static_cast<int32_t>(_remainList.size()))
    {
        SettleRemaining();
        _isGameOver = true;
    }
}

void CorvidGameFlowManager_Bump::SettleRemaining()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    const int64_t now = Engine::Time::UnixTimeMs();
    // Everyone still in gets the same quit time, the moment of settling, while the fallen keep the
    // time of their own fall.
    for (const Profile& profile : _remainList)
        profile->QuitTime = now;
    if (mode->GameMode == GameMode::Elimination)
    {
        mode->WinnersInfo.insert(mode->WinnersInfo.end(), _remainList.begin(), _remainList.end());
        return;
    }
    if (_remainList.empty())
        return;
    // With C, D and E left and losers A, B already listed, C wins and the losers become D, E, A,
    // B.
    mode->WinnersInfo.push_back(_remainList.front());
    // The others were not pushed off: they rank above everyone who fell.
    mode->LosersInfo.insert(mode->LosersInfo.begin(), _remainList.begin() + 1, _remainList.end());
}

// Settles directly instead of through FinishTest, since more than WinnerNum characters may still
// be standing and that test would then decide nothing.
void CorvidGameFlowManager_Bump::SettlementPlayers()
{
    if (!isServer() || _isGameOver || !_playerRemain)
        return;
    RebuildRemainList();
    SettleRemaining();
    _isGameOver = true;
}

void CorvidGameFlowManager_Bump::PlayerLeftRoomServer(Corvid::Network::Player* player)
{
    PlayerManager* roster = Roster();
    PlayerBase* character =
        player != nullptr && roster != nullptr ? roster->GetPlayingPlayer(player->ActorNumber()) : nullptr;
    const Profile profile = character != nullptr ? ProfileOf(*character) : nullptr;
    if (isServer() && _playerRemain && profile)
    {
        Remain* entry = Find(profile->UID);
        if (entry == nullptr)
        {
            // A leaver without an entry is still recorded as out, because InArena answers true for
            // an unknown UID.
            _playerRemain->push_back({profile, false});
            entry = &_playerRemain->back();
        }
        entry->inArena = false;
        // The last contenders' departure decides as a fall would; the phones hear of the leave elsewhere.
        if (State() == GameState::Gaming && !_isGameOver)
        {
            // The leaver is not added to LosersInfo, but the smaller arena can still decide the
            // level for the others.
            FinishTest();
            _remainPlayerCount = static_cast<int32_t>(_remainList.size());
        }
    }
    CorvidGameFlowManager::PlayerLeftRoomServer(player);
}

void CorvidGameFlowManager_Bump::OnWaveEnd(int32_t wave)
{
    if (!isServer())
        return;
    // Characters that have already fallen are left out of the wave medal.
    BumpArena::AwardWaveMedal(wave, ArenaCharacters());
}

// ---------------- level end ----------------

void CorvidGameFlowManager_Bump::DoGameOver()
{
    if (Aclogger* log = Aclogger::instance)
        log->AcLogGrabLevelFinish();
    // Goes by the arena flags and not by the winners list: outside an elimination battle, someone
    // settled as a loser while still standing gets the survivor medal too.
    BumpArena::AwardEndMedals(ArenaCharacters());
    CorvidGameFlowManager::DoGameOver();
}

// ---------------- client handlers ----------------

void CorvidGameFlowManager_Bump::RpcUpdatePlayerCount()
{
    GameEventAdapter::OnUpdateHumanNum.Invoke(-1);
}

void CorvidGameFlowManager_Bump::PlayerFinish(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    // The call reaches every phone, but only the one whose own character fell raises the event; an
    // unknown view id is ignored.
    if (character != nullptr && character->isLocalPlayer())
        GameEventAdapter::OnClientPlayerFinish.Invoke(false, false);
}

void CorvidGameFlowManager_Bump::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("BG", BG);
    f.Field("startBorder", startBorder);
}

} // namespace Wobbly
