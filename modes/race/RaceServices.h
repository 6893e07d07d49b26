#pragma once
// What the race flows show on a phone or host, through the battle presentation, which installs it: the
// sweating effect over the characters still racing (the character's effect spawner), the victory sound
// of the local player's arrival, and the item-flight race's charge count on the battle interface's item
// button. None on a dedicated server; absent, the calls are skipped.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

namespace Wobbly
{

class PlayerBase;

class IRacePresentation
{
public:
    virtual ~IRacePresentation() = default;

    // The sweating effect of the template at the pose, attached to the character.
    virtual void SpawnSweating(PlayerBase& character, const std::string& templateName, Engine::Vector3 position,
                               Engine::Quaternion rotation) = 0;
    virtual void RemoveSweating(PlayerBase& character) = 0;
    // The sound `Victory` of the local player's arrival.
    virtual void PlayVictory() = 0;
    // The item button's count display: current charges over the most.
    virtual void SetPropNum(int32_t current, int32_t maximum) = 0;

    static IRacePresentation* Current();
    static void SetCurrent(IRacePresentation* presentation);
};

} // namespace Wobbly
