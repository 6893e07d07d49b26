#pragma once
// What the authentication of a joining phone asks of the match: room for another user, the matchmaker
// ticket, and the battle's ids for the backend. The battle controller answers it. Main thread only.
#include <cstdint>
#include <string>

namespace Wobbly
{

class IMatchAdmission
{
public:
    virtual ~IMatchAdmission() = default;

    // Whether another real user may join now (only while the battle waits for players and is not full);
    // may remove bots to make room.
    virtual bool PrepareAddRealUser() = 0;
    // Whether the battle still waits for its players.
    virtual bool IsWaiting() const { return false; }
    // Whether the ticket is known, recent enough and lists this user.
    virtual bool VerifyMatchedTicketUid(uint64_t uid, const std::string& ticketId) = 0;
    virtual uint64_t BattleId() const = 0;
    virtual uint64_t ConferenceId() const = 0;
};

} // namespace Wobbly
