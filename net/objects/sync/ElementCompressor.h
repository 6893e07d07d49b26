#pragma once
// Quantises one element of a transform: a 3-vector axis by axis, a uniform scale with one channel,
// or a rotation as a compressed quaternion or as three Euler channels.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/objects/sync/FloatCompressor.h"
#include "net/objects/sync/QuatCompressor.h"

#include <array>
#include <cstdint>
#include <span>

namespace Corvid::Compression
{

// One unsigned code per axis, or the quaternion's code.
struct CompressedElement
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint64_t quat = 0;
    friend bool operator==(const CompressedElement&, const CompressedElement&) = default;
};

// Which axes a write or read covers.
enum class IncludedAxes : int32_t
{
    None = 0,
    X = 1,
    Y = 2,
    Z = 4,
    XYZ = 7,
};

class ElementCompressor
{
public:
    ElementCompressor() = default;
    // Position, scale or Euler angles axis by axis.
    ElementCompressor(TRSType trsType, FloatCompressor x, FloatCompressor y, FloatCompressor z,
                      bool local = false);
    // A uniform scale in one channel.
    static ElementCompressor Uniform(FloatCompressor uniform, bool local = true);
    // A rotation as a quaternion of `bits` bits.
    static ElementCompressor QuaternionRotation(int32_t bits, bool local = false);
    static ElementCompressor Disabled(TRSType trsType);

    TRSType _trsType = TRSType::Generic;
    FloatCompressor _xcompressor;
    FloatCompressor _ycompressor;
    FloatCompressor _zcompressor;
    FloatCompressor _ucompressor;
    QuatCompressor _qcompressor;
    bool local = false;
    bool uniform = false;
    bool enabled = true;

    // Caches the per-axis bit counts; call after changing the configuration.
    void Initialize();
    // The configuration as template data: "trsType", "local", "uniform", "enabled", the channels "x",
    // "y", "z", "u" and the rotation's "quaternionBits".
    void Fields(Engine::FieldVisitor& f);

    int32_t TotalBits(BitCullingLevel level = BitCullingLevel::NoCulling) const
    {
        return totalBits[static_cast<size_t>(level)];
    }
    bool Enabled(BitCullingLevel level = BitCullingLevel::NoCulling) const { return TotalBits(level) > 0; }

    CompressedElement Compress(Engine::Vector3 value) const;
    CompressedElement Compress(Engine::Quaternion rotation) const;
    Engine::Vector3 DecompressVector(const CompressedElement& element) const;
    Engine::Quaternion DecompressRotation(const CompressedElement& element) const;

    void Write(const CompressedElement& element, std::span<uint8_t> buffer, int32_t& bitposition,
               IncludedAxes axes = IncludedAxes::XYZ,
               BitCullingLevel level = BitCullingLevel::NoCulling) const;
    void Read(CompressedElement& element, std::span<const uint8_t> buffer, int32_t& bitposition,
              IncludedAxes axes = IncludedAxes::XYZ,
              BitCullingLevel level = BitCullingLevel::NoCulling) const;

private:
    std::array<int32_t, FloatCompressor::kCullingLevels> totalBits{};
};

} // namespace Corvid::Compression
