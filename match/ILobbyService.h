#pragma once
// The battle server's calls to the backend battle API. The backend link is a later part of the
// system; until then the server runs with a first implementation that refuses every call.
#include "match/PlayerEliminationInfo.h"
#include "match/UserPlayerInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Wobbly
{

// The camp list of the backend's level-init reply: the voice conference of each camp of the level. The
// level rule base keeps it for the level and hands it back at the level's end to close the conferences.
struct BattleLevelInitRsp
{
    struct Camp
    {
        uint32_t campId = 0;
        uint64_t conferenceId = 0;
    };
    std::vector<Camp> campInfos;
};

// The backend's user-join check of one joining phone.
struct UserJoinRequest
{
    static constexpr uint32_t DefaultFlag = 0xFFFF;

    uint64_t uid = 0;
    uint64_t battleId = 0;
    // Secret: never written to a log.
    std::string userToken;
    uint32_t flag = DefaultFlag;
    uint64_t conferenceId = 0;
};

struct UserJoinReply
{
    // False when the call brought no usable reply.
    bool success = false;
    // The backend's result code; 0 accepts the user.
    int32_t retCode = 0;
    // The user's profile and device record; none when the user record gave no valid ones.
    std::optional<UserPlayerInfo> user;
};

class ILobbyService
{
public:
    virtual ~ILobbyService() = default;

    // True on a dedicated battle server whose configuration does not set `isIndependent`.
    virtual bool IsAvailable() const = 0;
    // Battle init for a battle id and a bot count; the callback runs on the main thread with whether
    // the backend accepted the battle and the voice conference id it gave.
    virtual void InitBattle(uint64_t battleId, int32_t aiAmount,
                            std::function<void(bool success, int64_t conferenceId)> callback) = 0;
    // The user-join call (3 tries, 5 s each); the callback runs later, on the main thread, never inside
    // this call.
    virtual void UserJoin(const UserJoinRequest& request,
                          std::function<void(UserJoinReply reply)> callback) = 0;
    // Posts the user's leave; nothing for a bot's profile.
    virtual void PostLobbyUserLeave(const PlayerBasicInfo& profile) = 0;

    using Profiles = std::vector<std::shared_ptr<PlayerBasicInfo>>;
    // The battle's finish report, one record per winner and loser. `done` runs once on the main thread,
    // after the link's own retries: true when the backend took the report, false when it finally failed.
    virtual void PostLobbyGoalGameFinish(const Profiles& winners, const Profiles& losers,
                                         std::function<void(bool delivered)> done) = 0;
    // The finish report of one participant who quits an elimination battle.
    virtual void PostLobbyGoalGameQuit(const std::vector<PlayerEliminationInfo>& quitList,
                                       uint64_t quitUid) = 0;
    // Opens the voice conferences of the level's groups (each record's GroupConferenceId), then calls `done`
    // on the main thread with the camps opened (null when the level has fewer than two camps). A failed
    // call does not call `done`.
    virtual void
    DoInitBattleLevelConference(std::function<void(std::shared_ptr<const BattleLevelInitRsp>)> done) = 0;
    // Closes the level's conferences; nothing for no reply.
    virtual void DoFinishBattleLevelConference(const BattleLevelInitRsp* reply) = 0;
};

} // namespace Wobbly
