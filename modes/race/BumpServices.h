#pragma once
// What the two bumper-arena flows (every player for himself, and by teams) share: the arena's start at
// the start of play (the bull waves and every character's bump count), the wave medal and the medals
// of the level's end. Server only. Main thread only.
#include <cstdint>
#include <vector>

namespace Wobbly
{

class BumpperGenerator;
class PlayerBase;

namespace BumpArena
{

// The wave survivor, the bump taker (enough bulls taken) and the arena survivor.
constexpr uint32_t kWaveMedal = 14;
constexpr uint32_t kBumpTakerMedal = 15;
constexpr uint32_t kSurvivorMedal = 16;

// Starts the generator's waves (none without one) and sets every character's bump count to 0.
void Start(BumpperGenerator* generator, const std::vector<PlayerBase*>& characters);
// The wave medal to every character when the ended wave (counted from 0) is its threshold.
void AwardWaveMedal(int32_t wave, const std::vector<PlayerBase*>& characters);
// At the level's end: the survivor medal to every character, and the bump-taker medal to those whose
// bump count reached its threshold.
void AwardEndMedals(const std::vector<PlayerBase*>& characters);

} // namespace BumpArena

} // namespace Wobbly
