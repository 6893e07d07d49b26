#pragma once
// The battle's roster: every participant, human or bot, held by its record under its 64-bit user id and
// its player number (a human's actor number, a bot's low 32 bits of its uid), in the order they were
// added, with the counts and the competition groups of team battles. The battle server fills it as
// characters start and stop; on clients it stays empty. A component on the battle controller's object;
// the last one made is the process's. Main thread only.
#include "engine/scene/Component.h"
#include "framework/config/AppConfigModel.h"
#include "player/roster/BattleGroup.h"
#include "player/roster/CompetitionPlayers.h"
#include "player/roster/PlayerWrapper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Wobbly
{

class PlayerBase;

class PlayerManager : public Engine::Component
{
public:
    // One participant; both keys are fixed when it is added.
    struct Entry
    {
        uint64_t uid = 0;
        int32_t nr = 0;
        std::shared_ptr<PlayerWrapper> wrapper;
    };
    struct TeamMates
    {
        std::vector<std::shared_ptr<PlayerBasicInfo>> profiles;
        std::string teamName;
    };

    PlayerManager();
    ~PlayerManager() override;

    static PlayerManager* Instance();

    // --- changes (server) ---
    // Adds a started character under its number and uid; false (logged) when it has no profile or either
    // key is taken.
    bool OnScenePlayerStart(PlayerBase& character);
    // A departing human stays as Disconnect once waiting is over; anyone else is removed.
    void OnScenePlayerStop(PlayerBase& character);
    void OnScenePlayerFinish(PlayerBase& character);
    // Also takes the participant out of every competition group.
    bool RemovePlayerByNr(int32_t nr);
    // The competition groups are not touched.
    bool RemovePlayerByUid(uint64_t uid);
    void CalculateAverageScore();
    // Lobby teams first (whole, into the first group with room), then single humans, then bots; whoever
    // finds no place keeps its battle team id.
    void GroupUser(int32_t groupCount);
    void GroupUserElimination(const std::vector<std::shared_ptr<PlayerBasicInfo>>& profiles,
                              int32_t groupCount);
    void UnGroupCompetitionPlayers();

    // --- queries ---
    bool HasPlayerByUid(uint64_t uid) const;
    bool HasPlayingPlayerByUid(uint64_t uid) const;
    bool HasPlayingPlayerByNr(int32_t nr) const;
    std::shared_ptr<PlayerWrapper> GetPlayerByUid(uint64_t uid) const;
    bool TryGetWrapperByUid(uint64_t uid, std::shared_ptr<PlayerWrapper>& wrapper) const;
    PlayerBase* GetPlayingPlayer(int32_t nr) const;
    PlayerBase* GetPlayingOrFinishPlayer(int32_t nr) const;
    bool TryGetPlayingPlayer(int32_t nr, PlayerBase*& player) const;
    std::vector<std::pair<int32_t, PlayerBase*>> NrPlayingPlayerDict() const;
    std::vector<std::pair<uint64_t, PlayerBase*>> UidPlayingPlayerDict() const;
    std::vector<std::pair<uint64_t, PlayerBase*>> UidPlayerDict() const;
    // One shared list, refilled on every call: do not hold it across another call.
    const std::vector<PlayerBase*>& PlayingPlayerList();
    // Profiles of the Playing and Finished participants.
    std::vector<std::shared_ptr<PlayerBasicInfo>> PlayerInfosInScene() const;
    std::vector<std::shared_ptr<PlayerWrapper>> GetAllPlayerWrapperThroughUidPlayerDict() const;
    // The participants in roster order.
    const std::vector<Entry>& CachedPlayerDict() const { return _entries; }
    // The earliest-added bot's character.
    PlayerBase* FindOneAiPlayer() const;
    std::vector<std::shared_ptr<PlayerBasicInfo>> GetTeamMatesByLobbyTeamId(uint64_t lobbyTeamId,
                                                                            uint64_t uid) const;
    std::vector<std::shared_ptr<PlayerBasicInfo>> GetTeamMatesByBattleGroupId(int32_t groupId) const;
    // The first competition group with a member of that battle group.
    std::optional<TeamMates> GetTeamMatesByBattleGroupIdThroughCache(int32_t groupId) const;
    // The team rule of a group type over the roster's groups, with the configuration's score tables.
    std::unique_ptr<IBattleGroup> GetBattleGroup(GroupType groupType);
    std::unique_ptr<IBattleGroup> GetBattleGroup(GroupType groupType,
                                                 std::vector<Framework::Controller::ScoreConfig> scoreTables);

    int32_t AiCount() const { return _aiCount; }
    int32_t UserCount() const { return _userCount; }
    int32_t TotalPlaying() const { return _totalPlaying; }
    int32_t AverageDanScore() const { return _averageDanScore; }
    int32_t TotalCount() const { return static_cast<int32_t>(_entries.size()); }

    std::vector<Wobbly::CompetitionPlayers> CompetitionPlayers;
    // Raised with the profile of a participant that finished; the match definition sets it.
    std::function<void(const std::shared_ptr<PlayerBasicInfo>&)> OnEliminationModeScenePlayerFinish;

private:
    const Entry* FindByNr(int32_t nr) const;
    const Entry* FindByUid(uint64_t uid) const;
    PlayerBase* CharacterIn(int32_t nr, bool finishedToo) const;
    void Group(const std::vector<std::shared_ptr<PlayerWrapper>>& members, int32_t groupCount,
               size_t capacity);
    void TellController(const PlayerWrapper& record) const;

    std::vector<Entry> _entries;
    std::vector<PlayerBase*> _playingPlayers;
    int32_t _aiCount = 0;
    int32_t _userCount = 0;
    int32_t _totalPlaying = 0;
    int32_t _averageDanScore = 0;
};

} // namespace Wobbly
