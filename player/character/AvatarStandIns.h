#pragma once
// Tests and benchmarks of the layers below the presentation build the character templates without the
// avatar builder and the effect spawner, which live above them: the templates' "PlayerSkinCreator" is
// served by the character's avatar double (the same jointed ragdoll, the role's tuning, the template's
// areas) and "PlayerEffectSpawn" by an empty component. Programs that link the presentation register the
// real classes instead (the last registration of a name wins).
#include "engine/assets/ComponentRegistry.h"
#include "player/character/CharacterAvatar.h"
#include "player/character/CharacterComponents.h"

namespace Wobbly::Testing
{

class EffectSpawnStandIn : public Engine::Component
{
};

inline void RegisterAvatarStandIns()
{
    Engine::ComponentRegistry::Register<CharacterAvatar>("PlayerSkinCreator");
    Engine::ComponentRegistry::Register<EffectSpawnStandIn>("PlayerEffectSpawn");
}

// The character's parts with the stand-ins above.
inline void RegisterCharacterTestComponents()
{
    RegisterCharacterComponents();
    RegisterAvatarStandIns();
}

} // namespace Wobbly::Testing
