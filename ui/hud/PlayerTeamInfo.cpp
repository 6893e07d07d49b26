/*
 * Fills a small list of team mates on the HUD and keeps their name colour, flag, disconnect icon
 * and microphone mark current. PlayerTeamInfo gathers player profiles in a cache without
 * duplicates, picks out the local player's team and hands the profiles to its ItemTeamList entries
 * in UID order. Game events then reach the entries through EveryEntry, matched by UID where they
 * concern one player. The entries run their own timed marks through the RoutineManager and stop
 * them when destroyed. Callbacks hold handles instead of raw pointers, since the panel or an entry
 * may be gone when they fire.
 */
#include "ui/hud/PlayerTeamInfo.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/routine/RoutineManager.h"
#include "framework/tables/ConfigManager.h"
#include "framework/voice/GameVoiceManager.h"
#include "match/GameFlowController.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"
#include "ui/hud/HudText.h"
#include "ui/toolkit/Tweener.h"

#include <algorithm>
#include <charconv>

using namespace Wobbly;

namespace Wobbly
{
// Picks the level table by game mode and looks up the current scene id in it. Relax and
// Elimination share one table. The result is null without a controller or in a mode not listed
// here, so callers must check it.
const Template::ILevelMode* CurrentLevelMode()
{
    const GameFlowController* controller = GameFlowController::Instance();
    if (controller == nullptr)
        return nullptr;
    const GameModeController& mode = controller->ModeController();
    switch (mode.GameMode)
    {
    case GameMode::Relax:
    case GameMode::Elimination:
        return ConfigManager::GetRelaxLevel(mode.SceneId);
    case GameMode::GroupCompetition:
        return ConfigManager::GetCompetitionLevel(mode.SceneId);
    default:
        return nullptr;
    }
}
} // namespace Wobbly

namespace
{
// A handle, not a pointer: an engine reset frees the panel without its destruction hook.
Engine::Ref<PlayerTeamInfo>& ThePanel()
{
    static Engine::Ref<PlayerTeamInfo> panel;
    return panel;
}

PlayerBase* LocalCharacter()
{
    GameFlowController* controller = GameFlowController::Instance();
    return controller != nullptr ? controller->LocalPlayer() : nullptr;
}

// Falls back to 0 when there is no local character or it has no wrapper yet.
uint64_t LocalUid()
{
    const PlayerBase* local = LocalCharacter();
    return local != nullptr && local->PlayerWrap() ? local->PlayerWrap()->UID() : 0;
}
} // namespace

// ---------------- ItemTeamList ----------------

void ItemTeamList::Fields(Engine::FieldVisitor& f)
{
    f.Field("_playerName", _playerName);
    f.Field("_icon", _icon);
    f.Field("_flagImage", _flagImage);
    f.Field("_iconMic", _iconMic);
    f.Field("_bgMine", _bgMine);
}

void ItemTeamList::OnCreated()
{
    _tweener = GetComponent<FrameWork::Tween::Tweener>();
}

void ItemTeamList::OnBegin()
{
    // `_ismine` is SetPlayer's (which shows the entry and so runs before this): clearing it here would
    // lose the local player's highlight colour at the next restore.
    _isUpdatePlayerState = false;
    if (Engine::SceneObject* icon = _icon.Get())
        icon->SetActive(false);
    if (Engine::SceneObject* mic = _iconMic.Get())
        mic->SetActive(false);
    // A profile may have been set before this runs, so its state is applied now instead of waiting
    // for the next state event. The flag cleared above lets CheckPlayerState restore the normal
    // look.
    if (Player)
        CheckPlayerState(Player->State);
}

// The delayed calls were started through the RoutineManager and not on this entry, so they are
// stopped explicitly here.
void ItemTeamList::OnDestroyed()
{
    StopDelayed(_restore);
    StopDelayed(_micHide);
}

