/*
 * Turns the use of a thrown or placed item into a world object. A derived transmitter calls
 * Release from its use; Release asks SpawnPosition where to put the object, has the gear factory
 * make it, stamps the owner's view id on it and removes the transmitter. The aim angles are only
 * stored here, for derived classes to read.
 */
#include "items/ItemTransmitterBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearFactory.h"
#include "items/ItemObjectBase.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

void ItemTransmitterBase::Fields(Engine::FieldVisitor& f)
{
    ItemBase::Fields(f);
    f.Field("spawnForward", spawnForward);
    f.Field("spawnUp", spawnUp);
    f.Field("itemController", itemController);
}

void ItemTransmitterBase::OnBegin()
{
    ItemBase::OnBegin();
    if (Engine::SceneObject* controller = itemController.Get())
        controller->SetActive(false);
    if (AdvancedWalkerController* walker = OwnerWalker())
        GetTransform()->SetLocalRotation(walker->GetTransform()->Rotation());
}

// An owner at (3, 0, 5) with spawnUp 2 gives (3, 2, 5); `spawnForward` plays no part then. Without
// an owner the header's defaults give (0, 2, 4).
Engine::Vector3 ItemTransmitterBase::SpawnPosition() const
{
    if (const Engine::SceneObject* owner = OwnerGo.Get())
        return owner->GetTransform()->Position() + Engine::Vector3::Up() * spawnUp;
    return Engine::Vector3::Forward() * spawnForward + Engine::Vector3::Up() * spawnUp;
}

bool ItemTransmitterBase::SetItemControllerEuler(Engine::Vector3 euler, float yaw)
{
    itemControllerEuler = euler;
    itemControllerEulerY = yaw;
    return true;
}

// Callers must expect null: no owner, a failed spawn and a spawned object of the wrong kind all
// end that way.
ItemObjectBase* ItemTransmitterBase::Release(const std::string& templateName, Engine::Quaternion rotation)
{
    // Held until the method returns, so it covers the spawn and both removals.
    const Corvid::Network::ViewStateScope scope(corvidView());
    ItemObjectBase* released = nullptr;
    if (OwnerWalker() != nullptr && OwnerPlayer)
    {
        Engine::SceneObject* spawned =
            GearFactory::Instance()->Generate(templateName, SpawnPosition(), rotation);
        released = spawned != nullptr ? spawned->GetComponent<ItemObjectBase>() : nullptr;
        if (released != nullptr)
            released->SetOwnerId(OwnerPlayer->ViewID());
        else if (spawned != nullptr)
            Corvid::Network::CorvidNetwork::Destroy(spawned);
    }
    // Comes last because the spawn still reads the owner and offsets of this transmitter.
    Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
    return released;
}

} // namespace Wobbly
