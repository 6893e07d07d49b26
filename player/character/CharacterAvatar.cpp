/*
 * Prepares the walker at the root of the character's hierarchy for a role. The role's skeleton
 * name decides both the skin name and the movement tuning; after that the ragdoll, the renderer
 * list and the hit areas are set up. The call can be repeated: tuning and renderers are handed
 * over again, while the ragdoll of the first call is reused.
 */
#include "player/character/CharacterAvatar.h"

#include "engine/ragdoll/RagdollBuilder.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/tables/ConfigManager.h"
#include "player/character/CharacterRendering.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/PlayerConfigData.h"
#include "player/walker/TriggerArea.h"

namespace Wobbly
{

void CharacterAvatar::GenerateCustomAvatar(uint32_t roleId, const std::vector<uint32_t>* clothes,
                                           std::string& skinType, bool isLocalPlayer)
{
    (void)clothes;
    (void)isLocalPlayer;
    ++builds;
    const std::string rig = ConfigManager::GetSkeleton(roleId);
    // Keeps the part before the first underscore: "abc_01" gives "abc". Without an underscore find
    // returns npos and the whole name is kept.
    skinType = rig.substr(0, rig.find('_'));
    Engine::Transform* root = GetTransform()->GetRoot();
    AdvancedWalkerController* walker = root->GetSceneObject()->GetComponent<AdvancedWalkerController>();
    // Without a walker the skin name is still returned and the build still counted, but nothing is
    // attached.
    if (walker == nullptr)
        return;
    walker->SetupPlayerConfigData(PlayerConfigData::Load(PlayerConfigData::CharacterTypeOfRig(rig)));
    if (!ragdoll)
        ragdoll = Engine::RagdollBuilder::CreateHumanoid(root->GetSceneObject());
    walker->SetRagdollMaster(ragdoll.Get());
    walker->InitiateRagdollMaster();
    std::vector<Engine::Ref<Engine::Component>> renderers;
    for (Engine::SkinnedMeshRenderer* renderer :
         root->GetSceneObject()->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        renderers.emplace_back(renderer);
    walker->SetSkinnedMeshRendererList(std::move(renderers));
    for (TriggerArea* area : root->GetSceneObject()->GetComponentsInChildren<TriggerArea>(true))
        area->Init();
}

void CharacterAvatar::AddCacheAsset(const std::string& name, bool found)
{
    (void)found;
    cachedAssets.push_back(name);
}

} // namespace Wobbly
