#pragma once
// The frame mapping and jitter-buffer state of one remote connection. The per-frame stores are
// fixed arrays sized once for the frame count.
#include "net/objects/sync/FastBitMask128.h"

#include <cstdint>
#include <vector>

namespace Corvid::Network
{

// How a received frame stands against the current frame; 2 or more means late.
enum class FrameArrival : int32_t
{
    IsFuture = -1,
    IsTarget = 0,
    IsSnap = 1,
    IsLate = 2,
};

class ConnectionTickOffsets
{
public:
    ConnectionTickOffsets(int32_t connId, int32_t frameCount);

    // Rebuilds the mapping so that originFrameId is due targetBufferSize frames after currentFrameId,
    // and forgets every received frame.
    void Initialize(int32_t originFrameId, int32_t currentFrameId, int32_t targetBufferSize);

    int32_t ConvertFrameLocalToOrigin(int32_t localFrameId) const;
    int32_t ConvertFrameOriginToLocal(int32_t originFrameId) const;

    int32_t connId;
    int32_t originToLocalFrame = 0;
    int32_t localToOriginFrame = 0;
    int32_t numOfSequentialFramesWithTooSmallBuffer = 0;
    int32_t numOfSequentialFramesWithTooLargeBuffer = 0;
    bool frameArrivedTooLate = false;
    bool hadInitialSnapshot = false;
    int32_t advanceCount = 0;
    std::vector<float> frameArriveTime;
    std::vector<float> frameTimeBeforeConsumption;
    // One bit per sender frame id: frame ids and the mask's window operations wrap alike.
    Compression::FastBitMask128 validFrameMask;

private:
    int32_t frameCount;
};

} // namespace Corvid::Network
