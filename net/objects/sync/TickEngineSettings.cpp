#include "net/objects/sync/TickEngineSettings.h"

#include "engine/time/Time.h"
#include "net/objects/sync/BitCounter.h"
#include "net/room/server/room/ViewStateBoard.h"

namespace Corvid::Network
{

void TickEngineSettings::CalculateBufferValues(float fixedDtSeconds)
{
    frameCount = static_cast<int32_t>(_frameCount);
    targetBufferSize = _targetBufferSize;
    maxBufferSize = _maxBufferSize;
    minBufferSize = _minBufferSize;
    ticksBeforeGrow = _ticksBeforeGrow;
    ticksBeforeShrink = _ticksBeforeShrink;
    sendEveryXTick = _sendEveryXTick;
    halfFrameCount = frameCount / 2;
    thirdFrameCount = frameCount / 3;
    quaterFrameCount = frameCount / 4;
    frameCountBits = Compression::BitCounter::UsedBitCount(frameCount);
    fixedDt = fixedDtSeconds;
    netTickInterval = fixedDt * static_cast<float>(sendEveryXTick);
    netTickIntervalInv = 1.0f / netTickInterval;
    targetBufferInterval = fixedDt * static_cast<float>(sendEveryXTick * targetBufferSize);
    secondsOfBuffer = fixedDt * static_cast<float>(sendEveryXTick * frameCount);
    secondsOfHalfBuffer = secondsOfBuffer / 2.0f;
    bufferTargSecs = netTickInterval * static_cast<float>(targetBufferSize);
    MaxKeyframes = static_cast<int32_t>(_frameCount) / 3;
}

void TickEngineSettings::Bootstrap()
{
    CalculateBufferValues(Engine::Time::FixedDeltaTime());
    // The room reads the headers of the state-frame messages it checks.
    Server::ViewStateBoard::Process().SetFrameBits(frameCountBits, subFrameCountBits);
}

} // namespace Corvid::Network
