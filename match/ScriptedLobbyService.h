#pragma once
// A backend battle API that answers from a table of user records, for development and tests: the
// battle server takes a file of records when CORVID_TEST_LOBBY_USERS names one, and unit tests script
// every answer. Battle init is accepted; a user join is answered from the user's record, a uid without one
// as a failed call. Replies come on a later main-thread turn, or when AnswerPending runs if autoAnswer is
// off. Main thread only.
#include "match/ILobbyService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Wobbly
{

class ScriptedLobbyService : public ILobbyService
{
public:
    // What the backend answers for one uid. Without both records the user record counts as unparsable.
    struct Answer
    {
        bool callSucceeds = true;
        int32_t retCode = 0;
        std::optional<PlayerBasicInfo> basicInfo;
        std::optional<UserDeviceInfo> deviceInfo;
    };

    // {"users": [{"uid": 10001, "retCode": 0, "basicInfo": {...}, "deviceInfo": {...}}, ...]}; null with
    // the reason when the file cannot be read.
    static std::unique_ptr<ScriptedLobbyService> FromFile(const std::string& path, std::string& error);

    void SetAnswer(uint64_t uid, Answer answer);

    bool IsAvailable() const override { return true; }
    void InitBattle(uint64_t battleId, int32_t aiAmount,
                    std::function<void(bool success, int64_t conferenceId)> callback) override;
    void UserJoin(const UserJoinRequest& request, std::function<void(UserJoinReply reply)> callback) override;
    void PostLobbyUserLeave(const PlayerBasicInfo& profile) override;
    // Recorded; delivered (or, with finishDelivered off, finally failed) like a user join's reply.
    void PostLobbyGoalGameFinish(const Profiles& winners, const Profiles& losers,
                                 std::function<void(bool delivered)> done) override;
    void PostLobbyGoalGameQuit(const std::vector<PlayerEliminationInfo>& quitList, uint64_t quitUid) override;
    void
    DoInitBattleLevelConference(std::function<void(std::shared_ptr<const BattleLevelInitRsp>)> done) override;
    void DoFinishBattleLevelConference(const BattleLevelInitRsp* reply) override;

    // Delivers the replies held back while autoAnswer is off, in call order; returns how many.
    size_t AnswerPending();

    bool autoAnswer = true;
    int64_t conferenceId = 0;
    // What a finish report's callback is told.
    bool finishDelivered = true;
    // One finish report: the winners' and the losers' uids.
    struct FinishReport
    {
        std::vector<uint64_t> winners;
        std::vector<uint64_t> losers;
    };
    // Every user-join request, posted leave, finish report, quit report (the quitting uid) and level
    // conference call, in order.
    std::vector<UserJoinRequest> joins;
    std::vector<uint64_t> leaves;
    std::vector<FinishReport> finishes;
    std::vector<uint64_t> quits;
    int32_t conferencesOpened = 0;
    int32_t conferencesClosed = 0;

private:
    UserJoinReply ReplyFor(uint64_t uid) const;

    std::unordered_map<uint64_t, Answer> _answers;
    std::vector<std::function<void()>> _pending;
};

} // namespace Wobbly
