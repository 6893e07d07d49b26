#pragma once
// A save-point group that only the characters of one group (team) may take.
#include "player/respawn/SavePointGroup.h"

#include <cstdint>

namespace Wobbly
{

class SavePointGroupWithTeam : public SavePointGroup
{
public:
    void Fields(Engine::FieldVisitor& f);

    // The only character group id that takes this group.
    int32_t savePointGroupTeamNum = 0;
};

// The save-point groups of level 31; at run time a plain group.
class SavePointGroupLevel31 : public SavePointGroup
{
};

} // namespace Wobbly
