#pragma once
// Quantises one float channel to a configured number of bits: the raw 32 bits, a half float, or a
// code over a range (min .. max) that decodes the end points, and with an accurate centre the
// middle, exactly.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine
{
class FieldVisitor;
}

namespace Corvid::Compression
{

enum class TRSType : int32_t
{
    Position = 0,
    Euler = 1,
    Quaternion = 2,
    Scale = 3,
    Generic = 4,
    Normal = 5,
};

enum class Axis : int32_t
{
    X = 0,
    Y = 1,
    Z = 2,
    Uniform = 3,
    Generic = 4,
};

enum class BitsDeterminedBy : int32_t
{
    Uncompressed = -5,
    HalfFloat = -4,
    Resolution = -3,
    Precision = -2,
    SetBits = -1,
    Disabled = 0,
};

enum class OutOfBoundsHandling : int32_t
{
    Allow = 0,
    Clamp = 1,
    Loop = 2,
};

enum class BitCullingLevel : int32_t
{
    NoCulling = 0,
    DropThird = 1,
    DropHalf = 2,
    DropAll = 3,
};

class FloatCompressor
{
public:
    static constexpr int32_t kCullingLevels = 4;

    FloatCompressor() { Initialize(); }
    // A channel over min .. max in `bits` bits at every culling level.
    FloatCompressor(TRSType trsType, Axis axis, int32_t bits, float min, float max, bool accurateCenter,
                    OutOfBoundsHandling outOfBounds = OutOfBoundsHandling::Clamp);
    // A channel of 32 raw bits or of 16 half-float bits (the range does not matter).
    static FloatCompressor Uncompressed(TRSType trsType, Axis axis);
    static FloatCompressor HalfFloat(TRSType trsType, Axis axis);
    static FloatCompressor Disabled(TRSType trsType, Axis axis);

    // --- configuration (template data); call Initialize after changing it ---
    Axis axis = Axis::X;
    bool enabled = true;
    bool accurateCenter = true;
    OutOfBoundsHandling outOfBoundsHandling = OutOfBoundsHandling::Clamp;
    BitsDeterminedBy _bitsDeterminedBy = BitsDeterminedBy::SetBits;
    std::array<int32_t, kCullingLevels> _bits{16, 16, 16, 16};
    float _min = -100.0f;
    float _max = 100.0f;
    // Values per unit (Resolution) or the largest error (Precision) that decide the bits.
    float _resolution = 100.0f;
    float _precision = 0.01f;
    TRSType _trsType = TRSType::Generic;
    bool _limitRange = true;
    bool _useHalfRangeX = false;

    // Derives the values below from the configuration.
    void Initialize();
    // The configuration as template data ("bitsDeterminedBy", "bits", "min", "max", ...); derives the rest.
    void Fields(Engine::FieldVisitor& f);

    int32_t Bits(BitCullingLevel level = BitCullingLevel::NoCulling) const
    {
        return enabled ? bits[static_cast<size_t>(level)] : 0;
    }
    uint32_t Compress(float value, BitCullingLevel level = BitCullingLevel::NoCulling) const;
    float Decompress(uint32_t encoded, BitCullingLevel level = BitCullingLevel::NoCulling) const;

    float actualMin = 0.0f;
    float actualMax = 0.0f;
    float range = 0.0f;
    float centerValue = 0.0f;
    float rotationMaxValue = 0.0f;
    float wrappoint = 0.0f;
    uint32_t MaxEncodedVal(BitCullingLevel level = BitCullingLevel::NoCulling) const
    {
        return maxEncodedVal[static_cast<size_t>(level)];
    }
    uint32_t CenterEncodedValue(BitCullingLevel level = BitCullingLevel::NoCulling) const
    {
        return centerEncodedValue[static_cast<size_t>(level)];
    }

private:
    int32_t BitsFor(int32_t level) const;

    std::array<int32_t, kCullingLevels> bits{};
    std::array<uint32_t, kCullingLevels> maxEncodedVal{};
    std::array<uint32_t, kCullingLevels> centerEncodedValue{};
    std::array<double, kCullingLevels> encoder{};
    std::array<double, kCullingLevels> decoder{};
};

} // namespace Corvid::Compression
