#pragma once

#include <cstdint>

#include "net/room/wire/Message.h"

namespace Corvid::Network::Models
{

// How a message is to be sent. Only SendMode takes effect; the other fields are carried for callers
// that set them.
struct SendOptions
{
    Corvid::Network::SendMode SendMode = Corvid::Network::SendMode::Unreliable;
    bool Encrypt = false;
    std::uint8_t Channel = 0;

    static const SendOptions SendReliable;
    static const SendOptions SendUnreliable;
};

inline const SendOptions SendOptions::SendReliable{Corvid::Network::SendMode::Reliable, false, 0};
inline const SendOptions SendOptions::SendUnreliable{Corvid::Network::SendMode::Unreliable, false, 0};

} // namespace Corvid::Network::Models
