#pragma once
// The transmitter of an item aimed at a point on the ground (the ice, the thunder cloud): the owner's
// phone drags a marker whose yaw travels with the slot's aim call, a bot's use lands ahead of it, and
// the server places the item at its own clamp of the point.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "items/ItemBase.h"

namespace Wobbly
{

class AimedItemTransmitter : public ItemBase
{
public:
    void OnBegin() override;
    Engine::Vector3 GetItemPosition(float ratio) override;
    // The aim yaw of the owner's phone (the slot's "CmdSyncVarTransform").
    bool SetItemControllerEuler(Engine::Vector3 euler, float yaw) override;

    void Fields(Engine::FieldVisitor& f);

    float radius = 5.0f;
    float maxDistance = 15.0f;
    Engine::Ref<Engine::SceneObject> itemController;
    int32_t layerMask = 0;
    Engine::Vector3 temp;

protected:
    // `rayLength`: how far the ground snap's rays reach below the raised point; `markerRises`: the
    // phone's marker point only rises onto higher ground (else any ground found under it counts).
    AimedItemTransmitter(float rayLength, bool markerRises) : rayLength(rayLength), markerRises(markerRises)
    {
    }

    // The phone's aim of this frame: the marker at the owner turned towards the drag, the point at the
    // dragged distance snapped to the ground and stored in `position`.
    void AimAtGround(AdvancedWalkerController& owner);
    // The server turns the owner to the aim yaw at the use.
    void SendAimYaw(AdvancedWalkerController& owner);

private:
    float rayLength;
    bool markerRises;
};

} // namespace Wobbly
