#include "net/objects/sync/FloatCompressor.h"

#include "engine/assets/FieldVisitor.h"
#include "net/objects/sync/HalfUtilities.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace Corvid::Compression
{

namespace
{
int32_t BitsForCodes(double codes)
{
    // The smallest width whose largest code reaches `codes`.
    if (!(codes > 0.0))
        return 1;
    const double width = std::ceil(std::log2(codes + 1.0));
    return static_cast<int32_t>(std::clamp(width, 1.0, 32.0));
}
} // namespace

FloatCompressor::FloatCompressor(TRSType trsType, Axis axis, int32_t bits, float min, float max,
                                 bool accurateCenter, OutOfBoundsHandling outOfBounds)
    : axis(axis), accurateCenter(accurateCenter), outOfBoundsHandling(outOfBounds), _min(min), _max(max),
      _trsType(trsType)
{
    _bits.fill(bits);
    Initialize();
}

FloatCompressor FloatCompressor::Uncompressed(TRSType trsType, Axis axis)
{
    FloatCompressor c;
    c._trsType = trsType;
    c.axis = axis;
    c._bitsDeterminedBy = BitsDeterminedBy::Uncompressed;
    c.Initialize();
    return c;
}

FloatCompressor FloatCompressor::HalfFloat(TRSType trsType, Axis axis)
{
    FloatCompressor c;
    c._trsType = trsType;
    c.axis = axis;
    c._bitsDeterminedBy = BitsDeterminedBy::HalfFloat;
    c.Initialize();
    return c;
}

FloatCompressor FloatCompressor::Disabled(TRSType trsType, Axis axis)
{
    FloatCompressor c;
    c._trsType = trsType;
    c.axis = axis;
    c.enabled = false;
    c._bitsDeterminedBy = BitsDeterminedBy::Disabled;
    c.Initialize();
    return c;
}

int32_t FloatCompressor::BitsFor(int32_t level) const
{
    switch (_bitsDeterminedBy)
    {
    case BitsDeterminedBy::Uncompressed:
        return 32;
    case BitsDeterminedBy::HalfFloat:
        return 16;
    case BitsDeterminedBy::Disabled:
        return 0;
    case BitsDeterminedBy::Resolution:
        return BitsForCodes(static_cast<double>(range) * _resolution) + (accurateCenter ? 1 : 0);
    case BitsDeterminedBy::Precision:
        return BitsForCodes(_precision > 0.0f ? range / _precision : 0.0) + (accurateCenter ? 1 : 0);
    case BitsDeterminedBy::SetBits:
        break;
    }
    return std::clamp(_bits[static_cast<size_t>(level)], 0, 32);
}

void FloatCompressor::Fields(Engine::FieldVisitor& f)
{
    f.Field("axis", axis);
    f.Field("enabled", enabled);
    f.Field("accurateCenter", accurateCenter);
    f.Field("outOfBoundsHandling", outOfBoundsHandling);
    f.Field("bitsDeterminedBy", _bitsDeterminedBy);
    std::vector<int32_t> levels(_bits.begin(), _bits.end());
    f.Field("bits", levels);
    // One count stands for every culling level.
    for (size_t i = 0; i < _bits.size() && !levels.empty(); ++i)
        _bits[i] = std::clamp(levels[std::min(i, levels.size() - 1)], 0, 32);
    float min = _min;
    float max = _max;
    f.Field("min", min);
    f.Field("max", max);
    if (std::isfinite(min) && std::isfinite(max))
    {
        _min = min;
        _max = max;
    }
    float resolution = _resolution;
    float precision = _precision;
    f.Field("resolution", resolution);
    f.Field("precision", precision);
    if (std::isfinite(resolution) && resolution >= 0.0f)
        _resolution = resolution;
    if (std::isfinite(precision) && precision >= 0.0f)
        _precision = precision;
    f.Field("trsType", _trsType);
    f.Field("limitRange", _limitRange);
    f.Field("useHalfRangeX", _useHalfRangeX);
    Initialize();
}

void FloatCompressor::Initialize()
{
    if (_trsType == TRSType::Euler && !_limitRange)
    {
        const bool half = axis == Axis::X && _useHalfRangeX;
        _min = half ? -90.0f : -180.0f;
        _max = half ? 90.0f : 180.0f;
    }
    actualMin = std::min(_min, _max);
    actualMax = std::max(_min, _max);
    range = actualMax - actualMin;
    centerValue = actualMin + range / 2.0f;
    rotationMaxValue = actualMin + 360.0f;
    wrappoint = actualMin + range / 2.0f + 180.0f;
    for (int32_t level = 0; level < kCullingLevels; ++level)
    {
        const size_t i = static_cast<size_t>(level);
        const int32_t b = std::min(BitsFor(level), 32);
        bits[i] = b;
        uint64_t maxCode = b > 0 ? (uint64_t{1} << b) - 1 : 0;
        if (accurateCenter && b > 0)
            maxCode -= 1;
        maxEncodedVal[i] = static_cast<uint32_t>(maxCode);
        centerEncodedValue[i] = static_cast<uint32_t>(maxCode / 2);
        encoder[i] = range > 0.0f ? static_cast<double>(maxCode) / range : 0.0;
        decoder[i] = maxCode > 0 ? static_cast<double>(range) / static_cast<double>(maxCode) : 0.0;
    }
}

uint32_t FloatCompressor::Compress(float value, BitCullingLevel level) const
{
    if (_bitsDeterminedBy == BitsDeterminedBy::Uncompressed)
        return std::bit_cast<uint32_t>(value);
    if (_bitsDeterminedBy == BitsDeterminedBy::HalfFloat)
        return HalfUtilities::Pack(value);
    const size_t i = static_cast<size_t>(level);
    if (bits[i] == 0)
        return 0;
    // A non-finite value has no code; the centre is the least surprising stand-in.
    if (std::isnan(value))
        return centerEncodedValue[i];
    double v = value;
    if (outOfBoundsHandling == OutOfBoundsHandling::Clamp)
    {
        // Angles wrap into actualMin .. actualMin + 360 by whole turns.
        if (_trsType == TRSType::Euler && std::isfinite(v))
        {
            if (v < actualMin)
                v += 360.0 * std::ceil((actualMin - v) / 360.0);
            if (v > rotationMaxValue)
                v -= 360.0 * std::ceil((v - rotationMaxValue) / 360.0);
        }
        v = std::clamp(v, static_cast<double>(actualMin), static_cast<double>(actualMax));
    }
    else if (outOfBoundsHandling == OutOfBoundsHandling::Loop && range > 0.0f && std::isfinite(v))
    {
        v = std::fmod(v - actualMin, static_cast<double>(range));
        if (v < 0.0)
            v += range;
        v += actualMin;
    }
    // Halves to even (the default rounding mode); a value out of bounds under Allow keeps its code's
    // low bits, as the channel width decides.
    const double code = std::nearbyint((v - actualMin) * encoder[i]);
    // NaN when an infinite value meets an empty range (infinity times a zero scale).
    if (!(code > 0.0))
        return 0;
    if (outOfBoundsHandling == OutOfBoundsHandling::Allow)
        return static_cast<uint32_t>(static_cast<uint64_t>(std::min(code, 4294967295.0)));
    return static_cast<uint32_t>(std::min(code, static_cast<double>(maxEncodedVal[i])));
}

float FloatCompressor::Decompress(uint32_t encoded, BitCullingLevel level) const
{
    if (_bitsDeterminedBy == BitsDeterminedBy::Uncompressed)
        return std::bit_cast<float>(encoded);
    if (_bitsDeterminedBy == BitsDeterminedBy::HalfFloat)
        return HalfUtilities::Unpack(static_cast<uint16_t>(encoded));
    const size_t i = static_cast<size_t>(level);
    if (bits[i] == 0)
        return 0.0f;
    if (accurateCenter && encoded == centerEncodedValue[i])
        return centerValue;
    if (encoded == 0)
        return actualMin;
    if (encoded == maxEncodedVal[i])
        return actualMax;
    return static_cast<float>(encoded * decoder[i] + actualMin);
}

} // namespace Corvid::Compression
