/*
 * Holds small level behaviours that work apart from each other: a volume that pushes characters
 * sideways, a grid of child points, a wall, a trigger that slows an animator and a relay from an
 * animation event to cannons. The push volume collects bodies on enter, drops them on exit and
 * acts on them in the physics step. The grid is rebuilt in one go, from the number of points to
 * their order.
 */
#include "gear/core/LevelUtilities.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/AnimEvents.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearModeLinks.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

// ---------------- SquzzeArea ----------------

PlayerBase* CharacterOfCollider(const Engine::Collider& collider)
{
    // On the character layer the collider's own object carries the character.
    Engine::SceneObject* object = collider.GetSceneObject();
    if (object->GetLayer() == SquzzeArea::kCharacterLayer)
        return object->GetComponent<PlayerBase>();
    if (object->GetLayer() != SquzzeArea::kRagdollLayer)
        return nullptr;
    // A ragdoll part finds its character through the targetRoot of the RagdollMaster above it; a
    // gap in that chain gives null.
    const Engine::RagdollMaster* kit = object->GetComponentInParent<Engine::RagdollMaster>(true);
    const Engine::Transform* root = kit != nullptr ? kit->targetRoot.Get() : nullptr;
    return root != nullptr ? root->GetSceneObject()->GetComponent<PlayerBase>() : nullptr;
}

void SquzzeArea::OnTriggerEnter(Engine::Collider& other)
{
    Engine::Rigidbody* body = other.GetComponentInParent<Engine::Rigidbody>();
    PlayerBase* character = CharacterOfCollider(other);
    if (body == nullptr || character == nullptr)
        return;
    const bool bot = dynamic_cast<Player_AI*>(character) != nullptr;
    // One peer pushes each character: the server its bots, and a player's own peer that player.
    if (bot ? !GearCommon::IsServer() : !GearCommon::IsOwnPlayer(*character->GetSceneObject()))
        return;
    // Repeats are kept. A body that enters with two colliders has two entries and stays listed
    // until both have left.
    hitPlayers.emplace_back(body);
}

void SquzzeArea::OnTriggerExit(Engine::Collider& other)
{
    Engine::Rigidbody* body = other.GetComponentInParent<Engine::Rigidbody>();
    auto it =
        std::find_if(hitPlayers.begin(), hitPlayers.end(),
                     [body](const Engine::Ref<Engine::Rigidbody>& entry) { return entry.Get() == body; });
    if (it != hitPlayers.end())
        hitPlayers.erase(it);
}

bool SquzzeArea::DepthReached() const
{
    const Engine::Transform* parent = GetTransform()->GetParent();
    // Without a parent the depth counts as 0. With minZ 2 the area acts from z = 2 upwards, or
    // from 2 downwards when forwardInverse is set.
    const float z = parent != nullptr ? parent->LocalPosition().z : 0.0f;
    return forwardInverse ? z <= minZ : z >= minZ;
}

