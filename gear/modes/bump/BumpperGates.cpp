/*
 * Reacts to trigger contacts around the arena: doors open for arriving bulls, centres hide them,
 * and floor tiles glow between a warning effect and its bull. Gates and centres share the lookup
 * functions, which tell a visiting bull from the one that lives in the same gate, and they act on
 * the visitor through Bumpper's public methods. Each tile keeps a count of effects still awaiting
 * their bull and fades with two routines that cancel each other. The manager gathers the tiles and
 * can darken them together.
 */
#include "gear/modes/bump/BumpperGates.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gear/modes/bump/Bumpper.h"

namespace Wobbly
{

namespace BumpGateLookup
{
Engine::BoxCollider* OwnBull(const Engine::SceneObject& object)
{
    const Engine::Transform* parent = object.GetTransform()->GetParent();
    if (parent == nullptr)
        return nullptr;
    // Searches the object's siblings, itself included, and stops at the first one with a Bumpper.
    // If that bull has no box collider the result is null.
    for (int i = 0; i < parent->ChildCount(); ++i)
    {
        Engine::SceneObject* child = parent->GetChild(i)->GetSceneObject();
        if (child->GetComponent<Bumpper>() != nullptr)
            return child->GetComponent<Engine::BoxCollider>();
    }
    return nullptr;
}

Bumpper* ForeignBull(Engine::Collider& other, const Engine::BoxCollider* own)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr || object->GetName() != Bumpper::kBullName)
        return nullptr;
    // A bull leaving its own gate also touches that gate's triggers and must not set them off.
    // When `own` is null, every bull counts as foreign.
    if (own != nullptr && own->GetSceneObject() == object)
        return nullptr;
    return object->GetComponent<Bumpper>();
}
} // namespace BumpGateLookup

// ---------------- gate ----------------

void BumpperGate::Resolve()
{
    // Called from both OnBegin and OnTriggerEnter, so a contact that arrives before OnBegin still
    // finds its references. The search runs once even if it finds nothing, so the bull must
    // already be in the group by then.
    if (_resolved)
        return;
    _resolved = true;
    alarmDoorAnimator = GetComponent<Engine::Animator>();
    selfBull = BumpGateLookup::OwnBull(*GetSceneObject());
}

void BumpperGate::OnBegin()
{
    Resolve();
}

void BumpperGate::OnTriggerEnter(Engine::Collider& other)
{
    Resolve();
    Bumpper* bull = BumpGateLookup::ForeignBull(other, selfBull.Get());
    if (bull == nullptr)
        return;
    bull->TriggerBullJump();
    // No first delay here, as the bull has already arrived: the door opens at once and closes 2
    // seconds later.
    StartRoutine(DoorRoutine(0.0f));
}

Engine::Routine BumpperGate::DoorRoutine(float delay)
{
    co_await Engine::WaitForSeconds(delay);
    if (Engine::Animator* door = alarmDoorAnimator.Get())
        door->Play("Bumpper_Vertical_Open");
    co_await Engine::WaitForSeconds(kDoorOpenSeconds);
    if (Engine::Animator* door = alarmDoorAnimator.Get())
        door->Play("Bumpper_Vertical_Close");
}

// ---------------- gate centre ----------------

void BumpperGateCenter::Resolve()
{
    if (_resolved)
        return;
    _resolved = true;
    selfBull = BumpGateLookup::OwnBull(*GetSceneObject());
}

void BumpperGateCenter::OnBegin()
{
    Resolve();
}

void BumpperGateCenter::OnTriggerEnter(Engine::Collider& other)
{
    Resolve();
    // Hiding also disables the bull's collider. The next StartMove turns the collider on again,
    // and the next warning on a client shows the model.
    if (Bumpper* bull = BumpGateLookup::ForeignBull(other, selfBull.Get()))
        bull->SetBullVisible(false);
}

// ---------------- warning tile ----------------

void BullWarningGrid::OnCreated()
{
    _renderer = GetComponent<Engine::MeshRenderer>();
}

