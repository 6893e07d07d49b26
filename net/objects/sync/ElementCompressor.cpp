#include "net/objects/sync/ElementCompressor.h"

#include "engine/assets/FieldVisitor.h"
#include "net/objects/sync/ArraySerializeExt.h"

#include <algorithm>

namespace Corvid::Compression
{

namespace
{
bool Has(IncludedAxes axes, IncludedAxes axis)
{
    return (static_cast<int32_t>(axes) & static_cast<int32_t>(axis)) != 0;
}
} // namespace

ElementCompressor::ElementCompressor(TRSType trsType, FloatCompressor x, FloatCompressor y, FloatCompressor z,
                                     bool local)
    : _trsType(trsType), _xcompressor(x), _ycompressor(y), _zcompressor(z), local(local)
{
    Initialize();
}

ElementCompressor ElementCompressor::Uniform(FloatCompressor uniform, bool local)
{
    ElementCompressor e;
    e._trsType = TRSType::Scale;
    e._ucompressor = uniform;
    e.uniform = true;
    e.local = local;
    e.Initialize();
    return e;
}

ElementCompressor ElementCompressor::QuaternionRotation(int32_t bits, bool local)
{
    ElementCompressor e;
    e._trsType = TRSType::Quaternion;
    e._qcompressor.SetBits(bits);
    e.local = local;
    e.Initialize();
    return e;
}

ElementCompressor ElementCompressor::Disabled(TRSType trsType)
{
    ElementCompressor e;
    e._trsType = trsType;
    e.enabled = false;
    e.Initialize();
    return e;
}

void ElementCompressor::Fields(Engine::FieldVisitor& f)
{
    f.Field("trsType", _trsType);
    f.Field("local", local);
    f.Field("uniform", uniform);
    f.Field("enabled", enabled);
    f.Field("x", _xcompressor);
    f.Field("y", _ycompressor);
    f.Field("z", _zcompressor);
    f.Field("u", _ucompressor);
    int32_t quaternionBits = _qcompressor.Bits();
    f.Field("quaternionBits", quaternionBits);
    if (quaternionBits != _qcompressor.Bits())
        _qcompressor.SetBits(std::clamp(quaternionBits, QuatCompressor::kMinBits, QuatCompressor::kMaxBits));
    Initialize();
}

void ElementCompressor::Initialize()
{
    for (int32_t level = 0; level < FloatCompressor::kCullingLevels; ++level)
    {
        const auto l = static_cast<BitCullingLevel>(level);
        int32_t total = 0;
        if (!enabled)
            total = 0;
        else if (_trsType == TRSType::Quaternion)
            total = _qcompressor.Bits();
        else if (uniform)
            total = _ucompressor.Bits(l);
        else
            total = _xcompressor.Bits(l) + _ycompressor.Bits(l) + _zcompressor.Bits(l);
        totalBits[static_cast<size_t>(level)] = total;
    }
}

CompressedElement ElementCompressor::Compress(Engine::Vector3 value) const
{
    CompressedElement e;
    if (uniform)
    {
        e.x = _ucompressor.Compress(value.x);
        return e;
    }
    e.x = _xcompressor.Compress(value.x);
    e.y = _ycompressor.Compress(value.y);
    e.z = _zcompressor.Compress(value.z);
    return e;
}

CompressedElement ElementCompressor::Compress(Engine::Quaternion rotation) const
{
    if (_trsType == TRSType::Quaternion)
    {
        CompressedElement e;
        e.quat = _qcompressor.Compress(rotation);
        return e;
    }
    return Compress(rotation.EulerAngles());
}

Engine::Vector3 ElementCompressor::DecompressVector(const CompressedElement& e) const
{
    if (uniform)
    {
        const float u = _ucompressor.Decompress(e.x);
        return {u, u, u};
    }
    return {_xcompressor.Decompress(e.x), _ycompressor.Decompress(e.y), _zcompressor.Decompress(e.z)};
}

Engine::Quaternion ElementCompressor::DecompressRotation(const CompressedElement& e) const
{
    if (_trsType == TRSType::Quaternion)
        return _qcompressor.Decompress(e.quat);
    return Engine::Quaternion::Euler(DecompressVector(e));
}

void ElementCompressor::Write(const CompressedElement& e, std::span<uint8_t> buffer, int32_t& bitposition,
                              IncludedAxes axes, BitCullingLevel level) const
{
    if (!enabled)
        return;
    if (_trsType == TRSType::Quaternion)
    {
        ArraySerializeExt::Write(buffer, e.quat, bitposition, _qcompressor.Bits());
        return;
    }
    if (uniform)
    {
        ArraySerializeExt::Write(buffer, e.x, bitposition, _ucompressor.Bits(level));
        return;
    }
    if (Has(axes, IncludedAxes::X))
        ArraySerializeExt::Write(buffer, e.x, bitposition, _xcompressor.Bits(level));
    if (Has(axes, IncludedAxes::Y))
        ArraySerializeExt::Write(buffer, e.y, bitposition, _ycompressor.Bits(level));
    if (Has(axes, IncludedAxes::Z))
        ArraySerializeExt::Write(buffer, e.z, bitposition, _zcompressor.Bits(level));
}

void ElementCompressor::Read(CompressedElement& e, std::span<const uint8_t> buffer, int32_t& bitposition,
                             IncludedAxes axes, BitCullingLevel level) const
{
    if (!enabled)
        return;
    if (_trsType == TRSType::Quaternion)
    {
        e.quat = ArraySerializeExt::Read(buffer, bitposition, _qcompressor.Bits());
        return;
    }
    if (uniform)
    {
        e.x = static_cast<uint32_t>(ArraySerializeExt::Read(buffer, bitposition, _ucompressor.Bits(level)));
        return;
    }
    if (Has(axes, IncludedAxes::X))
        e.x = static_cast<uint32_t>(ArraySerializeExt::Read(buffer, bitposition, _xcompressor.Bits(level)));
    if (Has(axes, IncludedAxes::Y))
        e.y = static_cast<uint32_t>(ArraySerializeExt::Read(buffer, bitposition, _ycompressor.Bits(level)));
    if (Has(axes, IncludedAxes::Z))
        e.z = static_cast<uint32_t>(ArraySerializeExt::Read(buffer, bitposition, _zcompressor.Bits(level)));
}

} // namespace Corvid::Compression