void SquzzeArea::OnPhysicsStep()
{
    if (!isForward || hitPlayers.empty() || !DepthReached())
        return;
    const Engine::Transform* own = GetTransform();
    // Runs backwards so that erasing an entry shifts only those already handled.
    for (size_t i = hitPlayers.size(); i-- > 0;)
    {
        Engine::Rigidbody* body = hitPlayers[i].Get();
        if (body == nullptr)
        {
            hitPlayers.erase(hitPlayers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Engine::Vector3 side = own->Right();
        // Points `side` to the half the body is in; a body exactly in the middle goes along
        // Right().
        if (Engine::Vector3::Dot(body->GetTransform()->Position() - own->Position(), side) < 0.0f)
            side = -side;
        const Engine::Vector3 sideways = Engine::Vector3::Project(body->Velocity(), side);
        // Pushes only a body that moves inwards or too slowly outwards. With squzzeForce 3, an
        // outward speed of 1 becomes 4, and the next step adds nothing.
        if (Engine::Vector3::Dot(sideways, side) < 0.0f || sideways.Magnitude() < squzzeForce)
            body->AddForce(side * squzzeForce, Engine::ForceMode::VelocityChange);
    }
}

void SquzzeArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("isForward", isForward);
    f.Field("squzzeForce", squzzeForce);
    f.Field("minZ", minZ);
    f.Field("forwardInverse", forwardInverse);
}

// ---------------- PointGroup ----------------

int32_t PointGroup::totalCount() const
{
    // Both counts at zero mean an empty grid, but a single zero counts as 1: 0 rows and 5 columns
    // give 5 points.
    if (rowCount == 0 && columnCount == 0)
        return 0;
    return std::max(rowCount, 1) * std::max(columnCount, 1);
}

void PointGroup::RefreshLayout()
{
    isDrity = false;
    Engine::Transform* own = GetTransform();
    const int32_t wanted = std::max(totalCount(), 0);
    while (own->ChildCount() < wanted)
    {
        Engine::SceneObject* point =
            pointTemplate ? pointTemplate->Instantiate(own) : Engine::SceneObject::Create("Point");
        point->GetTransform()->SetParent(own, false);
    }
    while (own->ChildCount() > wanted)
    {
        Engine::SceneObject* surplus = own->GetChild(own->ChildCount() - 1)->GetSceneObject();
        // Must take effect at once, since the loop ends only when ChildCount() drops.
        Engine::Object::DestroyImmediate(surplus);
    }
    group.clear();
    for (Engine::Transform* child : own->Children())
        group.emplace_back(child->GetSceneObject());
    // Points of a grid with a zero count exist but are not placed; this also keeps the division
    // below from a zero columnCount.
    if (rowCount <= 0 || columnCount <= 0)
        return;
    for (int32_t i = 0; i < static_cast<int32_t>(group.size()); ++i)
    {
        Engine::Transform* point = group[static_cast<size_t>(i)]->GetTransform();
        // With 3 columns, index 4 falls in row 1, column 1.
        const int32_t column = i % columnCount;
        const int32_t row = i / columnCount;
        // Three rows with rowSpace 2 lie at x = -3, -1 and 1.
        point->SetLocalPosition(
            {-rowSpace * static_cast<float>(rowCount) / 2.0f + rowSpace * static_cast<float>(row), 0.0f,
             -columnSpace * static_cast<float>(columnCount) / 2.0f +
                 columnSpace * static_cast<float>(column)});
        // Keeps the point's yaw and clears its tilt.
        point->SetLocalRotation(Engine::Quaternion::Euler(0.0f, point->LocalEulerAngles().y, 0.0f));
    }
    // The x of the middle row. The integer division picks the lower one for an even count: row 1
    // of 4.
    const float middle =
        -rowSpace * static_cast<float>(rowCount) / 2.0f + rowSpace * static_cast<float>((rowCount - 1) / 2);
    // Orders the points by distance from the middle row, then by falling z. Rows equally far on
    // both sides can tie on both, and the stable sort keeps their earlier order.
    std::stable_sort(
        group.begin(), group.end(),
        [middle](const Engine::Ref<Engine::SceneObject>& a, const Engine::Ref<Engine::SceneObject>& b)
        {
            const Engine::Vector3 pa = a->GetTransform()->LocalPosition();
            const Engine::Vector3 pb = b->GetTransform()->LocalPosition();
            const float da = std::fabs(pa.x - middle);
            const float db = std::fabs(pb.x - middle);
            if (da != db)
                return da < db;
            return pa.z > pb.z;
        });
    // All are detached before any is attached again, so the child order becomes that of `group`;
    // `true` keeps their world poses.
    for (const Engine::Ref<Engine::SceneObject>& point : group)
        point->GetTransform()->SetParent(nullptr, true);
    for (const Engine::Ref<Engine::SceneObject>& point : group)
        point->GetTransform()->SetParent(own, true);
}

void PointGroup::Fields(Engine::FieldVisitor& f)
{
    f.Field("rowCount", rowCount);
    f.Field("columnCount", columnCount);
    f.Field("rowSpace", rowSpace);
    f.Field("columnSpace", columnSpace);
}

// ---------------- IgnoreAirWall ----------------

void IgnoreAirWall::OnContactEnter(const Engine::Contact& contact)
{
    Engine::SceneObject* object = GearCommon::ContactObject(contact);
    if (object == nullptr || contact.collider == nullptr)
        return;
    // Leaves before anything is ignored, so the wall goes on blocking this peer's own player.
    if (object->GetComponent<Player>() != nullptr && GearCommon::IsOwnPlayer(*object))
        return;
    // Each collider of the wall is paired with the one that touched it; another collider of the
    // same object needs its own contact.
    for (Engine::Collider* wall : GetSceneObject()->GetComponents<Engine::Collider>())
        Engine::Physics::IgnoreCollision(*wall, *contact.collider, true);
    for (Engine::Rigidbody* body : object->GetComponentsInChildren<Engine::Rigidbody>(true))
    {
        // Takes away the speed the bodies have after the touch, in the whole object and not just
        // the part that hit.
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

// ---------------- JudgeAnimSpeed ----------------

void JudgeAnimSpeed::OnTriggerEnter(Engine::Collider& other)
{
    if (!IsFast || other.GetSceneObject()->GetName() != kAreaName)
        return;
    const AnimEvents* area = other.GetComponentInParent<AnimEvents>(true);
    if (area == nullptr)
        return;
    // Makes the change happen once: later areas are turned away by the IsFast check.
    IsFast = false;
    if (Engine::Animator* animator = GetComponentInParent<Engine::Animator>(true))
        animator->speed = area->slowMoveSpeed;
    // Stored here as well, so this obstacle's AnimEvents and its animator agree on the slow speed.
    if (AnimEvents* own = GetComponentInParent<AnimEvents>(true))
        own->slowMoveSpeed = area->slowMoveSpeed;
}

void JudgeAnimSpeed::Fields(Engine::FieldVisitor& f)
{
    f.Field("IsFast", IsFast);
    f.Field("FastSpeed", FastSpeed);
    f.Field("Interval", Interval);
    f.Field("IsLast", IsLast);
}

// ---------------- CannonAnimationAgent ----------------

void CannonAnimationAgent::OnShootAnimationEvent()
{
    ICannonShots* shots = ICannonShots::Instance();
    if (shots == nullptr || !shots->LevelFlowRuns())
        return;
    // Either cannon may be unset, and with both set one event fires both.
    if (Engine::Component* main = cannon.Get())
        shots->Shoot(*main);
    if (Engine::Component* duck = duckCannon.Get())
        shots->ShootDuck(*duck);
}

bool CannonAnimationAgent::OnAnimationEvent(std::string_view functionName, const Engine::AnimationEvent&)
{
    if (functionName != "OnShootAnimationEvent")
        return false;
    // The event counts as handled even when no shot is fired because the level flow is not
    // running.
    OnShootAnimationEvent();
    return true;
}

void CannonAnimationAgent::Fields(Engine::FieldVisitor& f)
{
    f.Field("cannon", cannon);
    f.Field("duckCannon", duckCannon);
}

} // namespace Wobbly
