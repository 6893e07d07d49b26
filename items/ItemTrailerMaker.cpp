/*
 * Fires each listed item once and draws the curve its world object will fly. OnBegin starts the
 * Record coroutine, which handles the trails one after another: Fire uses a copy of the
 * transmitter, Record waits for the bomb or boomerang to appear, and Draw turns its control points
 * into a line or a row of markers. Each ItemTrail carries the state between these steps. OnFrame
 * then keeps the finished lines in step with the width and material fields.
 */
#include "items/ItemTrailerMaker.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/BezierUtils.h"
#include "gear/core/GearCommon.h"
#include "items/Bomb.h"
#include "items/Boomerang.h"
#include "items/ItemBase.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

// Only the two designer settings are listed; the other members are filled in while Record runs.
void ItemTrailerMaker::ItemTrail::Fields(Engine::FieldVisitor& f)
{
    f.Field("transmitterTemplate", transmitterTemplate);
    f.Field("delta", delta);
}

void ItemTrailerMaker::Fields(Engine::FieldVisitor& f)
{
    f.Field("points", points);
    f.Field("trailType", trailType);
    f.Field("width", width);
    f.Field("segment", segment);
    f.Field("lineMaterial", lineMaterial);
    f.Field("scale", scale);
    f.Field("count", count);
    f.Field("rotate", rotate);
    f.Field("trailObject", trailObject);
    f.Field("itemTrails", itemTrails);
}

void ItemTrailerMaker::OnBegin()
{
    if (trailType == TrailType::LineMesh)
    {
        // The ribbon mode has no mesh to show: the trails are drawn as lines instead.
        Engine::Log::Warning("ItemTrailerMaker: LineMesh draws nothing; drawing the trails as LineStrip");
        // Changed before Record starts, since both Draw and OnFrame branch on this field.
        trailType = TrailType::LineStrip;
    }
    StartRoutine(Record());
}

// Runs as a coroutine, so its waits don't block the frame. It ends without firing anything when
// this process isn't the server, or when there is no walker with a network view to act as the
// owner.
Engine::Routine ItemTrailerMaker::Record()
{
    co_await Engine::NextFrame{};
    if (!GearCommon::IsServer())
        co_return;
    AdvancedWalkerController* walker = Engine::Object::FindObjectOfType<AdvancedWalkerController>();
    const Corvid::Network::CorvidNetworkView* view =
        walker != nullptr ? Corvid::Network::CorvidNetworkView::Get(*walker) : nullptr;
    if (view == nullptr)
        co_return;
    const int32_t ownerViewId = view->ViewID();
    for (ItemTrail& trail : itemTrails)
    {
        Fire(trail, ownerViewId);
        // Null when Fire found no usable template. Both casts below then give null as well, and
        // the trail is skipped.
        ItemBase* fired = trail.trail.Get();
        const bool bomb = dynamic_cast<BombTransmitter*>(fired) != nullptr;
        const bool boomerang = dynamic_cast<BoomerangTransmitter*>(fired) != nullptr;
        if (!bomb && !boomerang)
            continue;
        // Looks before it waits, so an object released at once is found without losing a frame. A
        // delayed throw gets up to 600 frames, after which the trail stays without a curve.
        for (int frame = 0; frame < kWaitFrames && !trail.item; ++frame)
        {
            if (bomb)
                trail.item = Engine::Object::FindObjectOfType<Bomb>();
            else
                trail.item = Engine::Object::FindObjectOfType<Boomerang>();
            if (!trail.item)
                co_await Engine::NextFrame{};
        }
        if (ItemObjectBase* item = trail.item.Get())
        {
            // Draw reads the position through this reference, so a world object without a
            // rigidbody is not drawn.
            trail.rigidbody = item->rigid;
            if (trail.rigidbody)
                Draw(trail);
        }
        if (Engine::SceneObject* copy = fired != nullptr ? fired->GetSceneObject() : nullptr)
            Engine::Object::Destroy(copy);
    }
}

// Leaves `trail.trail` unset on failure, which is how Record learns of it. A copy without an
// ItemBase component is destroyed again rather than left in the scene.
void ItemTrailerMaker::Fire(ItemTrail& trail, int32_t ownerViewId)
{
    std::shared_ptr<const Engine::ObjectTemplate> source = Engine::AssetStore::Main().LoadTemplate(
        FrameWork::ResourceLoader::Resolve(trail.transmitterTemplate));
    if (source == nullptr)
        return;
    Engine::SceneObject* copy = source->Instantiate();
    ItemBase* item = copy != nullptr ? copy->GetComponent<ItemBase>() : nullptr;
    if (item == nullptr)
    {
        if (copy != nullptr)
            Engine::Object::Destroy(copy);
        return;
    }
    trail.trail = item;
    // The owner is given before the use, because a transmitter's Release spawns nothing while no
    // owner is bound.
    item->SetPlayer(ownerViewId, false);
    item->OnUsed();
}

// Gives the zero vector unless there are exactly three control points. Draw uses the result as a
// local position, so zero means the trail object's own origin.
Engine::Vector3 ItemTrailerMaker::CurvePoint(const ItemTrail& trail, float t)
{
    if (trail.controlPoints.size() != 3)
        return Engine::Vector3::Zero();
    return BezierUtils::CalculateCubicBezierPoint(Engine::Mathf::Clamp01(t), trail.controlPoints[0],
                                                  trail.controlPoints[1], trail.controlPoints[2]);
}

