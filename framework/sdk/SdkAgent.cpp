/*
 * Filters user ids before they reach an agent's service.
 */
#include "framework/sdk/SdkAgent.h"

namespace Framework
{

void SdkAgent::ApplyUserId(const std::string& userId)
{
    const std::string id = userId.empty() ? std::string("Unknown") : userId;
    if (id == UserId)
        return;
    // Stored before the call, so an override that reads UserId sees the new id.
    UserId = id;
    SetUserIdImpl(id);
}

} // namespace Framework
