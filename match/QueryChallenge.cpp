#include "match/QueryChallenge.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <random>

namespace Wobbly
{

QueryChallenge::QueryChallenge()
{
    if (RAND_bytes(_secret.data(), static_cast<int>(_secret.size())) != 1)
    {
        std::random_device device;
        for (uint8_t& b : _secret)
            b = static_cast<uint8_t>(device());
    }
}

uint32_t QueryChallenge::ForWindow(uint32_t address, uint16_t port, int64_t window) const
{
    uint8_t input[14];
    for (int i = 0; i < 4; ++i)
        input[i] = static_cast<uint8_t>(address >> (8 * i));
    input[4] = static_cast<uint8_t>(port);
    input[5] = static_cast<uint8_t>(port >> 8);
    for (int i = 0; i < 8; ++i)
        input[6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(window) >> (8 * i));
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), _secret.data(), static_cast<int>(_secret.size()), input, sizeof input, digest, &size);
    uint32_t value = static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
                     static_cast<uint32_t>(digest[2]) << 16 | static_cast<uint32_t>(digest[3]) << 24;
    // All ones is what a client sends when it has no challenge yet.
    if (value == 0xFFFFFFFFu)
        value = 0;
    return value;
}

uint32_t QueryChallenge::For(uint32_t address, uint16_t port, int64_t nowMs) const
{
    return ForWindow(address, port, nowMs / kWindowMs);
}

bool QueryChallenge::Check(uint32_t challenge, uint32_t address, uint16_t port, int64_t nowMs) const
{
    const int64_t window = nowMs / kWindowMs;
    return challenge == ForWindow(address, port, window) || challenge == ForWindow(address, port, window - 1);
}

} // namespace Wobbly
