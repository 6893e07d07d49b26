#pragma once

#include <atomic>

namespace Corvid::Network::Server
{

// Something the poll thread drives step by step: a listener or an in-memory connection.
class IPolledListener
{
public:
    virtual ~IPolledListener() = default;
    // One step of the poll sequence; false when the sequence has ended.
    virtual bool PollStep() = 0;

    // True while the poll manager runs this listener.
    std::atomic<bool> Executing{false};
};

} // namespace Corvid::Network::Server
