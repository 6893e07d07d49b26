#pragma once
// What the elimination flows (survival, guard) show on a phone or host, through the battle presentation,
// which installs it: the role's death sound of the local player taken out, the victory sound of an
// attacker through, the level camera letting go of the local player, and the follow camera's level-9
// distance. None on a dedicated server; absent, the calls are skipped.
#include <cstdint>

namespace Wobbly
{

class PlayerBase;

class IEliminationPresentation
{
public:
    virtual ~IEliminationPresentation() = default;

    // The sound named "Death_" and the role's equipment prefix, for that character's role.
    virtual void PlayDeathSound(PlayerBase& character) = 0;
    // The sound `Victory`.
    virtual void PlayVictory() = 0;
    // The level camera stops looking at and following anything.
    virtual void ReleaseLevelCamera() = 0;
    // The follow camera at that distance and height, or back to its own (false when there is none).
    virtual bool SetFollowCameraDistance(float radius, float height) = 0;
    virtual bool RestoreFollowCameraDistance() = 0;

    static IEliminationPresentation* Current();
    static void SetCurrent(IEliminationPresentation* presentation);
};

} // namespace Wobbly
