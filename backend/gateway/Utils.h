#pragma once
// Byte helpers of the gateway frames: gzip streams (RFC 1952) and the in-place XOR scrambling.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace HalberdTransport
{

class Utils
{
public:
    // Inflated bodies beyond this are refused: a frame of at most 64,512 bytes must not unpack into
    // an arbitrary amount of memory.
    static constexpr size_t MaxInflatedBytes = 1u << 20;

    enum class InflateResult : int32_t
    {
        Ok = 0,
        Damaged,  // not a whole, valid gzip stream
        TooLarge, // would inflate beyond the limit
    };

    // A new array holding the gzip stream of the bytes.
    static std::vector<uint8_t> GzipCompress(std::span<const uint8_t> data);
    // The inflated content of one or more gzip members that fill `data` exactly, into `out`
    // (replaced). Never throws; on failure `out` holds no more than maxBytes.
    static InflateResult GzipDeCompress(std::span<const uint8_t> data, std::vector<uint8_t>& out,
                                        size_t maxBytes = MaxInflatedBytes);
    // XOR in place with the key's bytes, key position 0 at data[0]; the same call restores them. An
    // empty key changes nothing.
    static void EncryptSelf(std::span<uint8_t> data, std::string_view key);
};

} // namespace HalberdTransport
