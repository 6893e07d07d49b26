#pragma once
// The bot input of the red-light level: it follows the level's path sections; when the doll turns to
// watch it stops by chance (unless a hint volume holds it) and walks on at the next turn; the level's
// fall volume asks it, once it has reached the end of a path, for a floor tile toward the volume's end
// point, found with six rays, to which it may jump by chance. Server only.
#include "bots/inputs/FloorProbe.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "match/common/GameEventAdapter.h"

namespace Wobbly
{

class NpcCharacterInputLevel32 : public NpcCharacterInput
{
public:
    using PathPoint = FloorPoint;

    static constexpr float kRingAim[2] = {3.0f, 5.5f};
    static constexpr float kCastTurns[3] = {-30.0f, 30.0f, 30.0f};
    static constexpr float kRayLength = 9.0f;
    static constexpr float kOriginHeight = 3.0f;
    static constexpr float kJumpDistance = 5.0f;

    ~NpcCharacterInputLevel32() override;

    void Start() override;
    void OnDestroyed() override;
    void CheckArrival() override;
    void SpecialTarget(Engine::Vector3 position) override;

    // The doll's turn: phases 0 and 1 are the watch.
    void OnLightChange(int32_t phase);
    // The tiles toward the end position (the bot turns to face it first), in cast order.
    const std::vector<PathPoint>& DetectFloors(Engine::Vector3 position);

    PathPoint _currentTarget;
    bool _find = false;

private:
    void Unsubscribe();

    FloorProbe _probe;
    std::vector<Waypoint> _single;
    int32_t _floorMask = 0;
    GameEvent<int32_t>::Subscription _lightChange = 0;
};

} // namespace Wobbly
