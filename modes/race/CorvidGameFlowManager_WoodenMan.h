#pragma once
// The red-light race: at the intro every racer gets its own networked flying companion, which binds
// itself to the racer on every peer. The level's doll and the race's level end (the doll's medal in
// scene 32) complete the red-light rules.
#include "modes/race/CorvidGameFlowManager_Goal.h"

#include <string>

namespace Wobbly
{

class CorvidGameFlowManager_WoodenMan : public CorvidGameFlowManager_Goal
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_WoodenMan";

    // The companions, in roster order, then the race's intro.
    void DoCameraAnimation() override;

    void Fields(Engine::FieldVisitor& f);

    // The networked template of the companion.
    std::string UFOTemplate;

    CORVID_RPC_CLASS(CorvidGameFlowManager_WoodenMan, CorvidGameFlowManager_Goal)
};

} // namespace Wobbly
