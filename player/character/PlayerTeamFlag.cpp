/*
 * Gives the local player's team-mates their numbers and passes them to the name panel through two
 * static hooks. The start routine and OnPlayerEnter both fill one cache of characters and records,
 * with one entry per user id. Each update picks a team from that cache, sorts it by user id and
 * hands position plus one to ShowFlag. Characters that enter before the local player is known are
 * only cached, and the start routine numbers them once the local profile is ready.
 */
#include "player/character/PlayerTeamFlag.h"

#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{

PlayerTeamFlag::SetTeamFlagHook PlayerTeamFlag::SetTeamFlag;
PlayerTeamFlag::HideFlagsHook PlayerTeamFlag::HideFlags;

namespace
{
void Hide(PlayerBase& character)
{
    if (PlayerTeamFlag::HideFlags)
        PlayerTeamFlag::HideFlags(character);
}
} // namespace

PlayerTeamFlag::PlayerTeamFlag()
{
    // Room to avoid early regrowth, not a limit on the number of players.
    _cachedPlayers.reserve(16);
}

void PlayerTeamFlag::OnBegin()
{
    StartRoutine(StartFlags());
}

void PlayerTeamFlag::OnDestroyed()
{
    _cachedPlayers.clear();
    _localPlayer = nullptr;
}

// Polled by StartFlags. Each poll also stores its result in _localPlayer, which the other methods
// read; an unset localPlayer function counts as not known yet.
bool PlayerTeamFlag::LocalPlayerKnown()
{
    PlayerBase* local = localPlayer ? localPlayer() : nullptr;
    _localPlayer = local;
    return local != nullptr;
}

bool PlayerTeamFlag::LocalProfileReady() const
{
    const PlayerWrapper* record = LocalRecord();
    return record != nullptr && record->BasicInfo() && record->State() != PlayerState::Login;
}

const PlayerWrapper* PlayerTeamFlag::LocalRecord() const
{
    const PlayerBase* local = _localPlayer.Get();
    // The pointer is borrowed from the character's shared record, so callers use it at once and do
    // not keep it.
    return local != nullptr ? local->PlayerWrap().get() : nullptr;
}

Engine::Routine PlayerTeamFlag::StartFlags()
{
    co_await Engine::WaitUntil(&PlayerTeamFlag::LocalPlayerKnown, this);
    co_await Engine::WaitUntil(&PlayerTeamFlag::LocalProfileReady, this);
    PlayerBase& local = *_localPlayer;
    // OnPlayerEnter may have cached the local character during the waits; a second entry would
    // take up two positions.
    if (!IsCached(local.PlayerWrap()->UID()))
        Cache(local);
    const uint64_t lobbyTeamId = local.PlayerWrap()->LobbyTeamId();
    // Zero means no lobby team. Without this exit, all players who came alone would match each
    // other as one team.
    if (lobbyTeamId == 0)
        co_return;
    _lobbyTeamId = lobbyTeamId;
    // Team-mates who were in the scene before this component started.
    for (PlayerBase* character : Engine::Object::FindObjectsOfType<PlayerBase>(true))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        // Characters without a profile have no usable id or team yet and are passed over.
        if (record && record->BasicInfo() && record->LobbyTeamId() == _lobbyTeamId &&
            !IsCached(record->UID()))
            Cache(*character);
    }
    UpdateLobbyTeamFlags();
}

bool PlayerTeamFlag::IsCached(uint64_t uid) const
{
    return std::any_of(_cachedPlayers.begin(), _cachedPlayers.end(),
                       [uid](const Cached& c) { return c.record->UID() == uid; });
}

void PlayerTeamFlag::Cache(PlayerBase& character)
{
    // Copying the shared pointer keeps the record alive after the character is destroyed.
    _cachedPlayers.push_back({Engine::Ref<PlayerBase>(&character), character.PlayerWrap()});
}

