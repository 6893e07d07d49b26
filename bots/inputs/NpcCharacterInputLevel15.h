#pragma once
// The bot input of the breaking-floor level: the bot looks for floor tiles with a fan of 36 rays in
// three rings ahead of it, walks to a random one (with a long jump when it is far), chooses again when
// it arrives, heads for the arena centre when it has fallen far below its tile, and keeps jumping while
// it stands. Server only.
#include "bots/inputs/FloorProbe.h"
#include "bots/inputs/NpcCharacterInput.h"

#include <array>

namespace Wobbly
{

class NpcCharacterInputLevel_15 : public NpcCharacterInput
{
public:
    using PathPoint = FloorPoint;

    // Rings of casts ahead of the bot: aim distance and ray length.
    static constexpr float kRingAim[3] = {4.5f, 9.0f, 13.5f};
    static constexpr float kRingLength[3] = {15.0f, 20.0f, 25.0f};
    static constexpr int kCastsPerRing = 12;
    static constexpr float kCastTurnDegrees = 30.0f;
    static constexpr float kOriginHeight = 6.0f;
    // A tile farther than this needs a jump.
    static constexpr float kJumpDistance = 4.5f;
    // A candidate this close to the last tile is not taken again.
    static constexpr float kLastTargetRadius = 2.0f;
    // A target this far above the bot means it has fallen off.
    static constexpr float kFallenHeight = 15.0f;
    // The ray below a standing bot.
    static constexpr float kStandingProbe = 0.1f;
    static constexpr float kLongJumpSeconds = 1.0f;
    // Long jumps pending release at once (one starts every frame while the bot stands).
    static constexpr size_t kMaxLongJumps = 128;

    void Start() override;
    void OnFrame() override;
    void CheckArrival() override;

    // The tiles around the bot (the position is not used), in cast order.
    const std::vector<PathPoint>& DetectFloors(Engine::Vector3 position);
    // Chooses a tile: false when none is left.
    bool SetTarget(Engine::Vector3 position, PathPoint& chosen);
    // Presses and holds jump for 1 s; several may overlap.
    void LongJump();
    // Rays cast for tile choices so far.
    int64_t FloorRays() const { return _probe.rays; }
    size_t PendingLongJumps() const { return _jumpCount; }

    bool _find = true;
    PathPoint _currentTarget;
    Engine::Vector3 _lastTarget;

private:
    void ReleaseDueJumps();
    bool Standing() const;
    void FollowTo(Engine::Vector3 position);

    FloorProbe _probe;
    std::vector<Waypoint> _single;
    // Release times of the running long jumps, oldest first (a ring).
    std::array<double, kMaxLongJumps> _jumpRelease{};
    size_t _jumpHead = 0;
    size_t _jumpCount = 0;
    int32_t _floorMask = 0;
    int32_t _standMask = 0;
};

} // namespace Wobbly