void ItemTeamList::StopDelayed(Engine::RoutineHandle& handle)
{
    handle.Stop();
    handle = Engine::RoutineHandle();
}

bool ItemTeamList::IsLocalPlayer(const PlayerBasicInfo& profile)
{
    // LocalUid also returns 0 when there is no local character; the null check keeps a profile
    // with UID 0 from matching in that case.
    return LocalCharacter() != nullptr && LocalUid() == profile.UID;
}

std::string ItemTeamList::Truncation(std::string_view text, int32_t width)
{
    return HudText::Truncation(text, width);
}

// Binds the entry to a profile and makes it active. A null profile is accepted: it gives an empty
// name and no highlight.
void ItemTeamList::SetPlayer(std::shared_ptr<PlayerBasicInfo> profile)
{
    GetSceneObject()->SetActive(true);
    Player = std::move(profile);
    // Worked out before the background and name colour below, because both depend on it.
    _ismine = Player && IsLocalPlayer(*Player);
    if (Engine::Text* name = _playerName.Get())
        name->SetText(Truncation(Player ? Player->NickName.value_or(std::string()) : std::string(), kNameWidth));
    if (Engine::SceneObject* bg = _bgMine.Get())
        bg->SetActive(_ismine);
    SetplayerNameColor();
}

void ItemTeamList::SetNameColor(Engine::Color color)
{
    if (Engine::Text* name = _playerName.Get())
        name->SetColor(color);
}

void ItemTeamList::SetFlag(const char* address)
{
    _flagAddress = address;
    if (Engine::Image* flag = _flagImage.Get())
        FrameWork::AssetAddressExt::LoadSpriteAsync(flag, address, false);
}

void ItemTeamList::SetplayerNameColor()
{
    // Starting from black leaves a defined colour in the variable even if the parse writes
    // nothing.
    Engine::Color mine = Engine::Color::Black();
    Engine::TextMarkup::ParseColor(kMineColor, mine);
    SetNameColor(_ismine ? mine : Engine::Color::Black());
}

// Disconnect gives a grey name, the out flag and the icon; Finished gives the same without the
// icon. Other states bring back the normal colour and flag, unless a timed out mark is still
// running.
void ItemTeamList::CheckPlayerState(PlayerState state)
{
    if (Engine::SceneObject* icon = _icon.Get())
        icon->SetActive(state == PlayerState::Disconnect);
    if (state == PlayerState::Disconnect || state == PlayerState::Finished)
    {
        SetNameColor(Engine::Color::Grey());
        SetFlag(kFlagOut);
        return;
    }
    // UpdatePlayerState has greyed this entry for a while. A state event arriving meanwhile, such
    // as Playing, must not end that early; the delayed restore will do it.
    if (_isUpdatePlayerState)
        return;
    SetplayerNameColor();
    SetFlag(kFlagIn);
}

// Shows the player as out for kOutTime, then restores the normal colour and flag. The guard flag
// is raised for that period so that CheckPlayerState leaves the grey look alone.
void ItemTeamList::UpdatePlayerState()
{
    SetNameColor(Engine::Color::Grey());
    SetFlag(kFlagOut);
    _isUpdatePlayerState = true;
    // A second hit during the wait restarts the full time. If the first restore stayed scheduled,
    // it would end the new mark too soon.
    StopDelayed(_restore);
    FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance();
    if (runner == nullptr)
        return;
    Engine::Ref<ItemTeamList> self(this);
    _restore = runner->DelayCall(kOutTime,
                                 [self]
                                 {
                                     ItemTeamList* entry = self.Get();
                                     // The entry may have been destroyed during the delay, so the
                                     // handle is resolved only now.
                                     if (entry == nullptr)
                                         return;
                                     entry->SetplayerNameColor();
                                     entry->SetFlag(kFlagIn);
                                     entry->_restore = Engine::RoutineHandle();
                                     entry->_isUpdatePlayerState = false;
                                 });
}

