#pragma once
// The bot input of the pass-point level: the bot heads for the nearest of its own pass points ahead of
// it in z (a little to one side and short of it), counts it reached once its x matches, and drops it
// from its own list, then looks again. Server only.
#include "bots/inputs/NpcCharacterInput.h"

#include <vector>

namespace Wobbly
{

class NpcCharacterInputLevel19 : public NpcCharacterInput
{
public:
    // The target: x + a whole number from -2 to 1, this height, z - 5.
    static constexpr int kSideLow = -2;
    static constexpr int kSideHigh = 2;
    static constexpr float kTargetHeight = 10.0f;
    static constexpr float kShortOf = 5.0f;

    NpcCharacterInputLevel19();

    void Start() override;
    void OnFrame() override;
    void CheckArrival() override;

    // Chooses the next pass point when asked and there is one.
    void FindPassPoint();

    std::vector<Engine::Ref<Engine::Transform>> passPointsForward;
    bool _find = true;
    Engine::Ref<PlayerBase> pb;
    Engine::Ref<Engine::Transform> cuTransform;
};

} // namespace Wobbly
