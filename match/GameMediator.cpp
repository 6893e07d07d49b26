#include "match/GameMediator.h"

#include <utility>

namespace Wobbly
{
namespace
{
struct Context
{
    bool isInit = false;
    uint64_t userId = 0;
    std::string userToken;
    std::string ticketId;
};

Context& Get()
{
    static Context context;
    return context;
}
} // namespace

bool GameMediator::IsInit()
{
    return Get().isInit;
}
uint64_t GameMediator::UserId()
{
    return Get().userId;
}
const std::string& GameMediator::UserToken()
{
    return Get().userToken;
}
const std::string& GameMediator::TicketId()
{
    return Get().ticketId;
}
void GameMediator::SetIsInit(bool isInit)
{
    Get().isInit = isInit;
}
void GameMediator::SetUserId(uint64_t userId)
{
    Get().userId = userId;
}
void GameMediator::SetUserToken(std::string userToken)
{
    Get().userToken = std::move(userToken);
}
void GameMediator::SetTicketId(std::string ticketId)
{
    Get().ticketId = std::move(ticketId);
}
void GameMediator::Reset()
{
    Get() = Context{};
}

} // namespace Wobbly
