#pragma once
// Quantises a whole transform: position, rotation and scale, each by its element compressor and
// each left out of the wire when it has no bits. Both ends of a connection must use the same
// configuration (it comes with the object's template).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/objects/sync/ElementCompressor.h"

#include <cstdint>
#include <span>

namespace Engine
{
class FieldVisitor;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Corvid::Compression
{

// A transform as values.
struct TransformValues
{
    Engine::Vector3 position;
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    Engine::Vector3 scale = Engine::Vector3::One();
};

// The same transform as codes.
struct CompressedTransform
{
    CompressedElement position;
    CompressedElement rotation;
    CompressedElement scale;
    friend bool operator==(const CompressedTransform&, const CompressedTransform&) = default;
};

class TransformCompressor
{
public:
    // Position as three half floats (48 bits), rotation as a 44-bit quaternion, no scale.
    TransformCompressor();
    TransformCompressor(ElementCompressor position, ElementCompressor rotation, ElementCompressor scale);

    ElementCompressor posCompressor;
    ElementCompressor rotCompressor;
    ElementCompressor sclCompressor;

    // Re-reads the bit counts of the elements; call after changing their configuration.
    void Initialize();
    // The configuration as template data: "position", "rotation", "scale".
    void Fields(Engine::FieldVisitor& f);
    int32_t TotalBits(BitCullingLevel level = BitCullingLevel::NoCulling) const;

    CompressedTransform Compress(const TransformValues& values) const;
    // From a scene transform (each element local or world as configured).
    CompressedTransform Compress(const Engine::Transform& transform) const;
    TransformValues Decompress(const CompressedTransform& compressed) const;

    void Write(const CompressedTransform& compressed, std::span<uint8_t> buffer, int32_t& bitposition,
               BitCullingLevel level = BitCullingLevel::NoCulling) const;
    void Read(CompressedTransform& compressed, std::span<const uint8_t> buffer, int32_t& bitposition,
              BitCullingLevel level = BitCullingLevel::NoCulling) const;

    // The values of a scene transform, or of a rigid body (its pose, the transform's scale).
    TransformValues Values(const Engine::Transform& transform) const;
    TransformValues Values(const Engine::Rigidbody& body, const Engine::Transform& transform) const;
    // Reads the scene transform into both forms; `values` are the decompressed codes, so that both
    // ends hold the same quantised transform.
    void Capture(const Engine::Transform& transform, TransformValues& values,
                 CompressedTransform& compressed) const;
    // Sets each element that has bits.
    void Apply(Engine::Transform& transform, const TransformValues& values) const;

private:
    int32_t cachedBits[FloatCompressor::kCullingLevels] = {};
};

} // namespace Corvid::Compression