// Shows the microphone and hides it after kMicTime. Repeated calls push the hiding back: a call at
// 0 and another halfway through leave the mark up until one kMicTime after the second.
void ItemTeamList::CheckPlayerVoice()
{
    Engine::Log::Info("ShowSpeakerUid  CheckPlayerVoice   ");
    if (Engine::SceneObject* mic = _iconMic.Get())
        mic->SetActive(true);
    StopDelayed(_micHide);
    FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance();
    if (runner == nullptr)
        return;
    Engine::Ref<ItemTeamList> self(this);
    _micHide = runner->DelayCall(kMicTime,
                                 [self]
                                 {
                                     ItemTeamList* entry = self.Get();
                                     if (entry == nullptr)
                                         return;
                                     if (Engine::SceneObject* mic = entry->_iconMic.Get())
                                         mic->SetActive(false);
                                     // The call has run, so the handle is emptied and no longer
                                     // refers to it.
                                     entry->_micHide = Engine::RoutineHandle();
                                 });
}

void ItemTeamList::Hide()
{
    if (FrameWork::Tween::Tweener* tweener = _tweener.Get())
        tweener->Play(false);
}

// An entry without a player, or with UID 0, does not play its show animation, so unused rows are
// not brought in.
void ItemTeamList::DoShow()
{
    if (Player && Player->UID != 0)
        if (FrameWork::Tween::Tweener* tweener = _tweener.Get())
            tweener->Play(true);
}

Engine::Routine ItemTeamList::WaitToSetPlayerInfo()
{
    for (;;)
    {
        co_await Engine::WaitForSeconds(1.0f);
        if (Player)
            CheckPlayerState(Player->State);
    }
}

// ---------------- PlayerTeamInfo ----------------

PlayerTeamInfo* PlayerTeamInfo::Instance()
{
    return ThePanel().Get();
}

void PlayerTeamInfo::Fields(Engine::FieldVisitor& f)
{
    f.Field("_items", _items);
}

void PlayerTeamInfo::OnCreated()
{
    ThePanel() = this;
    _cacheWrappers.reserve(kCacheCapacity);
    // Voice chat marks its speakers on this panel while it lives.
    Game::GameVoiceManager::SetSpeakingMarks(
        [](std::string_view uid)
        {
            // The panel is looked up at each call and not captured, so a mark that arrives after
            // it is gone does nothing.
            if (PlayerTeamInfo* panel = PlayerTeamInfo::Instance())
                panel->OnSpeakerUid(uid);
        });
}

void PlayerTeamInfo::OnBegin()
{
    Engine::Ref<PlayerTeamInfo> self(this);
    _enterSubscription = PlayerBase::AddOnNewPlayerEnter(
        [self](PlayerBase& player)
        {
            if (PlayerTeamInfo* panel = self.Get())
                panel->OnPlayerEnter(player);
        });
    // Wraps a handler without parameters in a callback that first checks that the panel still
    // exists. Events that carry arguments need their own lambdas.
    const auto each = [self](void (PlayerTeamInfo::*handler)())
    {
        return [self, handler]
        {
            if (PlayerTeamInfo* panel = self.Get())
                (panel->*handler)();
        };
    };
    _gameStart = GameEventAdapter::OnClientGameStart.Add(each(&PlayerTeamInfo::OnClientGameStart));
    _levelCompleted = GameEventAdapter::OnClientLevelCompleted.Add(
        [self](const std::string&)
        {
            if (PlayerTeamInfo* panel = self.Get())
                panel->OnClientLevelCompleted();
        });
    Engine::Log::Info("PlayerTeamInfo  OnPlayerStateChanged");
    _stateChanged = GameEventAdapter::OnPlayerStateChanged.Add(
        [self](uint64_t uid, PlayerState state)
        {
            if (PlayerTeamInfo* panel = self.Get())
                panel->OnPlayerStateChanged(uid, state);
        });
    _camera = GameEventAdapter::OnClientCameraAnimation.Add(each(&PlayerTeamInfo::OnClientCameraAnimation));
    _count = GameEventAdapter::OnClientCount.Add(each(&PlayerTeamInfo::OnClientCount));
    _teamMates = GameEventAdapter::OnDisplayTeamMates.Add(
        [self](const TeamMatesDisplayData&)
        {
            if (PlayerTeamInfo* panel = self.Get())
                panel->OnDisplayTeamMates();
        });
    // Set once all the handles are filled in, so that Unsubscribe has real ones to remove.
    _subscribed = true;
    // Started after the subscriptions: Init may wait for a long time, and players who enter
    // meanwhile are cached by OnPlayerEnter.
    StartRoutine(Init());
}