float BullWarningGrid::Glow() const
{
    Engine::MeshRenderer* renderer = _renderer.Get();
    // Without a renderer or material the tile reads as fully dark, the same value that a
    // percentage of 0 gives.
    if (renderer == nullptr)
        return -2.0f;
    std::shared_ptr<Engine::Material> material = renderer->GetMaterial();
    return material ? material->GetFloat(kGlowProperty) : -2.0f;
}

void BullWarningGrid::SetGlow()
{
    if (Engine::MeshRenderer* renderer = _renderer.Get())
        if (std::shared_ptr<Engine::Material> material = renderer->GetMaterial())
            material->SetFloat(kGlowProperty, percentage * 4.0f - 2.0f);
}

void BullWarningGrid::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    static const int gearLayer = Engine::PhysicsLayers::NameToLayer("Gear");
    if (object == nullptr || object->GetLayer() != gearLayer)
        return;
    // The parent tells the two visitors apart: an effect has none, while a bull sits under its
    // gate.
    if (object->GetTransform()->GetParent() == nullptr)
    {
        // A warning effect running ahead of a dash.
        ++count;
        // The handle check keeps a second effect from starting another brightening routine beside
        // the first.
        if (percentage < 1.0f && !_light)
            _light = StartRoutine(LightRoutine());
        isWarning = true;
        return;
    }
    // The bull itself.
    --count;
    if (count >= 1)
        return;
    isWarning = false;
    if (percentage > 0.0f && !_dark)
        _dark = StartRoutine(DarkRoutine());
}

Engine::Routine BullWarningGrid::LightRoutine()
{
    // Stops the opposite fade so that the two do not pull at the percentage together, and clears
    // its handle, which OnTriggerEnter tests before starting that fade again.
    _dark.Stop();
    _dark = {};
    while (percentage < 1.0f)
    {
        co_await Engine::WaitForEndOfFrame();
        // A full fade takes about a second. One that begins halfway through darkening carries on
        // from the current percentage, so from 0.4 it needs about 0.6 seconds.
        percentage += Engine::Time::DeltaTime();
        if (percentage >= 1.0f)
            percentage = 1.0f;
        SetGlow();
    }
}

Engine::Routine BullWarningGrid::DarkRoutine()
{
    _light.Stop();
    _light = {};
    while (percentage > 0.0f)
    {
        co_await Engine::WaitForEndOfFrame();
        percentage -= Engine::Time::DeltaTime();
        // Stops at exactly 0, which ends the loop and leaves the glow at -2.
        if (percentage <= 0.0f)
            percentage = 0.0f;
        SetGlow();
    }
}

void BullWarningGrid::PutBackNormal()
{
    // Cleared before the early return, because a bull that crosses with no effect ahead of it
    // leaves the count below 0 without a warning being on.
    count = 0;
    if (!isWarning)
        return;
    // Both fades must stop before the percentage is set, or a running one would change the glow
    // again on a later frame.
    _light.Stop();
    _dark.Stop();
    _light = {};
    _dark = {};
    percentage = 0.0f;
    SetGlow();
}

// ---------------- manager ----------------

BullWarningManager* BullWarningManager::instance = nullptr;

// Takes over as the current manager and collects tiles from its direct children only; deeper ones
// are not found.
void BullWarningManager::OnCreated()
{
    instance = this;
    bullWarningList.clear();
    Engine::Transform* own = GetTransform();
    for (int i = 0; i < own->ChildCount(); ++i)
        if (BullWarningGrid* tile = own->GetChild(i)->GetSceneObject()->GetComponent<BullWarningGrid>())
            bullWarningList.emplace_back(tile);
}

// A runtime torn down frees its objects without their destroy hooks.
BullWarningManager::~BullWarningManager()
{
    if (instance == this)
        instance = nullptr;
}

void BullWarningManager::OnDestroyed()
{
    // Clears the pointer only if it still refers to this manager, so an old one going away does
    // not unset its successor.
    if (instance == this)
        instance = nullptr;
}

void BullWarningManager::PutBackToNormal()
{
    for (const Engine::Ref<BullWarningGrid>& tile : bullWarningList)
        if (BullWarningGrid* grid = tile.Get())
            grid->PutBackNormal();
}

} // namespace Wobbly
