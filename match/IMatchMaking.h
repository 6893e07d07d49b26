#pragma once
// The battle server's calls to the cloud matchmaker. The matchmaker link is a later part of the
// system; until then the server runs with a first implementation that refuses every call.
#include <functional>

namespace Wobbly
{

class IMatchMaking
{
public:
    virtual ~IMatchMaking() = default;

    // Fetches this server's match properties; the callback runs on the main thread.
    virtual void InitAndGetMatchProps(std::function<void(bool success)> callback) = 0;
};

} // namespace Wobbly