void PlayerTeamInfo::Unsubscribe()
{
    // Makes a repeated call harmless and covers a panel destroyed before OnBegin ran, when there
    // are no subscriptions to remove.
    if (!_subscribed)
        return;
    _subscribed = false;
    PlayerBase::RemoveOnNewPlayerEnter(_enterSubscription);
    GameEventAdapter::OnClientGameStart.Remove(_gameStart);
    GameEventAdapter::OnClientLevelCompleted.Remove(_levelCompleted);
    GameEventAdapter::OnPlayerStateChanged.Remove(_stateChanged);
    GameEventAdapter::OnClientCameraAnimation.Remove(_camera);
    GameEventAdapter::OnClientCount.Remove(_count);
    GameEventAdapter::OnDisplayTeamMates.Remove(_teamMates);
}

void PlayerTeamInfo::OnDestroyed()
{
    Unsubscribe();
    // If a newer panel has already registered itself, its handle and speaking marks must survive
    // the destruction of this one.
    if (ThePanel().Get() == this)
    {
        ThePanel() = Engine::Ref<PlayerTeamInfo>();
        Game::GameVoiceManager::SetSpeakingMarks(nullptr);
    }
}

bool PlayerTeamInfo::NoLocalCharacter()
{
    return LocalCharacter() == nullptr;
}

// Keeps Init waiting while the local character lacks a wrapper or profile, or is still in the
// Login state.
bool PlayerTeamInfo::LocalNotPlaying(Engine::Ref<PlayerBase> local)
{
    const PlayerBase* character = local.Get();
    if (character == nullptr)
        return false; // gone: the routine goes on and finds nothing to do
    const auto& wrap = character->PlayerWrap();
    return !wrap || !wrap->BasicInfo() || wrap->BasicInfo()->State == PlayerState::Login;
}

// Waits for the local character, then for its profile to leave Login, and then fills the list for
// the lobby team. A player without a lobby team is cached but gets no list here.
Engine::Routine PlayerTeamInfo::Init()
{
    co_await Engine::WaitWhile(&PlayerTeamInfo::NoLocalCharacter);
    _localPlayer = LocalCharacter();
    co_await Engine::WaitWhile(&PlayerTeamInfo::LocalNotPlaying, _localPlayer);
    // The character is resolved again after the wait, which also ends when the character has
    // disappeared.
    const PlayerBase* local = _localPlayer.Get();
    if (local == nullptr || !local->PlayerWrap() || !local->PlayerWrap()->BasicInfo())
        co_return;
    const std::shared_ptr<PlayerBasicInfo> own = local->PlayerWrap()->BasicInfo();
    // Known before the early players are taken, so that mates who entered before the panel are found.
    if (own->LobbyTeamId != 0)
        _myLobbyTeamId = own->LobbyTeamId;
    AddEarlyEnterPlayers();
    // AddEarlyEnterPlayers takes just those in the Playing state, so the local profile is added
    // separately; if it is already there, AddToCache ignores it.
    AddToCache(own);
    if (own->LobbyTeamId == 0)
        co_return;
    _myLobbyTeamId = own->LobbyTeamId;
    AddTeamMemberInfo(CachedByLobbyTeam(_myLobbyTeamId));
}

