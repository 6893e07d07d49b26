#pragma once
// The battle context that the lobby front end fills before it enters a battle: who the player is and
// which matchmaker ticket brought them. Main thread only.
#include <cstdint>
#include <string>

namespace Wobbly
{

class GameMediator
{
public:
    static bool IsInit();
    static uint64_t UserId();
    static const std::string& UserToken();
    static const std::string& TicketId();

    static void SetIsInit(bool isInit);
    static void SetUserId(uint64_t userId);
    static void SetUserToken(std::string userToken);
    static void SetTicketId(std::string ticketId);

    // Back to the empty context; for tests.
    static void Reset();
};

} // namespace Wobbly
