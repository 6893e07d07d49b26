#pragma once
// The base of thrown and placed items. While the button is held the aim controller shows on the owner's
// phone; at the use the server releases the item's world object at `SpawnPosition`, gives it the
// owner's view id and removes the transmitter.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "items/ItemBase.h"

#include <string>

namespace Wobbly
{

class ItemObjectBase;

class ItemTransmitterBase : public ItemBase
{
public:
    void OnBegin() override;
    // The owner raised by `spawnUp`; without an owner `spawnForward` ahead of the origin, raised.
    Engine::Vector3 SpawnPosition() const;
    bool SetItemControllerEuler(Engine::Vector3 euler, float yaw) override;

    void Fields(Engine::FieldVisitor& f);

    float spawnForward = 4.0f;
    float spawnUp = 2.0f;
    float itemControllerEulerY = 0.0f;
    Engine::Vector3 itemControllerEuler;
    Engine::Ref<Engine::SceneObject> itemController;

protected:
    // The use's shape: with the owner bound, the world object of `templateName` through the gear
    // factory, its owner id set; a spawned object without a world object is removed. The transmitter
    // then removes itself either way. The released object, or null.
    ItemObjectBase* Release(const std::string& templateName, Engine::Quaternion rotation);
};

} // namespace Wobbly