// Adds a profile unless its UID is already cached, and returns true if it was added. Adding UIDs
// 7, 9 and 7 leaves two entries, with the first object for 7 kept. Null is turned away, which lets
// the loops over the cache dereference without a check.
bool PlayerTeamInfo::AddToCache(const std::shared_ptr<PlayerBasicInfo>& profile)
{
    if (!profile)
        return false;
    const bool known = std::any_of(_cacheWrappers.begin(), _cacheWrappers.end(),
                                   [&](const auto& cached) { return cached->UID == profile->UID; });
    if (!known)
        _cacheWrappers.push_back(profile);
    return !known;
}

std::vector<std::shared_ptr<PlayerBasicInfo>> PlayerTeamInfo::CachedByLobbyTeam(uint64_t lobbyTeamId) const
{
    std::vector<std::shared_ptr<PlayerBasicInfo>> out;
    for (const auto& profile : _cacheWrappers)
        if (profile->LobbyTeamId == lobbyTeamId)
            out.push_back(profile);
    return out;
}

// Calls the action for the entries that still exist and skips handles whose object is gone.
template <class F> void PlayerTeamInfo::EveryEntry(F&& action)
{
    for (const Engine::Ref<ItemTeamList>& ref : _items)
        if (ItemTeamList* entry = ref.Get())
            action(*entry);
}

// Puts the profiles into the rows by ascending UID, so the order does not depend on who entered
// first. With two rows, UIDs 30, 10 and 20 give 10 and 20, and 30 is left out. The list is taken
// by value because it is sorted in place.
void PlayerTeamInfo::AddTeamMemberInfo(std::vector<std::shared_ptr<PlayerBasicInfo>> profiles)
{
    std::stable_sort(profiles.begin(), profiles.end(), [](const auto& a, const auto& b) { return a->UID < b->UID; });
    // Stops at the shorter of the two lists. If a row's object is gone, its profile is skipped and
    // the later ones keep their positions.
    for (std::size_t k = 0; k < profiles.size() && k < _items.size(); ++k)
        if (ItemTeamList* entry = _items[k].Get())
            entry->SetPlayer(profiles[k]);
    Engine::Log::Info("OnPlayerEnter   AddTeamMemberInfo");
    EveryEntry([](ItemTeamList& entry) { entry.DoShow(); });
}

// Finds characters that were in the scene before this panel subscribed and so raised no enter
// event for it. They must be Playing and share _myLobbyTeamId, which Init therefore sets first.
void PlayerTeamInfo::AddEarlyEnterPlayers()
{
    for (PlayerBase* character : Engine::Object::FindObjectsOfType<PlayerBase>())
    {
        const auto& wrap = character->PlayerWrap();
        const std::shared_ptr<PlayerBasicInfo> profile = wrap ? wrap->BasicInfo() : nullptr;
        if (profile && profile->State == PlayerState::Playing && profile->LobbyTeamId == _myLobbyTeamId)
            AddToCache(profile);
    }
}

void PlayerTeamInfo::OnPlayerEnter(PlayerBase& player)
{
    const std::shared_ptr<PlayerBasicInfo> profile = player.PlayerWrap() ? player.PlayerWrap()->BasicInfo() : nullptr;
    if (!profile)
        return;
    // Cached whatever the team, because OnClientGameStart may later group the same profiles by
    // battle team.
    AddToCache(profile);
    const PlayerBase* local = LocalCharacter();
    // The rows are chosen by the local player's lobby team, not the newcomer's, so a stranger
    // entering does not put their own team on the panel.
    if (local != nullptr && local->PlayerWrap() && profile->LobbyTeamId != 0)
        AddTeamMemberInfo(CachedByLobbyTeam(local->PlayerWrap()->LobbyTeamId()));
}

