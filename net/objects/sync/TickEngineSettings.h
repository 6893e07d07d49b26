#pragma once
// The tick engine's settings asset and the values derived from it once at start-up.
#include <cstdint>

namespace Corvid::Network
{

enum class LogInfoLevel : int32_t
{
    All = 0,
    WarningsAndErrors = 1,
    ErrorsOnly = 2,
    None = 3,
};

enum class FrameCountEnum : int32_t
{
    FrameCount12 = 12,
    FrameCount30 = 30,
    FrameCount60 = 60,
    FrameCount120 = 120,
};

class TickEngineSettings
{
public:
    // --- stored values ---
    bool enableTickEngine = true;
    bool sendWhenSolo = false;
    bool hijackPhysics = true;
    int32_t aheadTicks = 3;
    LogInfoLevel logLevel = LogInfoLevel::WarningsAndErrors;
    FrameCountEnum _frameCount = FrameCountEnum::FrameCount30;
    int32_t _targetBufferSize = 2;
    int32_t _maxBufferSize = 3;
    int32_t _minBufferSize = 1;
    int32_t _ticksBeforeGrow = 8;
    int32_t _ticksBeforeShrink = 5;
    int32_t _sendEveryXTick = 3;

    // --- derived by CalculateBufferValues ---
    int32_t frameCount = 30;
    int32_t targetBufferSize = 2;
    int32_t maxBufferSize = 3;
    int32_t minBufferSize = 1;
    int32_t ticksBeforeGrow = 8;
    int32_t ticksBeforeShrink = 5;
    int32_t sendEveryXTick = 3;
    int32_t halfFrameCount = 15;
    int32_t thirdFrameCount = 10;
    int32_t quaterFrameCount = 7;
    int32_t frameCountBits = 5;
    static constexpr int32_t subFrameCountBits = 4;
    float fixedDt = 0.02f;
    float netTickInterval = 0.06f;
    float netTickIntervalInv = 1.0f / 0.06f;
    float targetBufferInterval = 0.12f;
    float secondsOfBuffer = 1.8f;
    float secondsOfHalfBuffer = 0.9f;
    float bufferTargSecs = 0.12f;
    int32_t MaxKeyframes = 10;

    // Computes the derived values from the stored ones and the platform's fixed step length.
    void CalculateBufferValues(float fixedDt);
    // The start-up hook: CalculateBufferValues with the engine's fixed step.
    void Bootstrap();
};

} // namespace Corvid::Network
