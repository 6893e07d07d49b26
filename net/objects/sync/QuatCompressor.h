#pragma once
// A rotation in a fixed number of bits: the largest component is dropped (2 bits name it) and the
// other three are stored as signed channels scaled by sqrt(2), so each covers -1/sqrt(2) .. 1/sqrt(2).
// Channel 0 sits in the lowest bits, then channels 1 and 2, then the index.
#include "engine/math/Quaternion.h"

#include <array>
#include <cstdint>

namespace Corvid::Compression
{

class QuatCompressor
{
public:
    static constexpr int32_t kIndexBits = 2;
    static constexpr int32_t kMinBits = 8;
    static constexpr int32_t kMaxBits = 64;

    explicit QuatCompressor(int32_t bits = 44) { SetBits(bits); }

    // Whole rotation width, kMinBits .. kMaxBits.
    void SetBits(int32_t totalBits);
    int32_t Bits() const { return bits; }
    int32_t ChannelBits(int32_t channel) const { return channelBits[static_cast<size_t>(channel)]; }

    uint64_t Compress(Engine::Quaternion rotation) const;
    Engine::Quaternion Decompress(uint64_t compressed) const;

private:
    int32_t bits = 0;
    std::array<int32_t, 3> channelBits{};
    std::array<double, 3> half{};
    std::array<double, 3> multiplier{};
    std::array<double, 3> inverse{};
    std::array<uint64_t, 3> channelMax{};
};

} // namespace Corvid::Compression
