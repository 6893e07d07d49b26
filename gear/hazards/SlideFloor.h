#pragma once
// A long slide that characters travel down as free ragdolls. The slide volumes add and remove the
// characters; after every physics step the slide keeps the speed of each muscle of a listed
// character between its bounds, turning bodies that drift uphill back down (down is the slide's
// negative right axis). Runs on the server and on each client alike.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/SlideCameraVolumes.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Rigidbody;
} // namespace Engine

namespace Wobbly
{

class SlideFloor : public _CorvidGearBase, public ISlideOwner
{
public:
    void OnStartServer() override;
    void OnStartClient() override;
    void SelfStay(Engine::SceneObject&) override {}
    void SelfExit(Engine::SceneObject&) override {}
    bool IsReadyToTrigger(float) override { return true; }
    void CharacterExit() override;

    void AddPlayerIntoSlider(PlayerBase& player) override;
    void RemovePlayerIntoSlider(PlayerBase& player) override;
    void InitSlider();
    void AddForceToCharacterInSlider(PlayerBase& player);
    // One pass of the loop: destroyed characters dropped, the rest held to the bounds.
    void SlideStep();
    // The speed rule on one body.
    void ClampBody(Engine::Rigidbody& body) const;
    void Fields(Engine::FieldVisitor& f);

    float ForwardSpeed = 0.5f;
    float DownAccelerator = 10.0f;
    float maxSlideVelocity = 0.0f;
    bool useCurve = false;                                    // level editing
    std::vector<Engine::Ref<Engine::SceneObject>> controlPts; // level editing
    float SlideMinSpeed = 15.0f;                              // level data
    float SlideMaxSpeed = 30.0f;                              // level data
    int32_t segment = 0;
    std::vector<Engine::Ref<PlayerBase>> playerInSlider;
    Engine::RoutineHandle loopPlayerRoutine;
    std::vector<Engine::Ref<Engine::SceneObject>> removelist;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(SlideFloor, _CorvidGearBase)

private:
    Engine::Routine LoopPlayer();
};

} // namespace Wobbly
