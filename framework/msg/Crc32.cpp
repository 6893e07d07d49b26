#include "framework/msg/Crc32.h"

#include <zlib.h>

namespace Framework
{

uint32_t Crc32::ComputeChecksum(std::span<const uint8_t> bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    // zlib takes a 32-bit length per call.
    while (left > 0)
    {
        const uInt chunk = left > 0x40000000u ? 0x40000000u : static_cast<uInt>(left);
        crc = crc32(crc, p, chunk);
        p += chunk;
        left -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

uint32_t Crc32::ComputeChecksum(std::string_view bytes)
{
    return ComputeChecksum(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::array<uint8_t, 4> Crc32::ComputeChecksumBytes(std::span<const uint8_t> bytes)
{
    const uint32_t crc = ComputeChecksum(bytes);
    return {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc >> 16),
            static_cast<uint8_t>(crc >> 24)};
}

} // namespace Framework
