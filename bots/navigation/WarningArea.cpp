/*
 * Keeps a list of the characters inside a volume, fed by trigger events and pruned each frame,
 * while the volume itself is put back to the local pose remembered at creation. The sphere behind
 * the radius is looked up on first use and then cached.
 */
#include "bots/navigation/WarningArea.h"

#include "bots/navigation/ServerOnlyVolume.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"

#include <algorithm>

namespace Wobbly
{

void WarningArea::OnCreated()
{
    players.reserve(16);
    // The pose is taken once, here; a later change to the local position or rotation is undone at
    // the next physics step.
    localPosition = GetTransform()->LocalPosition();
    localRotation = GetTransform()->LocalRotation();
    SwitchOffOnPureClient(*this);
}

void WarningArea::OnPhysicsStep()
{
    Engine::Transform* own = GetTransform();
    if (own->LocalPosition() != localPosition || own->LocalRotation() != localRotation)
        own->SetLocalPositionAndRotation(localPosition, localRotation);
}

Engine::SphereCollider* WarningArea::Sphere()
{
    // Only a found sphere is cached, so a missing one is searched for again on each call.
    if (!sphereCollider)
        sphereCollider = GetSceneObject()->GetComponent<Engine::SphereCollider>();
    return sphereCollider.Get();
}

float WarningArea::Radius()
{
    Engine::SphereCollider* sphere = Sphere();
    return sphere != nullptr ? sphere->Radius() : kDefaultRadius;
}

void WarningArea::SetRadius(float radius)
{
    if (Engine::SphereCollider* sphere = Sphere())
        sphere->SetRadius(radius);
}

void WarningArea::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (!object->CompareTag("Player") || object->GetComponent<IDuckCharacterInput>() != nullptr)
        return;
    auto* player = object->GetComponent<PlayerBase>();
    if (player == nullptr)
        return;
    const int32_t id = object->GetInstanceId();
    // A repeated enter refreshes the existing entry, so one object is never listed twice.
    for (Entry& entry : players)
    {
        if (entry.id == id)
        {
            entry.player = player;
            return;
        }
    }
    players.push_back(Entry{id, player});
}

void WarningArea::OnTriggerExit(Engine::Collider& other)
{
    // No tag or component test is needed: erasing an id that was never recorded changes nothing.
    const int32_t id = other.GetSceneObject()->GetInstanceId();
    players.erase(std::remove_if(players.begin(), players.end(), [id](const Entry& e) { return e.id == id; }),
                  players.end());
}

void WarningArea::OnFrame()
{
    // The null test must come first, since the second test goes through the player. A character
    // switched off inside the volume is dropped here and comes back only through another enter
    // event.
    players.erase(std::remove_if(players.begin(), players.end(),
                                 [](const Entry& e)
                                 {
                                     const PlayerBase* player = e.player.Get();
                                     return player == nullptr ||
                                            !player->GetSceneObject()->ActiveInHierarchy();
                                 }),
                  players.end());
}

} // namespace Wobbly
