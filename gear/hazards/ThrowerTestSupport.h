#pragma once
// Test support for the throwers, spawners and projectiles: the status gear test engine (hazard
// components, the gear_test scenes, still-standing characters, the character relays), with the
// seesaw relays of the characters wired to the seesaw.
#include "gear/hazards/Seesaw.h"
#include "gear/hazards/StatusTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

// The characters' gear relay, with the seesaw's attack and fly call passed on as the battle programs do.
class SeesawRelay : public StoneListRelay
{
public:
    void AttackSeesaw(int32_t viewId, float, PlayerBase& attacker) override
    {
        SeesawGear::AttackFromCommand(viewId, attacker);
    }
    void FlyLocalPlayerBySeesaw(int32_t viewId, float speed) override
    {
        SeesawGear::FlyFromCall(viewId, speed);
    }
};

class ThrowerTest : public StatusGearTest
{
protected:
    void SetUp() override
    {
        StatusGearTest::SetUp();
        ICharacterGear::SetCurrent(&seesawRelay);
    }
    // A frame of the given length that carries one animation event of the gear.
    template <class G> static void FrameWithEvent(G& gear, GearAnimEvent animEvent)
    {
        gear.AnimationEvent(animEvent);
        Steps(1);
    }
    static bool Near(Engine::Vector3 a, Engine::Vector3 b, float tolerance = 1e-4f)
    {
        return (a - b).Magnitude() <= tolerance;
    }

    SeesawRelay seesawRelay;
};

} // namespace Wobbly::Testing
