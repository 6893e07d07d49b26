/*
 * Loads, resets and describes the fields of a team; the member list is left out of the described
 * fields, so members come from play and not from content.
 */
#include "modes/team/TeamRecords.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "framework/loading/ResourceLoader.h"

namespace Wobbly
{

void TeamProperty::ResetTeam()
{
    teamScore = 0;
    teamPlayerList.clear();
}

std::shared_ptr<TeamProperty> TeamProperty::Load(std::string_view address)
{
    const std::shared_ptr<const TeamProperty> asset = FrameWork::ResourceLoader::Load<TeamProperty>(address);
    // The copy has its own score and members, but its material pointers still refer to the asset's
    // materials.
    return asset ? std::make_shared<TeamProperty>(*asset) : nullptr;
}

void TeamProperty::Fields(Engine::FieldVisitor& f)
{
    f.Field("teamName", teamName);
    f.Field("teamIndex", teamIndex);
    f.Field("teamArrowName", teamArrowName);
    f.Field("teamSkinMatName", teamSkinMatName);
    f.Field("teamColor", teamColor);
    Engine::MaterialField(f, "teamMaterial", teamMaterial);
    Engine::MaterialField(f, "emissionMaterial", emissionMaterial);
    f.Field("teamScore", teamScore);
    f.Field("teamMatColor", teamMatColor);
}

} // namespace Wobbly
