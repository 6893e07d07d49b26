#pragma once
// CRC-32 as zlib and IEEE 802.3 define it (reflected polynomial EDB88320, start FFFFFFFF, result
// complemented); the computation is zlib's own.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Framework
{

class Crc32
{
public:
    static uint32_t ComputeChecksum(std::span<const uint8_t> bytes);
    static uint32_t ComputeChecksum(std::string_view bytes);
    // The checksum as 4 bytes, least significant first.
    static std::array<uint8_t, 4> ComputeChecksumBytes(std::span<const uint8_t> bytes);
};

} // namespace Framework
