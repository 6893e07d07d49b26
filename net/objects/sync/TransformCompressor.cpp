#include "net/objects/sync/TransformCompressor.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace Corvid::Compression
{

namespace
{
ElementCompressor DefaultPosition()
{
    return {TRSType::Position, FloatCompressor::HalfFloat(TRSType::Position, Axis::X),
            FloatCompressor::HalfFloat(TRSType::Position, Axis::Y),
            FloatCompressor::HalfFloat(TRSType::Position, Axis::Z)};
}
} // namespace

TransformCompressor::TransformCompressor()
    : TransformCompressor(DefaultPosition(), ElementCompressor::QuaternionRotation(44),
                          ElementCompressor::Disabled(TRSType::Scale))
{
}

TransformCompressor::TransformCompressor(ElementCompressor position, ElementCompressor rotation,
                                         ElementCompressor scale)
    : posCompressor(position), rotCompressor(rotation), sclCompressor(scale)
{
    Initialize();
}

void TransformCompressor::Fields(Engine::FieldVisitor& f)
{
    f.Field("position", posCompressor);
    f.Field("rotation", rotCompressor);
    f.Field("scale", sclCompressor);
    Initialize();
}

void TransformCompressor::Initialize()
{
    posCompressor.Initialize();
    rotCompressor.Initialize();
    sclCompressor.Initialize();
    for (int32_t level = 0; level < FloatCompressor::kCullingLevels; ++level)
    {
        const auto l = static_cast<BitCullingLevel>(level);
        cachedBits[level] =
            posCompressor.TotalBits(l) + rotCompressor.TotalBits(l) + sclCompressor.TotalBits(l);
    }
}

int32_t TransformCompressor::TotalBits(BitCullingLevel level) const
{
    return cachedBits[static_cast<int32_t>(level)];
}

CompressedTransform TransformCompressor::Compress(const TransformValues& values) const
{
    CompressedTransform c;
    if (posCompressor.Enabled())
        c.position = posCompressor.Compress(values.position);
    if (rotCompressor.Enabled())
        c.rotation = rotCompressor.Compress(values.rotation);
    if (sclCompressor.Enabled())
        c.scale = sclCompressor.Compress(values.scale);
    return c;
}

CompressedTransform TransformCompressor::Compress(const Engine::Transform& transform) const
{
    return Compress(Values(transform));
}

TransformValues TransformCompressor::Decompress(const CompressedTransform& c) const
{
    TransformValues v;
    if (posCompressor.Enabled())
        v.position = posCompressor.DecompressVector(c.position);
    if (rotCompressor.Enabled())
        v.rotation = rotCompressor.DecompressRotation(c.rotation);
    if (sclCompressor.Enabled())
        v.scale = sclCompressor.DecompressVector(c.scale);
    return v;
}

void TransformCompressor::Write(const CompressedTransform& c, std::span<uint8_t> buffer, int32_t& bitposition,
                                BitCullingLevel level) const
{
    if (posCompressor.TotalBits(level) > 0)
        posCompressor.Write(c.position, buffer, bitposition, IncludedAxes::XYZ, level);
    if (rotCompressor.TotalBits(level) > 0)
        rotCompressor.Write(c.rotation, buffer, bitposition, IncludedAxes::XYZ, level);
    if (sclCompressor.TotalBits(level) > 0)
        sclCompressor.Write(c.scale, buffer, bitposition, IncludedAxes::XYZ, level);
}

void TransformCompressor::Read(CompressedTransform& c, std::span<const uint8_t> buffer, int32_t& bitposition,
                               BitCullingLevel level) const
{
    if (posCompressor.TotalBits(level) > 0)
        posCompressor.Read(c.position, buffer, bitposition, IncludedAxes::XYZ, level);
    if (rotCompressor.TotalBits(level) > 0)
        rotCompressor.Read(c.rotation, buffer, bitposition, IncludedAxes::XYZ, level);
    if (sclCompressor.TotalBits(level) > 0)
        sclCompressor.Read(c.scale, buffer, bitposition, IncludedAxes::XYZ, level);
}

TransformValues TransformCompressor::Values(const Engine::Transform& t) const
{
    TransformValues v;
    v.position = posCompressor.local ? t.LocalPosition() : t.Position();
    v.rotation = rotCompressor.local ? t.LocalRotation() : t.Rotation();
    v.scale = t.LocalScale();
    return v;
}

TransformValues TransformCompressor::Values(const Engine::Rigidbody& body, const Engine::Transform& t) const
{
    TransformValues v;
    v.position = body.Position();
    v.rotation = body.Rotation();
    v.scale = t.LocalScale();
    return v;
}

void TransformCompressor::Capture(const Engine::Transform& transform, TransformValues& values,
                                  CompressedTransform& compressed) const
{
    compressed = Compress(transform);
    values = Decompress(compressed);
}

void TransformCompressor::Apply(Engine::Transform& t, const TransformValues& v) const
{
    if (posCompressor.Enabled())
    {
        if (posCompressor.local)
            t.SetLocalPosition(v.position);
        else
            t.SetPosition(v.position);
    }
    if (rotCompressor.Enabled())
    {
        if (rotCompressor.local)
            t.SetLocalRotation(v.rotation);
        else
            t.SetRotation(v.rotation);
    }
    if (sclCompressor.Enabled())
        t.SetLocalScale(v.scale);
}

} // namespace Corvid::Compression