void PlayerTeamFlag::OnPlayerEnter(PlayerBase* character)
{
    if (character == nullptr || !character->PlayerWrap() || !character->PlayerWrap()->BasicInfo())
        return;
    const PlayerWrapper& record = *character->PlayerWrap();
    if (!IsCached(record.UID()))
        Cache(*character);
    // The whole team is numbered again, because a lower user id moves everyone behind it up by
    // one.
    if (_localPlayer && record.LobbyTeamId() != 0)
        UpdateLobbyTeamFlags();
}

template <typename Member>
std::vector<const PlayerTeamFlag::Cached*> PlayerTeamFlag::TeamSortedByUid(Member sameTeam) const
{
    // These pointers refer to elements of _cachedPlayers, so nothing may be cached while the
    // result is in use.
    std::vector<const Cached*> team;
    for (const Cached& entry : _cachedPlayers)
    {
        if (sameTeam(*entry.record))
            team.push_back(&entry);
    }
    std::stable_sort(team.begin(), team.end(),
                     [](const Cached* a, const Cached* b) { return a->record->UID() < b->record->UID(); });
    return team;
}

void PlayerTeamFlag::ShowFlag(const Cached& entry, int32_t number) const
{
    PlayerBase* character = entry.character.Get();
    // The local player is left out here and not before sorting, so its number stays used: ids 3, 5
    // (local) and 9 show 1 and 3.
    if (character != nullptr && character != _localPlayer.Get() && SetTeamFlag)
        SetTeamFlag(*character, number);
}

void PlayerTeamFlag::UpdateLobbyTeamFlags()
{
    const PlayerWrapper* local = LocalRecord();
    const uint64_t lobbyTeamId = local != nullptr ? local->LobbyTeamId() : 0;
    if (lobbyTeamId == 0)
        return;
    const std::vector<const Cached*> team =
        TeamSortedByUid([lobbyTeamId](const PlayerWrapper& r) { return r.LobbyTeamId() == lobbyTeamId; });
    // No limit of places applies here, so a fifth member shows 5.
    for (size_t i = 0; i < team.size(); ++i)
        ShowFlag(*team[i], static_cast<int32_t>(i + 1));
}

void PlayerTeamFlag::OnClientGameStart()
{
    // Everyone is hidden first, since a lobby mate may be outside the team numbered next and would
    // otherwise keep an old number.
    for (const Cached& entry : _cachedPlayers)
    {
        if (PlayerBase* character = entry.character.Get())
            Hide(*character);
    }
    Engine::Log::Info("OnClientGameStart  UpdateSelfTeam");
    UpdateTeamFlags();
}

void PlayerTeamFlag::UpdateTeamFlags()
{
    const PlayerWrapper* local = LocalRecord();
    if (local == nullptr)
        return;
    std::vector<const Cached*> team;
    // An unset gameMode falls through to the lobby team.
    if (gameMode && gameMode() == GameMode::GroupCompetition)
    {
        const int32_t battleTeamId = local->BattleTeamId();
        // Only negative ids mean no team; 0 is a valid battle team here.
        if (battleTeamId < 0)
            return;
        team = TeamSortedByUid([battleTeamId](const PlayerWrapper& r)
                               { return r.BattleTeamId() == battleTeamId; });
    }
    else
    {
        const uint64_t lobbyTeamId = local->LobbyTeamId();
        if (lobbyTeamId == 0)
            return;
        team =
            TeamSortedByUid([lobbyTeamId](const PlayerWrapper& r) { return r.LobbyTeamId() == lobbyTeamId; });
    }
    // The local player's position counts towards the four, so at most three flags appear when it
    // is among them.
    for (size_t i = 0; i < team.size() && i < kTeamFlagPlaces; ++i)
        ShowFlag(*team[i], static_cast<int32_t>(i + 1));
}

void PlayerTeamFlag::UpdateHideMyTeamFlags(const std::vector<Engine::Ref<PlayerBase>>& players)
{
    for (size_t i = 0; i < players.size() && i < kTeamFlagPlaces; ++i)
    {
        if (PlayerBase* character = players[i].Get())
            Hide(*character);
    }
}

} // namespace Wobbly
