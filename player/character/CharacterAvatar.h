#pragma once
// The avatar of a character template that carries its model already: when the profile is known it
// names the skin after the role's bone rig, hands the walker the role's movement tuning, builds the
// active ragdoll once, lists the avatar's renderers for the walker and sets up the attack hit areas.
// The battle presentation's avatar builder, which also dresses the model, implements the same
// interface.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "player/character/CharacterServices.h"

#include <string>
#include <vector>

namespace Engine
{
class RagdollMaster;
}

namespace Wobbly
{

class CharacterAvatar : public Engine::Component, public IAvatarBuilder
{
public:
    void GenerateCustomAvatar(uint32_t roleId, const std::vector<uint32_t>* clothes, std::string& skinType,
                              bool isLocalPlayer) override;
    void AddCacheAsset(const std::string& name, bool found) override;

    const std::vector<std::string>& CachedAssets() const { return cachedAssets; }
    int32_t Builds() const { return builds; }

private:
    Engine::Ref<Engine::RagdollMaster> ragdoll;
    std::vector<std::string> cachedAssets;
    int32_t builds = 0;
};

} // namespace Wobbly
