/*
 * Gives gameplay code one place to start and stop character effects without knowing the component
 * that plays them. Most calls look up the PlayerEffectSpawn of the given object and forward to it,
 * and do nothing when there is none. The lookup is repeated on every call and no spawner is kept,
 * so a character may gain or lose its spawner between calls. Effects placed by template name take
 * another path, through the shared template pool and GearFactory, and need no character.
 */
#include "ui/avatar/PlayerEffectSeams.h"

#include "engine/scene/SceneObject.h"
#include "gear/core/GearFactory.h"
#include "player/character/PlayerBase.h"

namespace Wobbly
{

// Null is an ordinary result here, and the forwarding methods below treat it as "no effects for
// this object".
PlayerEffectSpawn* PlayerEffectSeams::SpawnerOf(Engine::SceneObject& character)
{
    return PlayerEffectSpawn::Of(character);
}

// The character must have a scene object, because it is dereferenced without a test.
PlayerEffectSpawn* PlayerEffectSeams::SpawnerOf(PlayerBase& character)
{
    return PlayerEffectSpawn::Of(*character.GetSceneObject());
}

void PlayerEffectSeams::SpawnEffect(const std::string& templateName, Engine::Vector3 position,
                                    Engine::Quaternion rotation, Engine::Transform* parent)
{
    // A name that yields no template spawns nothing, and GearFactory is not asked for at all in
    // that case.
    if (const Engine::ObjectTemplate* effect = PooledEffectTemplate(_templates, templateName))
        GearFactory::Instance()->GenerateEffect(effect, position, rotation, parent);
}

void PlayerEffectSeams::SpawnEffect(const std::string& templateName, Engine::Vector3 position,
                                    Engine::Quaternion rotation)
{
    // A null parent leaves the effect unattached, so position and rotation are not tied to any
    // character.
    SpawnEffect(templateName, position, rotation, nullptr);
}

// Same effect as the SceneObject overload further down; it is ended through
// DestroyElectricShockEffect, which takes the scene object.
void PlayerEffectSeams::SpawnElectricShockEffect(PlayerBase& character, const std::string& roleTypeName)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->SpawnElectricShockEffect(roleTypeName);
}

void PlayerEffectSeams::PlayWalkerEffect(PlayerBase& character, WalkerCall effect, const WalkerCallArgs& args)
{
    // The effect kind and its arguments pass through untouched, so their meaning is settled
    // entirely in the spawner.
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->PlayWalkerEffect(effect, args);
}

void PlayerEffectSeams::SpawnMagnetLineEffect(Engine::SceneObject& object, Engine::Vector3 end)
{
    // Only the end point is supplied; the object whose spawner is used stands for the other side
    // of the call.
    if (PlayerEffectSpawn* spawner = SpawnerOf(object))
        spawner->SpawnMagnetLineEffect(end);
}

void PlayerEffectSeams::DestroyMagnetLineEffect(Engine::SceneObject& object)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(object))
        spawner->DestroyMagnetLineEffect();
}

void PlayerEffectSeams::SpawnInvincibleEffect(Engine::SceneObject& object)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(object))
        spawner->SpawnInvincibleEffect();
}

void PlayerEffectSeams::DestroyInvincibleEffect(Engine::SceneObject& object)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(object))
        spawner->DestroyInvincibleEffect();
}

void PlayerEffectSeams::SpawnIceCubeEffect(Engine::SceneObject& object, float seconds)
{
    // The duration is handed on as given. DestroyIceCubeEffect is the explicit way to end the
    // effect.
    if (PlayerEffectSpawn* spawner = SpawnerOf(object))
        spawner->SpawnIceCubeEffect(seconds);
}

void PlayerEffectSeams::DestroyIceCubeEffect(Engine::SceneObject& object)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(object))
        spawner->DestroyIceCubeEffect();
}

void PlayerEffectSeams::SpawnElectricShockEffect(Engine::SceneObject& object, const std::string& roleType)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(object))
        spawner->SpawnElectricShockEffect(roleType);
}

void PlayerEffectSeams::DestroyElectricShockEffect(Engine::SceneObject& object)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(object))
        spawner->DestroyElectricShockEffect();
}

void PlayerEffectSeams::SpawnSpeedUpEffect(Engine::SceneObject& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->SpawnSpeedUpEffect();
}

void PlayerEffectSeams::DestroySpeedUpEffect(Engine::SceneObject& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->DestroySpeedUpEffect();
}

void PlayerEffectSeams::SpawnDashEffect(Engine::SceneObject& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->SpawnDashEffect();
}

void PlayerEffectSeams::DestroyDashEffect(Engine::SceneObject& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->DestroyDashEffect();
}

void PlayerEffectSeams::SpawnHideEffect(Engine::SceneObject& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->SpawnHideEffect();
}

void PlayerEffectSeams::SpawnHighJumpUpEffects(Engine::SceneObject& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
    {
        // One call starts both parts of the jump effect, in this order and on the same spawner, so
        // callers cannot start just one of them.
        spawner->SpawnHighJumpUp1Effect();
        spawner->SpawnHighJumpUp2Effect();
    }
}

void PlayerEffectSeams::SpawnHighJumpUpDown(Engine::SceneObject& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->SpawnHighJumpUpDown();
}

void PlayerEffectSeams::DestroyHighJumpDownEffect(Engine::SceneObject& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->DestroyHighJumpDownEffect();
}

void PlayerEffectSeams::SpawnSpeedUpEffect(PlayerBase& character)
{
    // Goes through the SceneObject overload, so both forms share one lookup and one null rule. The
    // character needs a scene object here as well.
    SpawnSpeedUpEffect(*character.GetSceneObject());
}

void PlayerEffectSeams::RemoveSpeedUpEffect(PlayerBase& character)
{
    // Counterpart of SpawnSpeedUpEffect for a PlayerBase; despite the different verb it ends in
    // DestroySpeedUpEffect.
    DestroySpeedUpEffect(*character.GetSceneObject());
}

void PlayerEffectSeams::SpawnSweating(PlayerBase& character, const std::string& templateName,
                                      Engine::Vector3 position, Engine::Quaternion rotation)
{
    // Unlike SpawnEffect, this goes through the character's own spawner and passes the character's
    // transform along, so RemoveSweating can later end it without a template name.
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->SpawnSweatingObject(templateName, position, rotation, character.GetTransform());
}

void PlayerEffectSeams::RemoveSweating(PlayerBase& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->DestroySweatingObject();
}

void PlayerEffectSeams::SpawnBeAttackByGhostEffect(PlayerBase& character)
{
    if (PlayerEffectSpawn* spawner = SpawnerOf(character))
        spawner->SpawnBeAttackByGhostEffect();
}

} // namespace Wobbly
