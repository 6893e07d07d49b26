#pragma once
// The level bot inputs: registers their component types and the bot set-up's choice of them, by the
// level's scene id (32, 15, 9, 19) and by the level's bot mode (the territory level).
#include <cstdint>

namespace Wobbly
{

struct LevelInputScenes
{
    static constexpr uint16_t kRedLight = 32;
    static constexpr uint16_t kBreakingFloor = 15;
    static constexpr uint16_t kSurviveTrack = 9;
    static constexpr uint16_t kPassPoints = 19;
};

void RegisterLevelInputs();

} // namespace Wobbly
