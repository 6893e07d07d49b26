#pragma once
// The battle server's calls to the cloud matchmaker. The matchmaker link is a later part of the
// system; until then the server runs with a first implementation that refuses every call.
#include "match/BackFillMatchProp.h"

#include <cstdint>
#include <functional>

namespace Wobbly
{

class IMatchMaking
{
public:
    virtual ~IMatchMaking() = default;

    // Fetches this server's match properties; the callback runs on the main thread.
    virtual void InitAndGetMatchProps(std::function<void(bool success)> callback) = 0;
    // The match properties the last successful fetch gave.
    virtual BackFillMatchProp backFillmatchProp() const = 0;
    // Asks for that many more players and polls until the backfill ends; the callback (main thread) tells
    // whether it ended with success.
    virtual void StartPollBackFill(int32_t playerCount, std::function<void(bool success)> callback) = 0;
    // Ends the polling.
    virtual void StopPollBackFill() = 0;
};

} // namespace Wobbly
