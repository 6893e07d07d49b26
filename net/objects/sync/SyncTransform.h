#pragma once
// Replicates an object's position, rotation and scale through the tick engine: the controller
// captures the transform every network tick (from its rigid body when it has one), quantises it
// and writes it into the object's payload; the other peers apply the snapshot frame and blend
// toward the target frame every rendered frame. A teleport travels as an extra transform and is
// never blended across.
//
// Section: has content (1); extra (1); the extra transform when extra is set (the teleport target,
// or a repeat of the transform once it stopped changing); the transform. A received frame whose
// transform is not finite is refused: it reads as empty, and the refusal is counted and logged.
#include "engine/scene/Ref.h"
#include "net/objects/sync/FramedSyncObject.h"
#include "net/objects/sync/TransformCompressor.h"

#include <cstdint>
#include <span>

namespace Engine
{
class FieldVisitor;
class Rigidbody;
} // namespace Engine

namespace Corvid::Network
{

class SyncTransform;

enum class Interpolation : int32_t
{
    None = 0,
    Linear = 1,
    CatmullRom = 2,
};

class SyncTransformFrame final : public FrameBase
{
public:
    static constexpr int32_t kClearedParent = -2;

    bool hasTeleported = false;
    Compression::TransformValues m;
    Compression::CompressedTransform cm;
    SyncTransform* owner = nullptr;
    Compression::TransformValues telem;
    Compression::CompressedTransform telecm;
    int32_t parentHash = kClearedParent;
    int32_t telePparentHash = kClearedParent;

    // The transform a peer shows for this frame: the teleport target when it teleported.
    const Compression::TransformValues& Shown() const { return hasTeleported ? telem : m; }

    void CopyFrom(const FrameBase& sourceFrame) override;
    void Clear() override;
};

class SyncTransform final : public FramedSyncObject<SyncTransformFrame>,
                            public IOnNetSerialize,
                            public IOnCaptureState
{
public:
    using Frame = SyncTransformFrame;

    SyncTransform();

    // --- settings (template data) ---
    Interpolation interpolation = Interpolation::Linear;
    float extrapolateRatio = 0.5f;
    float teleportThreshold = 5.0f;
    bool teleportReliable = false;
    Compression::TransformCompressor transformCompressor;
    // The settings as template data; both ends of a connection read the same template.
    void Fields(Engine::FieldVisitor& f);

    // Only on the controller: the transform before the jump is kept (once per capture) and the next
    // frame carries the jump as a teleport.
    void FlagTeleport();
    bool HasTeleported() const { return hasTeleported; }
    bool SkipInterpolation() const { return skipInterpolation; }
    float TeleportThresholdSqrMag() const { return teleportThresholdSqrMag; }
    // Received frames whose transform is not finite; they read as empty.
    uint32_t RefusedFrames() const { return refusedFrames; }
    // Rebuilt frames whose blend or extrapolation left the float range; each kept its known end.
    uint32_t OverflowedRebuilds() const { return overflowedRebuilds; }

    // --- tick engine ---
    void OnCaptureCurrentState(int32_t frameId) override;
    SerializationFlags OnNetSerialize(int32_t frameId, std::span<uint8_t> buffer, int32_t& bitposition,
                                      SerializationFlags writeFlags) override;
    void OnNetDeserialize(int32_t originFrameId, std::span<const uint8_t> buffer, int32_t& bitposition,
                          int32_t arrival) override;
    bool SkipWhenEmpty() const override { return SyncObject::SkipWhenEmpty(); }
    bool OnInterpolate(int32_t snapFrameId, int32_t targFrameId, float t) override;

    void OnNetCreated() override;

    bool allowInterpolation = true;
    bool allowReconstructionOfEmpty = true;
    int32_t teleNewParentId = 0;

protected:
    void ApplySnapshot(Frame& snapshot, Frame& target, bool snapIsValid, bool targIsValid) override;
    bool AllowInterpolation() const override { return allowInterpolation; }
    bool AllowReconstructionOfEmpty() const override { return allowReconstructionOfEmpty; }
    void InterpolateFrame(Frame& targ, Frame& start, Frame& end, float t) override;
    void ExtrapolateFrame(Frame& prev, Frame& snap, Frame& targ) override;
    void PopulateFrames() override;

private:
    Compression::TransformValues CurrentValues() const;
    void Apply(const Compression::TransformValues& values);
    void CountOverflowedRebuild(int32_t frameId);

    float teleportThresholdSqrMag = 25.0f;
    bool hasTeleported = false;
    Compression::TransformValues preTeleportM;
    Compression::CompressedTransform preTeleportCM;
    Engine::Ref<Engine::Rigidbody> rb;
    Frame* prevSentFrame = nullptr;
    bool prevEqualed = false;
    bool skipInterpolation = false;
    uint32_t refusedFrames = 0;
    uint32_t overflowedRebuilds = 0;
};

} // namespace Corvid::Network
