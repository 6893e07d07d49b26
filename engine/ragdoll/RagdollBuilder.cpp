#include "engine/ragdoll/RagdollBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <string>

namespace Engine
{
namespace
{

struct Bone
{
    const char* name;
    int parent;       // index into the table, -1 for the hips
    Vector3 position; // in the character's space, feet at the origin
    Vector3 size;
    float massShare;
    MuscleGroup group;
    Vector3 anchor; // joint point in the bone's own space
    Vector3 axis;
    float minAngle;
    float maxAngle;
};

constexpr Bone kBones[] = {
    {"Hips", -1, {0, 0.55f, 0}, {0.30f, 0.15f, 0.20f}, 0.25f, MuscleGroup::Hips, {}, {1, 0, 0}, 0, 0},
    {"Spine",
     0,
     {0, 0.75f, 0},
     {0.32f, 0.25f, 0.20f},
     0.25f,
     MuscleGroup::Spine,
     {0, -0.12f, 0},
     {1, 0, 0},
     -30,
     30},
    {"Head",
     1,
     {0, 1.0f, 0},
     {0.25f, 0.25f, 0.25f},
     0.09f,
     MuscleGroup::Head,
     {0, -0.12f, 0},
     {1, 0, 0},
     -40,
     40},
    {"UpperArm.L",
     1,
     {-0.28f, 0.82f, 0},
     {0.22f, 0.08f, 0.08f},
     0.04f,
     MuscleGroup::Arm,
     {0.11f, 0, 0},
     {0, 0, 1},
     -80,
     80},
    {"ForeArm.L",
     3,
     {-0.50f, 0.82f, 0},
     {0.20f, 0.07f, 0.07f},
     0.03f,
     MuscleGroup::Arm,
     {0.10f, 0, 0},
     {0, 1, 0},
     -130,
     0},
    {"UpperArm.R",
     1,
     {0.28f, 0.82f, 0},
     {0.22f, 0.08f, 0.08f},
     0.04f,
     MuscleGroup::Arm,
     {-0.11f, 0, 0},
     {0, 0, 1},
     -80,
     80},
    {"ForeArm.R",
     5,
     {0.50f, 0.82f, 0},
     {0.20f, 0.07f, 0.07f},
     0.03f,
     MuscleGroup::Arm,
     {-0.10f, 0, 0},
     {0, 1, 0},
     0,
     130},
    {"Thigh.L",
     0,
     {-0.09f, 0.35f, 0},
     {0.10f, 0.24f, 0.10f},
     0.08f,
     MuscleGroup::Leg,
     {0, 0.12f, 0},
     {1, 0, 0},
     -90,
     30},
    {"Calf.L",
     7,
     {-0.09f, 0.12f, 0},
     {0.09f, 0.21f, 0.09f},
     0.055f,
     MuscleGroup::Leg,
     {0, 0.11f, 0},
     {1, 0, 0},
     0,
     120},
    {"Thigh.R",
     0,
     {0.09f, 0.35f, 0},
     {0.10f, 0.24f, 0.10f},
     0.08f,
     MuscleGroup::Leg,
     {0, 0.12f, 0},
     {1, 0, 0},
     -90,
     30},
    {"Calf.R",
     9,
     {0.09f, 0.12f, 0},
     {0.09f, 0.21f, 0.09f},
     0.055f,
     MuscleGroup::Leg,
     {0, 0.11f, 0},
     {1, 0, 0},
     0,
     120},
};

} // namespace

RagdollMaster* RagdollBuilder::CreateHumanoid(SceneObject* character, const HumanoidRagdollSettings& s)
{
    if (!character)
        return nullptr;
    Transform* root = character->GetTransform();
    constexpr size_t kCount = std::size(kBones);
    Transform* targets[kCount] = {};
    for (size_t i = 0; i < kCount; ++i)
    {
        const Bone& b = kBones[i];
        Transform* found = root->Find(b.name);
        if (!found)
        {
            SceneObject* bone = SceneObject::Create(b.name, character->GetScene());
            found = bone->GetTransform();
            found->SetParent(root, false);
            found->SetLocalPosition(b.position * s.scale);
        }
        targets[i] = found;
    }

    SceneObject* masterObject = SceneObject::Create(character->GetName() + "_Ragdoll", character->GetScene());
    auto* master = masterObject->AddComponent<RagdollMaster>();
    master->targetRoot = root;
    Rigidbody* bodies[kCount] = {};
    for (size_t i = 0; i < kCount; ++i)
    {
        const Bone& b = kBones[i];
        SceneObject* o = SceneObject::Create(std::string("Muscle_") + b.name, character->GetScene());
        o->SetLayer(s.layer);
        o->GetTransform()->SetParent(masterObject->GetTransform(), false);
        o->GetTransform()->SetPositionAndRotation(targets[i]->Position(), targets[i]->Rotation());
        o->GetTransform()->SetLocalScale(Vector3::One() * s.scale);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(b.size);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(s.totalMass * b.massShare);
        rb->SetIsKinematic(true); // pinned from the start
        bodies[i] = rb;
        RagdollMuscle m;
        m.rigidbody = rb;
        m.target = targets[i];
        m.group = b.group;
        m.colliders.push_back(Ref<Collider>(box));
        if (b.parent >= 0)
        {
            auto* hinge = o->AddComponent<HingeJoint>();
            hinge->SetConnectedBody(bodies[b.parent]);
            hinge->SetAnchor(b.anchor);
            hinge->SetAxis(b.axis);
            hinge->SetLimits({b.minAngle, b.maxAngle});
            hinge->SetUseLimits(true);
            m.joint = Ref<Joint>(hinge);
        }
        master->muscles.push_back(std::move(m));
    }
    SceneObject* behaviourObject = SceneObject::Create("BehaviourPuppet", character->GetScene());
    behaviourObject->GetTransform()->SetParent(masterObject->GetTransform(), false);
    behaviourObject->AddComponent<RagdollBehaviour>();
    master->Setup();
    return master;
}

} // namespace Engine
