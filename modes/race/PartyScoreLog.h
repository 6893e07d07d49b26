#pragma once
// Who scored, as the party flows write it into the process log: "bot Name" or "human Name" (the profile's
// nickname, else the character object's name). Written once per scoring event, never per tick.
#include "engine/scene/SceneObject.h"
#include "modes/LevelFlowHelpers.h"

#include <string>

namespace Wobbly::LevelFlow
{

inline std::string Scorer(PlayerBase& character)
{
    const Profile profile = ProfileOf(character);
    std::string name = profile && profile->NickName ? *profile->NickName : std::string();
    if (name.empty())
        name = character.GetSceneObject()->GetName();
    return (IsHuman(character) ? "human " : "bot ") + name;
}

} // namespace Wobbly::LevelFlow
