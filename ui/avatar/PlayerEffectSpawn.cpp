/*
 * Turns named effect requests into pooled effect objects placed on or near one character. A
 * request resolves its anchor through AnchorOf and its template through TemplateOf, then the gear
 * factory generates the instance. Short effects are spawned and not tracked, while lasting ones
 * keep their instance so that a later call can replace or return it. The electric shock, ice cube
 * and invincible effects also clear one another in part. Template loading is gated in one place,
 * so callers must accept a null instance as a normal result. The avatar builder drops the cached
 * anchors first and then sets the new bones, because the first step clears what the second one
 * writes.
 */
#include "ui/avatar/PlayerEffectSpawn.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/ParentConstraint.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearFactory.h"
#include "match/common/IGameFlowController.h"
#include "player/walker/AdvancedWalkerController.h"
#include "ui/effects/EffectComponents.h"

namespace Wobbly
{

// The search passes true to take in inactive children as well, so a spawner on a disabled object
// should still be found.
PlayerEffectSpawn* PlayerEffectSpawn::Of(Engine::SceneObject& character)
{
    return character.GetComponentInChildren<PlayerEffectSpawn>(true);
}

// Gates and caches template loading for both the spawner and the seams, each with a cache of its
// own. A closed gate stores nothing, so a request made before the flow controller exists can still
// succeed later with the same address. The pointer returned is owned by the cache and stays valid
// only as long as its entry does.
const Engine::ObjectTemplate* PooledEffectTemplate(EffectTemplateCache& cache, const std::string& address)
{
    // Only where the pool hands out instances: a battle server loads no effect at all.
    if (address.empty() || IGameFlowController::Instance() == nullptr || !GearFactory::IsClient())
        return nullptr;
    auto it = cache.find(address);
    // The load result is stored even when it is null, so an address that holds no template is
    // tried once and then answered from the map.
    if (it == cache.end())
        it = cache
                 .emplace(address, FrameWork::ResourceLoader::Store().LoadTemplate(
                                       FrameWork::ResourceLoader::Resolve(address)))
                 .first;
    return it->second.get();
}

const Engine::ObjectTemplate* PlayerEffectSpawn::TemplateOf(const std::string& effect)
{
    return PooledEffectTemplate(_templates, effect);
}

// The anchor gives the starting position and rotation in both cases; `attach` only decides whether
// the instance is parented to it and so moves along. A null template or anchor ends the call
// before the factory is touched.
Engine::SceneObject* PlayerEffectSpawn::SpawnEffect(const std::string& effect, Engine::Transform* anchor,
                                                    bool attach)
{
    const Engine::ObjectTemplate* source = TemplateOf(effect);
    if (source == nullptr || anchor == nullptr)
        return nullptr;
    return GearFactory::Instance()->GenerateEffect(source, anchor->Position(), anchor->Rotation(),
                                                   attach ? anchor : nullptr);
}

Engine::SceneObject* PlayerEffectSpawn::SpawnEffect(const std::string& effect, Engine::Vector3 position)
{
    const Engine::ObjectTemplate* source = TemplateOf(effect);
    if (source == nullptr)
        return nullptr;
    return GearFactory::Instance()->GenerateEffect(source, position, Engine::Quaternion::Identity(), nullptr);
}

// Finds the transform for a bone type and falls back to the spawner's own transform whenever the
// bone can't be reached. Bottom and Root are handled first because their values, 7 and -1, are not
// muscle indices.
Engine::Transform* PlayerEffectSpawn::GetAttachTransform(BoneType boneType)
{
    if (boneType == BoneType::Bottom)
    {
        Engine::Transform* bottom = bottomBoneTransform.Get();
        return bottom != nullptr ? bottom : GetTransform();
    }
    if (boneType == BoneType::Root)
        return GetTransform();
    // The master is looked up through the parent walker only while none is held, so a walker that
    // has no master yet is asked again on the next call.
    if (!_ragdollMaster)
        if (AdvancedWalkerController* walker = GetComponentInParent<AdvancedWalkerController>(true))
            _ragdollMaster = walker->GetRagdollMaster();
    Engine::RagdollMaster* master = _ragdollMaster.Get();
    // LeftUpperArm becomes index 2, for example, so it needs a master with at least three muscles;
    // with two, the range check below picks the spawner's own transform.
    const int32_t index = static_cast<int32_t>(boneType);
    // A bone type the master has no muscle for anchors where a missing master does.
    if (master == nullptr || index < 0 || index >= static_cast<int32_t>(master->muscles.size()))
        return GetTransform();
    Engine::Transform* target = master->muscles[static_cast<size_t>(index)].target.Get();
    return target != nullptr ? target : GetTransform();
}

// A transform already set, whether by an earlier call or by the visited fields, wins over the bone
// type. The fallback transform is kept just like a real bone, so a bone that turns up later is
// used only after ForgetAvatarAnchors.
Engine::Transform* PlayerEffectSpawn::AnchorOf(AnchoredEffect& kind)
{
    if (!kind.transform)
        kind.transform = GetAttachTransform(kind.boneType);
    return kind.transform.Get();
}

// The instance is handed to the caller and not stored in the kind, so Remove can't reach it and
// repeated calls don't replace one another.
Engine::SceneObject* PlayerEffectSpawn::SpawnAnchored(AnchoredEffect& kind)
{
    return SpawnEffect(kind.effect, AnchorOf(kind), kind.attach);
}

// Clearing the reference after the return is what makes a second call harmless: the pooled object
// may already serve another effect and must not be given back twice. An empty reference is fine.
void PlayerEffectSpawn::Remove(Engine::Ref<Engine::SceneObject>& instance)
{
    if (Engine::SceneObject* object = instance.Get())
        GearFactory::Instance()->ReturnEffectInstance(object);
    instance = nullptr;
}

// Restarts a lasting effect, leaving at most one instance per kind. When the spawn yields nothing,
// the old instance is still gone and the kind ends up empty.
void PlayerEffectSpawn::Replace(AnchoredEffect& kind)
{
    Engine::Transform* anchor = AnchorOf(kind);
    Remove(kind.instance);
    kind.instance = SpawnEffect(kind.effect, anchor, kind.attach);
}

void PlayerEffectSpawn::SpawnFirstJumpEffect()
{
    SpawnAnchored(firstJump);
}

void PlayerEffectSpawn::SpawnSecondJumpEffect()
{
    SpawnAnchored(secondJump);
}

void PlayerEffectSpawn::SpawnSecondJumpEffectF()
{
    SpawnAnchored(secondJumpF);
}

void PlayerEffectSpawn::SpawnLandEffect()
{
    SpawnAnchored(land);
}

void PlayerEffectSpawn::SpawnJumpAttackEffect()
{
    SpawnAnchored(jumpAttack);
}

void PlayerEffectSpawn::SpawnHighJumpUp1Effect()
{
    SpawnAnchored(highJumpUp1);
}

void PlayerEffectSpawn::SpawnHighJumpUp2Effect()
{
    // The turn is set on the local rotation after the spawn, so it replaces the rotation taken
    // from the anchor instead of adding to it. For an attached instance the 90 degrees about Z are
    // relative to the anchor.
    if (Engine::SceneObject* instance = SpawnAnchored(highJumpUp2))
        instance->GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
}

void PlayerEffectSpawn::SpawnHighJumpUpDown()
{
    Engine::Transform* anchor = AnchorOf(highJumpDown);
    // Unlike Replace, a running instance is left alone, so repeated calls don't restart the
    // effect. DestroyHighJumpDownEffect must run before it can be spawned anew.
    if (highJumpDown.instance)
        return;
    highJumpDown.instance = SpawnEffect(highJumpDown.effect, anchor, highJumpDown.attach);
}

void PlayerEffectSpawn::DestroyHighJumpDownEffect()
{
    Remove(highJumpDown.instance);
}

void PlayerEffectSpawn::SpawnSpeedUpEffect()
{
    Replace(speedUp);
}

void PlayerEffectSpawn::DestroySpeedUpEffect()
{
    Remove(speedUp.instance);
}

void PlayerEffectSpawn::SpawnDashEffect()
{
    Replace(dash);
}

void PlayerEffectSpawn::DestroyDashEffect()
{
    Remove(dash.instance);
}

void PlayerEffectSpawn::SpawnHideEffect()
{
    Replace(hide);
}

void PlayerEffectSpawn::DestroyHideEffect()
{
    Remove(hide.instance);
}

void PlayerEffectSpawn::SpawnBeAttackByGhostEffect()
{
    Replace(beAttackByGhost);
}

void PlayerEffectSpawn::DestroyBeAttackByGhostEffect()
{
    Remove(beAttackByGhost.instance);
}

// Takes away a running shock and ice cube before showing itself, even where no new instance can be
// spawned. The position then follows the anchor through a constraint, independent of parenting.
void PlayerEffectSpawn::SpawnInvincibleEffect()
{
    Engine::Transform* anchor = AnchorOf(invincible);
    Remove(invincible.instance);
    DestroyElectricShockEffect();
    DestroyIceCubeEffect();
    invincible.instance = SpawnEffect(invincible.effect, anchor, invincible.attach);
    Engine::SceneObject* instance = invincible.instance.Get();
    if (instance == nullptr)
        return;
    // Pooled instances come back with the components they were given earlier, so the constraint is
    // added only when missing.
    auto* constraint = instance->GetComponent<Engine::ParentConstraint>();
    if (constraint == nullptr)
        constraint = instance->AddComponent<Engine::ParentConstraint>();
    // Sources from an earlier use of the pooled instance must go first, or the effect would be
    // pulled between an old anchor and this one.
    constraint->SetSources({});
    Engine::ConstraintSource source;
    source.sourceTransform = anchor;
    source.weight = 1.0f;
    constraint->AddSource(source);
    // It follows the anchor's position only.
    constraint->rotationAxis = Engine::AxisNone;
    constraint->constraintActive = true;
}

void PlayerEffectSpawn::DestroyInvincibleEffect()
{
    Remove(invincible.instance);
}

// The ice cube and the electric shock exclude each other: each one's spawn removes the other. A
// running invincible effect is not touched here.
void PlayerEffectSpawn::SpawnIceCubeEffect(float effectTime)
{
    Engine::Transform* anchor = AnchorOf(iceCube);
    Remove(iceCube.instance);
    DestroyElectricShockEffect();
    iceCube.instance = SpawnEffect(iceCube.effect, anchor, iceCube.attach);
    Engine::SceneObject* instance = iceCube.instance.Get();
    if (instance == nullptr)
        return;
    auto* pause = instance->GetComponent<EffectPause>();
    if (pause == nullptr)
        return;
    // Written after the spawn enabled the effect: the pause reads it after its first wait.
    pause->pauseTime = effectTime;
    // Reached only when an instance with an EffectPause was spawned, so the sound stays silent
    // wherever the effect itself is absent.
    GameSoundPlayer::Play(SoundType::Frozen, GetTransform());
}

void PlayerEffectSpawn::DestroyIceCubeEffect()
{
    Remove(iceCube.instance);
}

// Each call takes a fresh instance, so a new end point also restarts the line.
void PlayerEffectSpawn::SpawnMagnetLineEffect(Engine::Vector3 position)
{
    Replace(magnetLine);
    Engine::SceneObject* instance = magnetLine.instance.Get();
    if (instance == nullptr)
        return;
    auto* line = instance->GetComponent<Engine::LineRenderer>();
    // Only a line of exactly two points is changed: point 0 stays as the template has it and point
    // 1 becomes the given end.
    if (line != nullptr && line->PositionCount() == 2)
        line->SetPosition(1, position);
}

void PlayerEffectSpawn::DestroyMagnetLineEffect()
{
    Remove(magnetLine.instance);
}

void PlayerEffectSpawn::SpawnMonsterHornEffect()
{
    Engine::Transform* anchor = monsterHornEffectTransform.Get();
    // Without a horn anchor the call changes nothing, and a horn already shown stays. The anchor
    // is empty after ForgetAvatarAnchors until SetMonsterHorn supplies one.
    if (anchor == nullptr)
        return;
    Remove(monsterHornEffectInstance);
    monsterHornEffectInstance = SpawnEffect(monsterHornEffect, anchor, true);
}

void PlayerEffectSpawn::DestroyMonsterHornEffect()
{
    Remove(monsterHornEffectInstance);
}

// Shows the same template as a bump, but with the collide sound, which plays even if no effect
// could be spawned.
void PlayerEffectSpawn::SpawnBeAttackEffect(Engine::Vector3 contactPoint)
{
    SpawnEffect(beAttackEffect, contactPoint);
    GameSoundPlayer::Play(SoundType::Collide, GetTransform());
}

void PlayerEffectSpawn::SpawnBumpIntoEffect(Engine::Vector3 contactPoint)
{
    SpawnEffect(beAttackEffect, contactPoint);
}

// Picks the template by character kind. The old shock and any ice cube are removed before the kind
// is checked, so an empty or unknown kind still clears them and then logs an error.
void PlayerEffectSpawn::SpawnElectricShockEffect(const std::string& roleType)
{
    Remove(electricShockEffectInstance);
    DestroyIceCubeEffect();
    if (roleType.empty())
    {
        Engine::Log::Error(kNoShockEffect);
        return;
    }
    // The table holds pointers to the address members, so nothing is copied to choose one. The
    // match is exact: "fish" selects fishThunderEffectGO, while "Fish" matches nothing and ends in
    // the error below.
    const std::pair<const char*, const std::string*> kinds[] = {
        {"dinosaur", &dinosaurThunderEffectGO}, {"cloud", &cloudThunderEffectGO},
        {"duckling", &ducklingThunderEffectGO}, {"fish", &fishThunderEffectGO},
        {"star", &starThunderEffectGO},
    };
    const std::string* effect = nullptr;
    for (const auto& [kind, address] : kinds)
        if (roleType == kind)
            effect = address;
    if (effect == nullptr)
    {
        Engine::Log::Error(std::string(kNoShockEffect) + roleType);
        return;
    }
    const Engine::ObjectTemplate* source = TemplateOf(*effect);
    // A known kind without a usable template is no error, since this is the normal case where the
    // pool hands out nothing.
    if (source == nullptr)
        return;
    // The offset is along world up, so a spawner at height 2.0 gets its shock at 3.8. Parenting to
    // the spawner then carries it along with the character.
    electricShockEffectInstance = GearFactory::Instance()->GenerateEffect(
        source, GetTransform()->Position() + Engine::Vector3::Up() * kShockHeight,
        Engine::Quaternion::Identity(), GetTransform());
}

void PlayerEffectSpawn::DestroyElectricShockEffect()
{
    Remove(electricShockEffectInstance);
}

// Position and rotation come from the caller instead of an anchor, and `parent` is passed to the
// factory as it is. One instance is kept at a time.
void PlayerEffectSpawn::SpawnSweatingObject(const std::string& effect, Engine::Vector3 position,
                                            Engine::Quaternion rotation, Engine::Transform* parent)
{
    Remove(sweatingObject);
    if (const Engine::ObjectTemplate* source = TemplateOf(effect))
        sweatingObject = GearFactory::Instance()->GenerateEffect(source, position, rotation, parent);
}

void PlayerEffectSpawn::DestroySweatingObject()
{
    Remove(sweatingObject);
}

void PlayerEffectSpawn::SpawnGhostAttackEffect(int32_t id)
{
    (void)id;
}

void PlayerEffectSpawn::DestroyGhostAttackEffect()
{
    Remove(ghostAttackEffectInstance);
}

// Maps the walker's generic calls to the spawner's methods. An effect value without a case here is
// dropped silently, so a new one needs its own entry.
void PlayerEffectSpawn::PlayWalkerEffect(WalkerCall effect, const WalkerCallArgs& args)
{
    switch (effect)
    {
    case WalkerCall::SpawnFirstJumpEffect:
        SpawnFirstJumpEffect();
        break;
    case WalkerCall::SpawnSecondJumpEffect:
        SpawnSecondJumpEffect();
        break;
    case WalkerCall::SpawnBumpIntoEffect:
        // For both hit effects the argument vector is the world position of the contact.
        SpawnBumpIntoEffect(args.vector);
        break;
    case WalkerCall::SpawnBeAttackEffect:
        SpawnBeAttackEffect(args.vector);
        break;
    case WalkerCall::SpawnGhostAttackEffect:
        SpawnGhostAttackEffect(args.flag ? 1 : 0);
        break;
    case WalkerCall::SpawnJumpAttackEffect:
        SpawnJumpAttackEffect();
        break;
    case WalkerCall::SpawnMonsterHornEffect:
        SpawnMonsterHornEffect();
        break;
    case WalkerCall::DestroySpeedUpEffect:
        DestroySpeedUpEffect();
        break;
    default:
        break;
    }
}

// Clears anchors only; instances already spawned stay tracked and can still be removed. Every
// AnchoredEffect member has to be in this list, or a new kind would keep pointing into the old
// avatar. Transforms that came from the visited fields are dropped too, after which the bone type
// decides.
void PlayerEffectSpawn::ForgetAvatarAnchors()
{
    // They point into the avatar the build replaces (its destruction is still pending this frame).
    for (AnchoredEffect* kind :
         {&firstJump, &secondJump, &secondJumpF, &land, &jumpAttack, &highJumpUp1, &highJumpUp2,
          &highJumpDown, &speedUp, &dash, &hide, &beAttackByGhost, &invincible, &iceCube, &magnetLine})
        kind->transform = nullptr;
    // Cleared along with the anchors, as GetAttachTransform would otherwise resolve new anchors
    // from the old avatar's muscles.
    _ragdollMaster = nullptr;
    bottomBoneTransform = nullptr;
    monsterHornEffectTransform = nullptr;
}

// An empty address leaves the present one in place, so a caller can override just one or two of
// the three.
void PlayerEffectSpawn::SetGhostAttackEffects(const std::string& left, const std::string& right,
                                              const std::string& both)
{
    if (!left.empty())
        ghostAttackEffect_Left = left;
    if (!right.empty())
        ghostAttackEffect_Right = right;
    if (!both.empty())
        ghostAttackEffect_Both = both;
}

// Must come before the first use of a Bottom kind after a build: AnchorOf keeps what it found, so
// a later change isn't seen until the anchors are forgotten. A null bone makes those kinds use the
// spawner's own transform.
void PlayerEffectSpawn::SetBottomBone(Engine::Transform* bone)
{
    bottomBoneTransform = bone;
}

// Both values are overwritten, even by an empty address or a null anchor. Nothing is shown until
// SpawnMonsterHornEffect runs, and a horn already visible is not moved.
void PlayerEffectSpawn::SetMonsterHorn(const std::string& effect, Engine::Transform* anchor)
{
    monsterHornEffect = effect;
    monsterHornEffectTransform = anchor;
}

namespace
{
// Visits the four configured parts of a kind. The instance is left out because it is runtime state
// that belongs to the pool.
void Anchored(Engine::FieldVisitor& f, PlayerEffectSpawn::AnchoredEffect& kind, const char* effect,
              const char* boneType, const char* transform, const char* attach)
{
    f.Field(effect, kind.effect);
    f.Field(boneType, kind.boneType);
    f.Field(transform, kind.transform);
    f.Field(attach, kind.attach);
}
} // namespace

// Ties each configured member to its field name. The names follow no common pattern (jumpAttack
// uses "jumpAttackEffect" but "attackSpawnBoneType"), so they are spelled out in full and can't be
// built from a prefix. A renamed member must keep its string, or data stored under that name no
// longer reaches it.
void PlayerEffectSpawn::Fields(Engine::FieldVisitor& f)
{
    Anchored(f, firstJump, "firstJumpEffect", "firstJumpSpawnBoneType", "firstJumpSpawnTransform",
             "attachToTransformFJ");
    Anchored(f, secondJump, "secondJumpEffect", "secondJumpSpawnBoneType", "secondJumpSpawnTransform",
             "attachToTransformSJ");
    Anchored(f, secondJumpF, "secondJumpEffectF", "secondJumpSpawnBoneTypeF", "secondJumpSpawnTransformF",
             "attachToTransformSJF");
    Anchored(f, land, "landEffect", "landSpawnBoneType", "landSpawnTransform", "attachToTransformLE");
    Anchored(f, jumpAttack, "jumpAttackEffect", "attackSpawnBoneType", "jumpAttackSpawnTransform",
             "attachToTransformJAE");
    Anchored(f, highJumpUp1, "highJumpUp1Effect", "highJumpUp1BoneType", "highJumpUp1EffectSpawnTransform",
             "attachToTransformHJ1");
    Anchored(f, highJumpUp2, "highJumpUp2Effect", "highJumpUp2BoneType", "highJumpUp2EffectSpawnTransform",
             "attachToTransformHJ2");
    Anchored(f, highJumpDown, "highJumpDownEffect", "highJumpDownEffectBoneType",
             "highJumpDownEffectSpawnTransform", "attachToTransformHJD");
    Anchored(f, speedUp, "speedUpEffect", "speedUpEffectBoneType", "speedUpEffectTransform",
             "attachToTransformSU");
    Anchored(f, dash, "dashEffect", "dashEffectBoneType", "dashEffectTransform", "attachToTransformD");
    Anchored(f, hide, "hideEffect", "hideEffectBoneType", "hideEffectTransform", "attachToTransformH");
    Anchored(f, beAttackByGhost, "beAttackByGhostEffect", "beAttackByGhostEffectBoneType",
             "beAttackByGhostEffectTransform", "attachToTransformBAB");
    Anchored(f, invincible, "invincibleEffect", "invincibleEffectBoneType", "invincibleEffectTransform",
             "attachToTransformIE");
    Anchored(f, iceCube, "iceCubeEffect", "iceCubeEffectBoneType", "iceCubeEffectSpawnTransform",
             "attachToTransformIC");
    Anchored(f, magnetLine, "magnetLineEffect", "magnetLineEffectBoneType", "magnetLineEffectTransform",
             "attachToTransformMLE");
    f.Field("beAttackEffect", beAttackEffect);
    f.Field("dinosaurThunderEffectGO", dinosaurThunderEffectGO);
    f.Field("cloudThunderEffectGO", cloudThunderEffectGO);
    f.Field("ducklingThunderEffectGO", ducklingThunderEffectGO);
    f.Field("fishThunderEffectGO", fishThunderEffectGO);
    f.Field("starThunderEffectGO", starThunderEffectGO);
    f.Field("ghostAttackEffect_Left", ghostAttackEffect_Left);
    f.Field("ghostAttackEffect_Right", ghostAttackEffect_Right);
    f.Field("ghostAttackEffect_Both", ghostAttackEffect_Both);
    // The horn and bottom bone are visited here, yet the avatar setters can overwrite them later.
    f.Field("monsterHornEffect", monsterHornEffect);
    f.Field("monsterHornEffectTransform", monsterHornEffectTransform);
    f.Field("bottomBoneTransform", bottomBoneTransform);
    f.Field("inkSkinMat", inkSkinMat);
    f.Field("ghostAttackEffectBoneType_1", ghostAttackEffectBoneType_1);
    f.Field("ghostAttackEffectBoneType_2", ghostAttackEffectBoneType_2);
    f.Field("ghostAttackEffectBoneType_3", ghostAttackEffectBoneType_3);
    f.Field("ghostAttackEffectTransform", ghostAttackEffectTransform);
    f.Field("attachToTransformGAE", attachToTransformGAE);
    f.Field("beAttackEffectBoneType", beAttackEffectBoneType);
    f.Field("beAttackEffectSpawnTransform", beAttackEffectSpawnTransform);
    f.Field("attachToTransformBA", attachToTransformBA);
}

} // namespace Wobbly
