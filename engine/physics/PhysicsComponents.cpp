#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine
{

void RegisterPhysicsComponents()
{
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<MeshCollider>("MeshCollider");
    ComponentRegistry::Register<HingeJoint>("HingeJoint");
    ComponentRegistry::Register<FixedJoint>("FixedJoint");
    ComponentRegistry::Register<CharacterJoint>("CharacterJoint");
}

} // namespace Engine