void PlayerTeamInfo::OnClientGameStart()
{
    const GameFlowController* controller = GameFlowController::Instance();
    const PlayerBase* local = LocalCharacter();
    const std::shared_ptr<PlayerBasicInfo> own =
        local != nullptr && local->PlayerWrap() ? local->PlayerWrap()->BasicInfo() : nullptr;
    // In group competition the rows show the battle team, which can differ from the lobby team.
    // Team id 0 is valid here; a negative id falls through to the lobby grouping below.
    if (controller != nullptr && controller->ModeController().GameMode == GameMode::GroupCompetition && own &&
        own->BattleTeamId >= 0)
    {
        // Runs before the team is collected, so that players found now can be part of it.
        AddEarlyEnterPlayers();
        if (own->State == PlayerState::Login)
            return;
        std::vector<std::shared_ptr<PlayerBasicInfo>> team;
        for (const auto& profile : _cacheWrappers)
            if (profile->BattleTeamId == own->BattleTeamId)
                team.push_back(profile);
        AddTeamMemberInfo(std::move(team));
        return;
    }
    // For lobby teams 0 means none, unlike battle teams, and the rows are then left as they are.
    if (own && own->LobbyTeamId != 0)
        AddTeamMemberInfo(CachedByLobbyTeam(own->LobbyTeamId));
}

void PlayerTeamInfo::OnDisplayTeamMates()
{
    EveryEntry([](ItemTeamList& entry) { entry.Hide(); });
}

void PlayerTeamInfo::OnClientCameraAnimation()
{
    EveryEntry([](ItemTeamList& entry) { entry.Hide(); });
}

void PlayerTeamInfo::OnClientLevelCompleted()
{
    EveryEntry([](ItemTeamList& entry) { entry.Hide(); });
}

// Plays the show animation again for rows that the camera, team mates or level completed handlers
// have hidden.
void PlayerTeamInfo::OnClientCount()
{
    EveryEntry([](ItemTeamList& entry) { entry.DoShow(); });
}

// Uses the state passed with the event and not the one stored in the profile. A UID that is not on
// the panel changes nothing.
void PlayerTeamInfo::OnPlayerStateChanged(uint64_t uid, PlayerState state)
{
    EveryEntry(
        [&](ItemTeamList& entry)
        {
            if (entry.Player && entry.Player->UID == uid)
                entry.CheckPlayerState(state);
        });
}

// Marks a team mate as out for a while when the message type equals the level's
// ResurrectionBehavior. If the level has 3 there, a message of type 3 passes and one of type 4 is
// ignored, as are levels without resurrection.
void PlayerTeamInfo::OnBattleMessage(const GameMessageStruct& message)
{
    // The target list is read with front() below, which needs at least one element. Further
    // targets are not looked at.
    if (!message.HasTargets())
        return;
    const Template::ILevelMode* row = CurrentLevelMode();
    if (row == nullptr || !row->Resurrection() || row->ResurrectionBehavior() != static_cast<int32_t>(message.MessageType))
        return;
    // By user id: two players may carry the same nick name.
    const uint64_t subject = message.TargetPlayerInfoList->front().UID;
    EveryEntry(
        [subject](ItemTeamList& entry)
        {
            if (entry.Player && entry.Player->UID == subject)
                entry.UpdatePlayerState();
        });
}

void PlayerTeamInfo::OnSpeakerUid(std::string_view data)
{
    Engine::Log::Info("ShowSpeakerUid  PlayerTeamInfo uid " + std::string(data));
    uint64_t uid = 0;
    const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), uid);
    // The whole text must be one number that fits 64 bits. "42" passes; "42a" stops at the letter,
    // so end falls short and the mark is dropped, as it is for empty or overflowing input.
    if (error != std::errc() || end != data.data() + data.size() || data.empty())
        return;
    EveryEntry(
        [uid](ItemTeamList& entry)
        {
            if (entry.Player && entry.Player->UID == uid)
                entry.CheckPlayerVoice();
        });
}
