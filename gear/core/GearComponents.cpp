/*
 * Enters the gear component types in the component registry, each under the string that level data
 * gives as its "type", so that object templates can build them by name. One call does all of it,
 * partly directly and partly through the group functions of the engine, doors, floors and slide
 * cameras. It has to run before a template that uses these names is parsed. Physics components are
 * not part of it: a program that needs colliders from level data registers those separately.
 */
#include "gear/core/GearComponents.h"

#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/AnimEvents.h"
#include "gear/core/AnimationAgent.h"
#include "gear/core/AnimatorEvent.h"
#include "gear/core/Attackable.h"
#include "gear/core/AttackableGearRecorder.h"
#include "gear/core/AutoRotateBehaviour.h"
#include "gear/core/BezierMover.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/CorvidGearTriggerArea.h"
#include "gear/core/CorvidGearTriggerAreaWrap.h"
#include "gear/core/DoorComponents.h"
#include "gear/core/FloorComponents.h"
#include "gear/core/ForceArea.h"
#include "gear/core/ForceBehaviour.h"
#include "gear/core/GearTriggerArea.h"
#include "gear/core/KeepPosition.h"
#include "gear/core/LogPoint.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/core/ObstacleGroup.h"
#include "gear/core/OpenPyRoot.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/core/ScaleBehaviour.h"
#include "gear/core/SelfCollider.h"
#include "gear/core/SelfTrigger.h"
#include "gear/core/SetPositionOnce.h"
#include "gear/core/SetTransformOnce.h"
#include "gear/core/SlideCameraVolumes.h"
#include "gear/core/StrikeBehaviour.h"
#include "gear/core/TriggerBehaviour.h"
#include "gear/core/TriggerComponent.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/core/_CorvidGearTriggerArea.h"
#include "gear/core/_GearTriggerArea.h"

namespace Wobbly
{

// The gear bases and the attackable base are not registered (level objects carry their subclasses);
// including their headers here enters their remote calls in every program that registers the gear.
void RegisterGearComponents()
{
    using Engine::ComponentRegistry;
    // Gear fields can refer to renderers, as ForceArea's fanEffect does, so level data for gear
    // needs these types too.
    Engine::RegisterRenderingComponents();
    // The level's timelines (the intro, the tutorial's camera points) and their shots.
    Engine::RegisterTimelineComponents();
    Engine::RegisterCameraComponents();
    // Touch relays and the animation-event relay of the gear bases.
    ComponentRegistry::Register<CorvidGearTriggerArea>("CorvidGearTriggerArea");
    // The string is the contract with the level data, not the C++ name: renaming a class is
    // harmless while its string stays, but changing the string leaves existing data naming an
    // unregistered type.
    ComponentRegistry::Register<CorvidGearTriggerAreaWrap>("CorvidGearTriggerAreaWrap");
    ComponentRegistry::Register<GearTriggerArea>("GearTriggerArea");
    // The leading underscore is part of the key. This type and CorvidGearTriggerArea are separate
    // classes with separate entries, so dropping the underscore would make the data ask for the
    // other one.
    ComponentRegistry::Register<_CorvidGearTriggerArea>("_CorvidGearTriggerArea");
    ComponentRegistry::Register<_GearTriggerArea>("_GearTriggerArea");
    // GearCommon::ResolveRoots looks for this component under a gear and takes the animator beside
    // it first.
    ComponentRegistry::Register<AnimationAgent>("AnimationAgent");
    // Movers and their companions.
    ComponentRegistry::Register<MoveBehaviour>("MoveBehaviour");
    ComponentRegistry::Register<RotateBehaviour>("RotateBehaviour");
    ComponentRegistry::Register<ScaleBehaviour>("ScaleBehaviour");
    ComponentRegistry::Register<TriggerBehaviour>("TriggerBehaviour");
    ComponentRegistry::Register<AnimatorEvent>("AnimatorEvent");
    ComponentRegistry::Register<BezierMover>("BezierMover");
    // Attackable gear.
    ComponentRegistry::Register<AttackableGearRecorder>("AttackableGearRecorder");
    ComponentRegistry::Register<StrikeBehaviour>("StrikeBehaviour");
    // Trigger utilities and push areas.
    ComponentRegistry::Register<TriggerComponent>("TriggerComponent");
    ComponentRegistry::Register<SelfTrigger>("SelfTrigger");
    ComponentRegistry::Register<SelfCollider>("SelfCollider");
    ComponentRegistry::Register<ForceArea>("ForceArea");
    ComponentRegistry::Register<ForceBehaviour>("ForceBehaviour");
    // Small level utilities.
    ComponentRegistry::Register<SetTransformOnce>("SetTransformOnce");
    ComponentRegistry::Register<SetPositionOnce>("SetPositionOnce");
    ComponentRegistry::Register<AutoRotateBehaviour>("AutoRotateBehaviour");
    ComponentRegistry::Register<KeepPosition>("KeepPosition");
    ComponentRegistry::Register<OpenPyRoot>("OpenPyRoot");
    ComponentRegistry::Register<AnimEvents>("AnimEvents");
    ComponentRegistry::Register<ObstacleGroup>("ObstacleGroup");
    ComponentRegistry::Register<LogPoint>("LogPoint");
    // These three families keep their own lists, so a new door, floor or slide camera type belongs
    // in its family's function.
    RegisterDoorComponents();
    RegisterFloorComponents();
    RegisterSlideCameraComponents();
}

} // namespace Wobbly
