#include "net/objects/sync/ConnectionTickOffsets.h"

#include <cstddef>
#include <limits>

namespace Corvid::Network
{

ConnectionTickOffsets::ConnectionTickOffsets(int32_t connId, int32_t frameCount)
    : connId(connId), frameArriveTime(static_cast<size_t>(frameCount), 0.0f),
      frameTimeBeforeConsumption(static_cast<size_t>(frameCount), std::numeric_limits<float>::infinity()),
      validFrameMask(frameCount), frameCount(frameCount)
{
}

void ConnectionTickOffsets::Initialize(int32_t originFrameId, int32_t currentFrameId,
                                       int32_t targetBufferSize)
{
    const int32_t x = (currentFrameId + targetBufferSize) % frameCount;
    originToLocalFrame = x - originFrameId;
    if (originToLocalFrame < 0)
        originToLocalFrame += frameCount;
    localToOriginFrame = frameCount - originToLocalFrame;
    if (localToOriginFrame < 0)
        localToOriginFrame += frameCount;
    numOfSequentialFramesWithTooSmallBuffer = 0;
    numOfSequentialFramesWithTooLargeBuffer = 0;
    frameArrivedTooLate = false;
    hadInitialSnapshot = false;
    advanceCount = 0;
    validFrameMask.SetAllFalse();
    for (auto& t : frameTimeBeforeConsumption)
        t = std::numeric_limits<float>::infinity();
}

int32_t ConnectionTickOffsets::ConvertFrameLocalToOrigin(int32_t localFrameId) const
{
    const int32_t f = localToOriginFrame + localFrameId;
    return f >= frameCount ? f - frameCount : f;
}

int32_t ConnectionTickOffsets::ConvertFrameOriginToLocal(int32_t originFrameId) const
{
    const int32_t f = originToLocalFrame + originFrameId;
    return f >= frameCount ? f - frameCount : f;
}

} // namespace Corvid::Network
