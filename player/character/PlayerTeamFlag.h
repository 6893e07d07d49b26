#pragma once
// The numbered flags above the local player's team-mates on a phone. Before play the local lobby team
// (friends who queued together) is numbered; when the level's play starts the flags are hidden and the
// team that plays together is numbered again: the battle team in a team competition, else the lobby
// team, only positions 1 to 4. Numbers follow ascending user ids; the local player's own position takes
// a number that nobody shows, and a character that left keeps its position without a flag.
//
// A client-side component: the battle controller adds it on clients and hosts, hands it the local
// character and the game mode, and subscribes OnPlayerEnter to the notice of a new character and
// OnClientGameStart to the client game-start event. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/config/AppConfigModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Wobbly
{

class PlayerBase;
class PlayerWrapper;

class PlayerTeamFlag : public Engine::Component
{
public:
    // The name panel of a character: SetTeamFlag shows the nick name with a team number (1 or more),
    // HideFlags hides the panel. The character module installs both.
    using SetTeamFlagHook = std::function<void(PlayerBase& character, int32_t number)>;
    using HideFlagsHook = std::function<void(PlayerBase& character)>;
    static SetTeamFlagHook SetTeamFlag;
    static HideFlagsHook HideFlags;

    // The battle controller's local character (null until known) and the battle's game mode.
    std::function<PlayerBase*()> localPlayer;
    std::function<GameMode()> gameMode;

    PlayerTeamFlag();

    // Waits for the local character and its profile past Login, then numbers the local lobby team.
    void OnBegin() override;
    void OnDestroyed() override;

    // A character entered the scene.
    void OnPlayerEnter(PlayerBase* character);
    // The level's play starts on this client.
    void OnClientGameStart();

    // Hides the flags of the entries at positions 0 to 3 whose character still exists.
    static void UpdateHideMyTeamFlags(const std::vector<Engine::Ref<PlayerBase>>& players);

    static constexpr size_t kTeamFlagPlaces = 4;

private:
    // A character keeps its record here, so one that left still has its user id and its place.
    struct Cached
    {
        Engine::Ref<PlayerBase> character;
        std::shared_ptr<PlayerWrapper> record;
    };

    Engine::Routine StartFlags();
    bool LocalPlayerKnown();
    bool LocalProfileReady() const;
    bool IsCached(uint64_t uid) const;
    void Cache(PlayerBase& character);
    // The local record, or null.
    const PlayerWrapper* LocalRecord() const;
    void UpdateLobbyTeamFlags();
    void UpdateTeamFlags();
    // The cached players that pass, by ascending user id.
    template <typename Member> std::vector<const Cached*> TeamSortedByUid(Member sameTeam) const;
    void ShowFlag(const Cached& entry, int32_t number) const;

    std::vector<Cached> _cachedPlayers;
    Engine::Ref<PlayerBase> _localPlayer;
    uint64_t _lobbyTeamId = ~0ull;
};

} // namespace Wobbly
