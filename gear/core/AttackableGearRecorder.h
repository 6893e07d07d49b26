#pragma once
// On a character's attack volume: the attackable gear it overlaps on this peer (clients only).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Wobbly
{

class Attackable;

class AttackableGearRecorder : public Engine::Component
{
public:
    bool Contains(const Attackable& gear) const;
    // Adds the gear once; drops entries whose gear is gone.
    void Add(Attackable& gear);
    void Remove(const Attackable& gear);

    std::vector<Engine::Ref<Attackable>> AttackableGears;
};

} // namespace Wobbly
