#pragma once

#include <cstdint>

namespace Corvid::Network
{

// Handed to observed components with a received view update: the sender's server time.
struct CorvidMessageInfo
{
    std::int32_t sentServerTime = 0;

    std::int32_t SentServerTime() const { return sentServerTime; }
    void SetSentServerTime(std::int32_t value) { sentServerTime = value; }
};

} // namespace Corvid::Network
