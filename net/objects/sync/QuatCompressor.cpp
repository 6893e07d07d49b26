#include "net/objects/sync/QuatCompressor.h"

#include <algorithm>
#include <cmath>

namespace Corvid::Compression
{

void QuatCompressor::SetBits(int32_t totalBits)
{
    bits = std::clamp(totalBits, kMinBits, kMaxBits);
    const int32_t r = bits - kIndexBits;
    const int32_t c = r / 3;
    channelBits = {c + (r % 3 > 0 ? 1 : 0), c + (r % 3 == 2 ? 1 : 0), c};
    for (size_t i = 0; i < 3; ++i)
    {
        const double h = std::ldexp(1.0, channelBits[i]) / 2.0;
        half[i] = h;
        multiplier[i] = h * 1.4142133;
        inverse[i] = 0.70710689 / h;
        channelMax[i] = (uint64_t{1} << channelBits[i]) - 1;
    }
}

uint64_t QuatCompressor::Compress(Engine::Quaternion q) const
{
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        q = Engine::Quaternion::Identity();
    const float v[4] = {q.x, q.y, q.z, q.w};
    // Between x and y, and between z and w, the later wins a tie; the z/w winner wins a tie with
    // the x/y one.
    const int32_t xy = std::fabs(v[0]) > std::fabs(v[1]) ? 0 : 1;
    const int32_t zw = std::fabs(v[2]) > std::fabs(v[3]) ? 2 : 3;
    const int32_t dropped = std::fabs(v[xy]) > std::fabs(v[zw]) ? xy : zw;
    const bool positive = v[dropped] >= 0.0f;

    uint64_t packed = 0;
    int32_t shift = 0;
    size_t channel = 0;
    for (int32_t i = 0; i < 4; ++i)
    {
        if (i == dropped)
            continue;
        const double scaled = positive ? half[channel] + v[i] * multiplier[channel]
                                       : half[channel] - v[i] * multiplier[channel];
        // A rotation that is not of unit length could reach past the channel; keep it inside.
        const double stored = std::clamp(std::trunc(scaled), 0.0, static_cast<double>(channelMax[channel]));
        packed |= static_cast<uint64_t>(stored) << shift;
        shift += channelBits[channel];
        ++channel;
    }
    packed |= static_cast<uint64_t>(dropped) << shift;
    return packed;
}

Engine::Quaternion QuatCompressor::Decompress(uint64_t compressed) const
{
    double c[3];
    int32_t shift = 0;
    for (size_t i = 0; i < 3; ++i)
    {
        const uint64_t stored = (compressed >> shift) & channelMax[i];
        c[i] = (static_cast<double>(stored) - half[i]) * inverse[i];
        shift += channelBits[i];
    }
    const auto dropped = static_cast<int32_t>((compressed >> shift) & 3u);
    const double missing = std::sqrt(std::max(0.0, 1.0 - (c[0] * c[0] + c[1] * c[1] + c[2] * c[2])));
    float v[4];
    size_t channel = 0;
    for (int32_t i = 0; i < 4; ++i)
        v[i] = static_cast<float>(i == dropped ? missing : c[channel++]);
    return {v[0], v[1], v[2], v[3]};
}

} // namespace Corvid::Compression
