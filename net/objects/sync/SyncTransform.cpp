#include "net/objects/sync/SyncTransform.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "net/objects/sync/ArraySerializeExt.h"

#include <bit>
#include <cmath>
#include <string>

namespace Corvid::Network
{

using Compression::ArraySerializeExt;
using Compression::TransformValues;

namespace
{
TransformValues Blend(const TransformValues& a, const TransformValues& b, float t)
{
    TransformValues v;
    v.position = Engine::Vector3::LerpUnclamped(a.position, b.position, t);
    v.rotation = Engine::Quaternion::LerpUnclamped(a.rotation, b.rotation, t);
    v.scale = Engine::Vector3::LerpUnclamped(a.scale, b.scale, t);
    return v;
}

bool Finite(const TransformValues& v)
{
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z) &&
           std::isfinite(v.rotation.x) && std::isfinite(v.rotation.y) && std::isfinite(v.rotation.z) &&
           std::isfinite(v.rotation.w) && std::isfinite(v.scale.x) && std::isfinite(v.scale.y) &&
           std::isfinite(v.scale.z);
}

// The segment p1 -> p2 of a Catmull-Rom spline whose last point continues the last step.
Engine::Vector3 CatmullRom(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, float t)
{
    const Engine::Vector3 p3 = p2 + (p2 - p1);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
} // namespace

void SyncTransformFrame::CopyFrom(const FrameBase& sourceFrame)
{
    FrameBase::CopyFrom(sourceFrame);
    const auto* source = dynamic_cast<const SyncTransformFrame*>(&sourceFrame);
    if (source == nullptr)
        return;
    m = source->hasTeleported ? source->telem : source->m;
    cm = source->hasTeleported ? source->telecm : source->cm;
    hasTeleported = false;
    parentHash = source->parentHash;
}

void SyncTransformFrame::Clear()
{
    FrameBase::Clear();
    hasTeleported = false;
    parentHash = kClearedParent;
}

SyncTransform::SyncTransform()
{
    _applyOrder = ApplyOrderConstants::TRANSFORM;
}

void SyncTransform::Fields(Engine::FieldVisitor& f)
{
    f.Field("interpolation", interpolation);
    f.Field("extrapolateRatio", extrapolateRatio);
    f.Field("teleportThreshold", teleportThreshold);
    f.Field("teleportReliable", teleportReliable);
    f.Field("transformCompressor", transformCompressor);
    if (!std::isfinite(extrapolateRatio))
        extrapolateRatio = 0.5f;
    if (!std::isfinite(teleportThreshold))
        teleportThreshold = 5.0f;
}

void SyncTransform::OnNetCreated()
{
    FramedSyncObject::OnNetCreated();
    teleportThresholdSqrMag = teleportThreshold > 0.0f ? teleportThreshold * teleportThreshold : 0.0f;
    rb = GetComponent<Engine::Rigidbody>();
}

void SyncTransform::PopulateFrames()
{
    FramedSyncObject::PopulateFrames();
    for (auto& frame : frames)
        frame->owner = this;
}

TransformValues SyncTransform::CurrentValues() const
{
    if (const Engine::Rigidbody* body = rb.Get())
        return transformCompressor.Values(*body, *GetTransform());
    return transformCompressor.Values(*GetTransform());
}

void SyncTransform::Apply(const TransformValues& values)
{
    transformCompressor.Apply(*GetTransform(), values);
}

void SyncTransform::FlagTeleport()
{
    if (!IsMine())
        return;
    if (!hasTeleported)
    {
        preTeleportCM = transformCompressor.Compress(CurrentValues());
        preTeleportM = transformCompressor.Decompress(preTeleportCM);
    }
    hasTeleported = true;
}

void SyncTransform::OnCaptureCurrentState(int32_t frameId)
{
    if (frameId < 0 || frameId >= static_cast<int32_t>(frames.size()))
        return;
    Frame& frame = *frames[static_cast<size_t>(frameId)];
    frame.parentHash = teleNewParentId;
    frame.hasTeleported = hasTeleported;
    if (hasTeleported)
    {
        frame.m = preTeleportM;
        frame.cm = preTeleportCM;
        transformCompressor.Capture(*GetTransform(), frame.telem, frame.telecm);
        // The controller lands where its peers will put it.
        Apply(frame.telem);
        hasTeleported = false;
        return;
    }
    frame.cm = transformCompressor.Compress(CurrentValues());
    frame.m = transformCompressor.Decompress(frame.cm);
}

SerializationFlags SyncTransform::OnNetSerialize(int32_t frameId, std::span<uint8_t> buffer,
                                                 int32_t& bitposition, SerializationFlags writeFlags)
{
    if (frameId < 0 || frameId >= static_cast<int32_t>(frames.size()))
    {
        ArraySerializeExt::WriteBool(buffer, false, bitposition);
        return SerializationFlags::None;
    }
    Frame& frame = *frames[static_cast<size_t>(frameId)];
    const bool teleported = frame.hasTeleported;
    const bool forced = HasFlag(writeFlags, SerializationFlags::NewConnection) || teleported;
    if (!forced && !IsActiveAndEnabled())
    {
        ArraySerializeExt::WriteBool(buffer, false, bitposition);
        return SerializationFlags::None;
    }
    const bool keyframe = IsKeyframe(frameId);
    const bool equal = prevSentFrame != nullptr && prevSentFrame->cm == frame.cm;
    const bool wasEqual = prevEqualed;
    prevEqualed = equal;
    if (!forced && !keyframe && ((equal && wasEqual) || !useDeltas))
    {
        ArraySerializeExt::WriteBool(buffer, false, bitposition);
        prevSentFrame = &frame;
        return SerializationFlags::None;
    }
    ArraySerializeExt::WriteBool(buffer, true, bitposition);
    const bool extra = equal || teleported;
    ArraySerializeExt::WriteBool(buffer, extra, bitposition);
    if (teleported)
        transformCompressor.Write(frame.telecm, buffer, bitposition);
    else if (equal)
        transformCompressor.Write(frame.cm, buffer, bitposition);
    transformCompressor.Write(frame.cm, buffer, bitposition);
    frame.m = transformCompressor.Decompress(frame.cm);
    prevSentFrame = &frame;
    return extra && teleportReliable ? SerializationFlags::HasContent | SerializationFlags::ForceReliable
                                     : SerializationFlags::HasContent;
}

void SyncTransform::OnNetDeserialize(int32_t originFrameId, std::span<const uint8_t> buffer,
                                     int32_t& bitposition, int32_t)
{
    const bool inRing = originFrameId >= 0 && originFrameId < static_cast<int32_t>(frames.size()) - 1;
    Frame& frame = IsMine() || !inRing ? *offtickFrame : *frames[static_cast<size_t>(originFrameId)];
    if (!ArraySerializeExt::ReadBool(buffer, bitposition))
    {
        frame.content = FrameContents::Empty;
        return;
    }
    frame.content = FrameContents::Complete;
    frame.parentHash = teleNewParentId;
    frame.hasTeleported = ArraySerializeExt::ReadBool(buffer, bitposition);
    if (frame.hasTeleported)
    {
        transformCompressor.Read(frame.telecm, buffer, bitposition);
        frame.telem = transformCompressor.Decompress(frame.telecm);
    }
    transformCompressor.Read(frame.cm, buffer, bitposition);
    frame.m = transformCompressor.Decompress(frame.cm);
    // A half or raw float channel carries infinities and not-a-number; such a frame brings nothing.
    if (!Finite(frame.m) || (frame.hasTeleported && !Finite(frame.telem)))
    {
        frame.content = FrameContents::Empty;
        frame.hasTeleported = false;
        ++refusedFrames;
        if (std::has_single_bit(refusedFrames))
            Engine::Log::Warning("Refused a transform of " + GetName() + " controlled by actor " +
                                 std::to_string(ControllerActorNr()) + " that is not finite (" +
                                 std::to_string(refusedFrames) + " so far).");
    }
}

void SyncTransform::ApplySnapshot(Frame& snapshot, Frame& target, bool, bool)
{
    if (snapshot.content == FrameContents::Empty || target.content == FrameContents::Empty)
        return;
    target.parentHash = teleNewParentId;
    skipInterpolation = !snapshot.hasTeleported && teleportThresholdSqrMag > 0.0f &&
                        (target.m.position - snapshot.m.position).SqrMagnitude() > teleportThresholdSqrMag;
    Apply(snapshot.Shown());
}

bool SyncTransform::OnInterpolate(int32_t snapFrameId, int32_t targFrameId, float t)
{
    if (skipInterpolation || !FramedSyncObject::OnInterpolate(snapFrameId, targFrameId, t) ||
        interpolation == Interpolation::None)
        return false;
    const int32_t F = static_cast<int32_t>(frames.size()) - 1;
    if (snapFrameId < 0 || snapFrameId >= F || targFrameId < 0 || targFrameId >= F)
        return false;
    const Frame& snap = *frames[static_cast<size_t>(snapFrameId)];
    const Frame& targ = *frames[static_cast<size_t>(targFrameId)];
    if (snap.content == FrameContents::Empty || targ.content == FrameContents::Empty ||
        snap.parentHash != targ.parentHash)
        return false;
    if (interpolation == Interpolation::Linear)
    {
        Apply(Blend(snap.Shown(), targ.m, Engine::Mathf::Clamp01(t)));
        return true;
    }
    const Frame& prev = *frames[static_cast<size_t>((snapFrameId + F - 1) % F)];
    const TransformValues& start = snap.Shown();
    const TransformValues& before = prev.content == FrameContents::Empty ? start : prev.Shown();
    TransformValues v = Blend(start, targ.m, t);
    v.position = CatmullRom(before.position, start.position, targ.m.position, t);
    Apply(v);
    return true;
}

void SyncTransform::InterpolateFrame(Frame& targ, Frame& start, Frame& end, float t)
{
    if (start.parentHash == Frame::kClearedParent)
    {
        targ.content = FrameContents::Empty;
        return;
    }
    if (start.parentHash != end.parentHash)
        return;
    targ.CopyFrom(end);
    // Raw channels can hold values whose blend overflows; such a frame keeps the later end.
    const TransformValues blended = Blend(start.Shown(), end.m, t);
    if (!Finite(blended))
    {
        CountOverflowedRebuild(targ.frameId);
        return;
    }
    targ.m = blended;
    targ.cm = transformCompressor.Compress(targ.m);
}

void SyncTransform::CountOverflowedRebuild(int32_t frameId)
{
    ++overflowedRebuilds;
    // Logged at powers of two only: a raw channel can overflow on every tick.
    if (std::has_single_bit(overflowedRebuilds))
        Engine::Log::Warning("Rebuilt frame " + std::to_string(frameId) + " of " + GetName() +
                             " would leave the float range; kept its known end (" +
                             std::to_string(overflowedRebuilds) + " so far).");
}

void SyncTransform::ExtrapolateFrame(Frame& prev, Frame& snap, Frame& targ)
{
    if (snap.content == FrameContents::Empty)
    {
        Engine::Log::Error(
            std::to_string(targ.frameId) +
            " Failed to extrapolate due to empty snapshot. Failsafing to current transform value.");
        targ.content = FrameContents::Empty;
        return;
    }
    targ.CopyFrom(snap);
    targ.parentHash = teleNewParentId;
    if (snap.hasTeleported || prev.content == FrameContents::Empty)
        return;
    if (prev.content == FrameContents::Complete && (prev.parentHash == Frame::kClearedParent ||
                                                    prev.hasTeleported || prev.parentHash != snap.parentHash))
        return;
    const TransformValues& from =
        prev.hasTeleported && prev.content != FrameContents::Complete ? prev.telem : prev.m;
    // Beyond the snapshot the blend can overflow; the snapshot itself is the safe guess.
    const TransformValues extrapolated = Blend(from, snap.m, 1.0f + extrapolateRatio);
    if (!Finite(extrapolated))
    {
        CountOverflowedRebuild(targ.frameId);
        return;
    }
    targ.m = extrapolated;
    targ.cm = transformCompressor.Compress(targ.m);
}

} // namespace Corvid::Network
