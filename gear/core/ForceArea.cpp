/*
 * Keeps a list of the characters this peer may move and pushes them on every physics step. Trigger
 * enter adds an entry, trigger exit removes one, and the step reads the current force, so a new
 * strength acts on characters already inside. Showing a level is separate from the push and does
 * not change the force.
 */
#include "gear/core/ForceArea.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearPresentation.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

void ForceArea::SetIndex(int32_t level)
{
    // Level -1 shows as 0; level 2 gives a tiling of 2 and a volume of 0.6.
    const float shown = static_cast<float>(std::max(level, 0));
    // The material state exists on every peer; only the sound needs a presentation.
    if (Engine::Renderer* visual = fanEffect.Get())
        if (std::shared_ptr<Engine::Material> material = visual->GetMaterial())
            material->SetVector(kTilingProperty, {shown, 1.0f, 0.0f, 0.0f});
    IGearPresentation* presentation = IGearPresentation::Current();
    if (presentation == nullptr)
        return;
    if (Engine::Component* sound = audioEffect.Get())
        presentation->SetVolume(*sound, shown * kVolumePerLevel);
}

void ForceArea::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject& object = *other.GetSceneObject();
    AdvancedWalkerController* controller = object.GetComponent<AdvancedWalkerController>();
    if (controller == nullptr || object.GetComponent<PlayerBase>() == nullptr)
        return;
    // Other peers move their own characters.
    const bool own = GearCommon::IsOwnPlayer(object);
    const bool serverBot = GearCommon::IsServer() && object.GetComponent<Player_AI>() != nullptr;
    if (!own && !serverBot)
        return;
    // Added without looking for an earlier entry, so a character with two colliders inside is
    // listed, and pushed, twice.
    hitPlayers.emplace_back(controller);
    if (serverBot && force != 0.0f)
        Engine::Log::Info("ForceArea: " + GetSceneObject()->GetName() + " pushes " +
                          GearCommon::CharacterName(object));
}

void ForceArea::OnTriggerExit(Engine::Collider& other)
{
    AdvancedWalkerController* controller = other.GetComponent<AdvancedWalkerController>();
    if (controller == nullptr)
        return;
    // Removes a single entry, matching the one added per collider: after one of two colliders
    // leaves, the character is still pushed once.
    auto it = std::find_if(hitPlayers.begin(), hitPlayers.end(),
                           [controller](const Engine::Ref<AdvancedWalkerController>& entry)
                           { return entry.Get() == controller; });
    if (it != hitPlayers.end())
        hitPlayers.erase(it);
}

void ForceArea::OnPhysicsStep()
{
    // Force 6 along a forward of (0, 0, 1) adds (0, 0, 6) per entry.
    const Engine::Vector3 shift = GetTransform()->Forward() * force;
    for (const Engine::Ref<AdvancedWalkerController>& entry : hitPlayers)
    {
        // The Ref gives null once the controller is destroyed, which can happen without a trigger
        // exit.
        if (AdvancedWalkerController* controller = entry.Get())
            controller->addMovement(shift);
    }
}

void ForceArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("audioEffect", audioEffect);
    f.Field("fanEffect", fanEffect);
    f.Field("force", force);
}

} // namespace Wobbly