// Pitch is measured in the plane without x, yaw in the plane without y. For d = (0, 1, 1) the
// angle to Up is 45, so pitch is 45 - 90 = -45 and yaw is 0: the marker tilts upwards. For d =
// (-1, 0, 1) pitch is 90 - 90 = 0 and yaw is -45.
Engine::Vector3 ItemTrailerMaker::MarkerEuler(Engine::Vector3 d)
{
    const Engine::Vector3 side = Engine::Vector3::ProjectOnPlane(d, Engine::Vector3::Right());
    const float pitch = Engine::Vector3::Angle(Engine::Vector3::Up(), side) - 90.0f;
    const Engine::Vector3 flat = Engine::Vector3::ProjectOnPlane(d, Engine::Vector3::Up());
    float yaw = Engine::Vector3::Angle(Engine::Vector3::Forward(), flat);
    // Angle returns no sign, so the side has to come from x.
    if (flat.x < 0.0f)
        yaw = -yaw;
    return Engine::Vector3(pitch, yaw, 0.0f);
}

// Expects `trail.item` and `trail.rigidbody` to be set, as Record checks before the call. The
// curve hangs on a new object with the item's position and scale, and its points are local to that
// object.
void ItemTrailerMaker::Draw(ItemTrail& trail)
{
    ItemObjectBase* item = trail.item.Get();
    // Inactive children are included, so no part of the shown item can collide or trigger.
    for (Engine::Collider* collider : item->GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
        collider->SetEnabled(false);
    const std::string className = dynamic_cast<Bomb*>(item) != nullptr ? "Bomb" : "Boomerang";
    Engine::SceneObject* go = Engine::SceneObject::Create(className + "Trail");
    go->GetTransform()->SetPosition(trail.rigidbody->GetTransform()->Position());
    go->GetTransform()->SetLocalScale(item->GetTransform()->LocalScale());
    trail.go = go;
    // With any other number of points the trail keeps what it had.
    if (item->controlPoint.size() == 3)
        trail.controlPoints = item->controlPoint;
    trail.positions.clear();
    // Samples t from 0 to 0.99 in steps of 0.01, without `delta`.
    for (int i = 0; i < kSamples; ++i)
        trail.positions.push_back(CurvePoint(trail, static_cast<float>(i) / kSamples));

    // `delta` shifts all points along the curve. With n = 20 and delta 0 the last point lies at 19
    // / 20 = 0.95; a delta of 0.05 moves it to the end at 1.0. Larger values are clamped by
    // CurvePoint.
    const auto at = [&](int j, int n) { return CurvePoint(trail, static_cast<float>(j) / n + trail.delta); };
    if (trailType == TrailType::Mesh)
    {
        std::shared_ptr<const Engine::ObjectTemplate> marker =
            trailObject.empty()
                ? nullptr
                : Engine::AssetStore::Main().LoadTemplate(FrameWork::ResourceLoader::Resolve(trailObject));
        // The count test also keeps the division by `count` away from zero.
        if (marker == nullptr || count <= 0)
            return;
        for (int j = 0; j < count; ++j)
        {
            Engine::SceneObject* copy = marker->Instantiate(go->GetTransform(), false);
            if (copy == nullptr)
                continue;
            copy->GetTransform()->SetLocalPosition(at(j, count));
            if (rotate)
            {
                const float t = static_cast<float>(j) / count + trail.delta;
                // The direction is the difference of two points 0.1 to either side. At t = 0 the
                // earlier one is clamped to 0, so the direction runs from 0 to 0.1.
                const Engine::Vector3 d = CurvePoint(trail, t + 0.1f) - CurvePoint(trail, t - 0.1f);
                copy->GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(MarkerEuler(d)));
            }
        }
        return;
    }
    Engine::LineRenderer* line = go->AddComponent<Engine::LineRenderer>();
    // The points are local, so the line takes on the position and scale given to `go`.
    line->useWorldSpace = false;
    line->castShadows = false;
    line->alignment = Engine::LineAlignment::TransformZ;
    const int n = segment > 0 ? segment : 0;
    // The count is set first, so that the indices used by SetPosition exist. A segment of 0 or
    // less gives an empty line.
    line->SetPositionCount(n);
    for (int j = 0; j < n; ++j)
        line->SetPosition(j, at(j, n));
    Tune(*line);
    trail.line = line;
}

// Shared by Draw, for the first look, and OnFrame, for later changes. An empty material name
// leaves the line's current material in place.
void ItemTrailerMaker::Tune(Engine::LineRenderer& line) const
{
    line.widthMultiplier = width;
    line.textureMode = Engine::LineTextureMode::Tile;
    if (!lineMaterial.empty())
        line.SetSharedMaterial(Engine::MaterialLibrary::Get(lineMaterial));
}

void ItemTrailerMaker::OnFrame()
{
    if (trailType != TrailType::LineStrip)
        return;
    // Tunable while the scene runs.
    for (ItemTrail& trail : itemTrails)
    {
        // Null until Draw has made the line, so trails still waiting for their item are passed
        // over.
        if (Engine::LineRenderer* line = trail.line.Get())
            Tune(*line);
    }
}

} // namespace Wobbly
