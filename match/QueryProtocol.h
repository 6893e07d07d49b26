#pragma once
// The part of the public game-server query protocol the battle server speaks: the info request
// (A2S_INFO) with its challenge, the challenge reply and the info reply. Pure functions over byte
// buffers; the decoder never throws and reads only within the datagram.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Wobbly
{

// What one info reply says about the server.
struct QueryBody
{
    std::string Name;
    std::string Map;
    int32_t Players = 0;
    int32_t MaxPlayers = 0;

    bool operator==(const QueryBody&) const = default;
};

class QueryProtocol
{
public:
    // Header, 'T', "Source Engine Query" and its zero byte.
    static constexpr size_t kInfoRequestSize = 25;
    static constexpr size_t kChallengeReplySize = 9;
    // Large enough for any reply we build; longer texts are cut to fit.
    static constexpr size_t kMaxReplySize = 1200;
    static constexpr size_t kMaxTextSize = 256;

    // True for an info request; `challenge` is the 4-byte challenge that follows it, if any.
    static bool ParseInfoRequest(std::span<const uint8_t> datagram, std::optional<uint32_t>& challenge);
    // FF FF FF FF 'A' and the challenge (little-endian). Returns the size written.
    static size_t EncodeChallenge(uint32_t challenge, std::span<uint8_t, kChallengeReplySize> out);
    // The info reply; returns the size written (at most kMaxReplySize).
    static size_t EncodeInfo(const QueryBody& body, std::span<uint8_t, kMaxReplySize> out);
};

} // namespace Wobbly
