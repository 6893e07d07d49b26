#pragma once
// How the bots share the server frame. Bots are the server's main load, and bots made together at a
// level start would otherwise wake together:
//   - a periodic bot routine keeps its period, but its first wake-up comes a bot-number fraction of a
//     period early (`FirstWait`), which spreads the bots over the period;
//   - bot behaviour trees tick every second frame, alternate bots on alternate frames;
//   - bots that re-plan every frame re-plan every 4th frame instead, slot by bot number.
#include <cstdint>

namespace Engine
{
class Component;
}

namespace Wobbly::BotSchedule
{

constexpr int32_t kPhaseSlots = 64;
constexpr int32_t kTreeTickInterval = 2;
constexpr int32_t kReplanInterval = 4;

// In [0, 1): the share of a period by which the bot's first wake-up comes early; 0 without a bot
// number (negative).
constexpr float PhaseFraction(int32_t botNumber)
{
    if (botNumber < 0)
        return 0.0f;
    const int32_t slot = botNumber % kPhaseSlots;
    return static_cast<float>(slot) / static_cast<float>(kPhaseSlots);
}

// The first wait of a routine of `period` seconds; later waits are the whole period.
constexpr float FirstWait(float period, int32_t botNumber)
{
    return period * (1.0f - PhaseFraction(botNumber));
}

// The frame phase of a bot's behaviour tree (ticks when (frame + phase) % interval == 0).
constexpr int32_t TreePhase(int32_t botNumber)
{
    return botNumber < 0 ? 0 : botNumber % kTreeTickInterval;
}

// Whether a bot that re-plans "every frame" re-plans in this frame.
constexpr bool IsReplanFrame(int32_t botNumber, int64_t frame)
{
    const int64_t slot = (frame + (botNumber < 0 ? 0 : botNumber)) % kReplanInterval;
    return slot == 0;
}

// The bot number of the bot character the component belongs to (on its object or above); -1 for none.
int32_t BotNumberOf(const Engine::Component& component);

} // namespace Wobbly::BotSchedule
