#pragma once
// The effect parts of the seams that the characters, the item slot, the items, the level flows and the
// level grid call on a phone or host: each goes to the effect spawner of the character it names (nothing
// when the character has none), and a free effect comes from the gear factory's pool. The battle
// presentation derives from this and adds the interface parts of the same seams (buttons, camera,
// sounds); a dedicated server registers none of them.
#include "gear/modes/territory/TerritoryLinks.h"
#include "items/ItemPresentation.h"
#include "items/StatusItemPresentation.h"
#include "modes/field/ItemBattlePresentation.h"
#include "modes/race/RaceServices.h"
#include "player/character/CharacterServices.h"
#include "player/items/ItemSlotServices.h"
#include "ui/avatar/PlayerEffectSpawn.h"

#include <string>

namespace Wobbly
{

class PlayerEffectSeams : public ICharacterPresentation,
                          public IItemSlotPresentation,
                          public IItemPresentation,
                          public IStatusItemPresentation,
                          public IItemBattlePresentation,
                          public IRacePresentation,
                          public ITerritoryEffects
{
public:
    // ---- free effects from the pool ----
    void SpawnEffect(const std::string& templateName, Engine::Vector3 position, Engine::Quaternion rotation,
                     Engine::Transform* parent) override;
    void SpawnEffect(const std::string& templateName, Engine::Vector3 position,
                     Engine::Quaternion rotation) override;

    // ---- the character's spawner ----
    void SpawnElectricShockEffect(PlayerBase& character, const std::string& roleTypeName) override;
    void PlayWalkerEffect(PlayerBase& character, WalkerCall effect, const WalkerCallArgs& args) override;
    void SpawnMagnetLineEffect(Engine::SceneObject& object, Engine::Vector3 end) override;
    void DestroyMagnetLineEffect(Engine::SceneObject& object) override;
    void SpawnInvincibleEffect(Engine::SceneObject& object) override;
    void DestroyInvincibleEffect(Engine::SceneObject& object) override;
    void SpawnIceCubeEffect(Engine::SceneObject& object, float seconds) override;
    void DestroyIceCubeEffect(Engine::SceneObject& object) override;
    void SpawnElectricShockEffect(Engine::SceneObject& object, const std::string& roleType) override;
    void DestroyElectricShockEffect(Engine::SceneObject& object) override;
    void SpawnSpeedUpEffect(Engine::SceneObject& character) override;
    void DestroySpeedUpEffect(Engine::SceneObject& character) override;
    void SpawnDashEffect(Engine::SceneObject& character) override;
    void DestroyDashEffect(Engine::SceneObject& character) override;
    void SpawnHideEffect(Engine::SceneObject& character) override;
    // Both take-off effects of the heli-cap items.
    void SpawnHighJumpUpEffects(Engine::SceneObject& character) override;
    void SpawnHighJumpUpDown(Engine::SceneObject& character) override;
    void DestroyHighJumpDownEffect(Engine::SceneObject& character) override;
    void SpawnSpeedUpEffect(PlayerBase& character) override;
    void RemoveSpeedUpEffect(PlayerBase& character) override;
    // Attached to the character.
    void SpawnSweating(PlayerBase& character, const std::string& templateName, Engine::Vector3 position,
                       Engine::Quaternion rotation) override;
    void RemoveSweating(PlayerBase& character) override;
    void SpawnBeAttackByGhostEffect(PlayerBase& character) override;

    // The spawner of a character object (or of the character of a component), or null.
    static PlayerEffectSpawn* SpawnerOf(Engine::SceneObject& character);
    static PlayerEffectSpawn* SpawnerOf(PlayerBase& character);

private:
    EffectTemplateCache _templates;
};

} // namespace Wobbly
