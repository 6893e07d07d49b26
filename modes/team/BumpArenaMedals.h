#pragma once
// The medals of the bumper arenas, shared by the bump and team bump flows (server): everyone still
// playing at the end of the wave whose number is medal 14's threshold earns medal 14; at the level end
// everyone still playing earns medal 16, and medal 15 once the bulls hit it at least medal 15's
// threshold times. Medals go with the active scene's name; a relaxed battle records none.
#include <cstdint>

namespace Wobbly
{

namespace BumpArenaMedals
{
constexpr uint32_t kWaveMedal = 14;
constexpr uint32_t kBumpCountMedal = 15;
constexpr uint32_t kArenaEndMedal = 16;

void AwardWaveMedal(int32_t wave);
void AwardArenaEndMedals();
} // namespace BumpArenaMedals

} // namespace Wobbly
