#pragma once
// The three volumes that frame a slide: the entry puts a character into free sliding, brings the
// follow camera close and hands it to the slide; an exit pushes it sideways out of the chute and
// ends the slide; the check volume gives back the speed limit and the camera when it is left. Each
// runs for this peer's own player on a client and for bots on the server; camera calls only for the
// client's own human player.
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"

namespace Wobbly
{

class PlayerBase;

// What the volumes ask of the slide they belong to.
class ISlideOwner
{
public:
    virtual ~ISlideOwner() = default;
    virtual void AddPlayerIntoSlider(PlayerBase& player) = 0;
    virtual void RemovePlayerIntoSlider(PlayerBase& player) = 0;
};

namespace SlideVolumes
{
// The character's PlayerBase among the children of the touching object, with its walker; else null.
PlayerBase* SlidingPlayer(Engine::SceneObject& characterObject);
// A human character that is this peer's own player (the camera follows only that one).
bool IsOwnHuman(Engine::SceneObject& characterObject);
} // namespace SlideVolumes

class CameraTargetRadiusInside : public _CorvidGearBase
{
public:
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void Fields(Engine::FieldVisitor& f);
    ISlideOwner* Slide() const;

    Engine::Ref<_CorvidGearBase> ownerSlider; // level data

    CORVID_RPC_CLASS(CameraTargetRadiusInside, _CorvidGearBase)
};

class CameraTargetRadiusOutside : public _CorvidGearBase
{
public:
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void Fields(Engine::FieldVisitor& f);
    ISlideOwner* Slide() const;

    Engine::Ref<_CorvidGearBase> ownerSlider; // level data
    float outSideForce = 20.0f;               // level data

    CORVID_RPC_CLASS(CameraTargetRadiusOutside, _CorvidGearBase)

private:
    Engine::Routine SlowDown(Engine::Ref<PlayerBase> player);
};

class CameraTargetRadiusCheck : public CorvidGearBase
{
public:
    void SelfExit(Engine::SceneObject& characterObject) override;

    CORVID_RPC_CLASS(CameraTargetRadiusCheck, CorvidGearBase)
};

void RegisterSlideCameraComponents();

} // namespace Wobbly
