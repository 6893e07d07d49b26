#pragma once
// Challenges of the query port: an info reply goes only to a source that echoed the challenge sent to
// its address and port, which a spoofed source never sees. Stateless: the challenge is a keyed hash of
// the address, the port and a 30-second window under a random process secret; the current and the
// previous window are accepted.
#include <array>
#include <cstdint>

namespace Wobbly
{

class QueryChallenge
{
public:
    static constexpr int64_t kWindowMs = 30000;

    // A fresh random secret.
    QueryChallenge();
    explicit QueryChallenge(const std::array<uint8_t, 32>& secret) : _secret(secret) {}

    uint32_t For(uint32_t address, uint16_t port, int64_t nowMs) const;
    bool Check(uint32_t challenge, uint32_t address, uint16_t port, int64_t nowMs) const;

private:
    uint32_t ForWindow(uint32_t address, uint16_t port, int64_t window) const;

    std::array<uint8_t, 32> _secret{};
};

} // namespace Wobbly
