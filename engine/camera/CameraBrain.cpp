/*
 * Runs one camera update as three steps in a fixed order: UpdateCameras picks the live virtual
 * camera, starts a blend when the pick changed and refreshes the states; AdvanceBlend moves the
 * blend's clock; Output mixes the states and writes pose and lens. ManualUpdate and the two engine
 * hooks differ in when they run and which of these steps they take. The steps share live_ and
 * blend_, while normal_ holds the result before overrides and output_ the one after them.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine
{

Vector3 CameraBrain::DefaultWorldUp() const
{
    if (const Transform* t = worldUpOverride.Get())
        return t->Up();
    return Vector3::Up();
}

Camera* CameraBrain::OutputCamera() const
{
    return GetComponent<Camera>();
}

bool CameraBrain::IsLive(const VirtualCameraBase* camera) const
{
    if (!camera)
        return false;
    // The source of a running blend still counts as live; a blend that starts from a frozen state
    // has no source camera to match.
    if (live_ == camera || (blending_ && blend_.from == camera))
        return true;
    for (const Override& o : overrides_)
        if (o.a == camera || o.b == camera)
            return true;
    return false;
}

int CameraBrain::SetCameraOverride(int overrideId, VirtualCameraBase* cameraA, VirtualCameraBase* cameraB,
                                   float weightB, float deltaTime)
{
    const float weight = std::isfinite(weightB) ? Mathf::Clamp01(weightB) : 0.0f;
    for (Override& o : overrides_)
        if (o.id == overrideId)
        {
            o.a = cameraA;
            o.b = cameraB;
            o.weight = weight;
            o.deltaTime = deltaTime;
            return o.id;
        }
    // An id that is not listed adds an entry under a fresh id. Ids count up from 1, so -1 never
    // matches one. Updating an entry keeps its place in the list, and Output applies the last
    // place.
    overrides_.push_back({nextOverrideId_, cameraA, cameraB, weight, deltaTime});
    return nextOverrideId_++;
}

void CameraBrain::ReleaseCameraOverride(int overrideId)
{
    std::erase_if(overrides_, [overrideId](const Override& o) { return o.id == overrideId; });
}

VirtualCameraBase* CameraBrain::PickLive() const
{
    VirtualCameraBase* best = nullptr;
    for (const Ref<VirtualCameraBase>& ref : VirtualCameraBase::Active())
    {
        VirtualCameraBase* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        // With priorities 10, 10 and 5 and sequences 3, 7 and 9, the second camera wins.
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->RaisedSequence() > best->RaisedSequence()))
            best = c;
    }
    return best;
}

void CameraBrain::UpdateCamera(VirtualCameraBase& camera, Vector3 up, float deltaTime)
{
    // One camera can be live, a blend source and part of an override at once. The stamp lets its
    // state advance once per update, with the delta of the first call.
    if (camera.UpdatedAt() == updateCount_)
        return;
    // A camera that stood by since before the last update starts without damping.
    const bool continuous = camera.UpdatedAt() != 0 && camera.UpdatedAt() + 1 == updateCount_;
    camera.UpdateCameraState(up, continuous ? deltaTime : -1.0f);
    camera.SetUpdatedAt(updateCount_);
}

void CameraBrain::UpdateCameras(float deltaTime)
{
    // Counted from 1, so a stamp of 0 can stand for a camera not updated yet.
    ++updateCount_;
    const Vector3 up = DefaultWorldUp();
    VirtualCameraBase* previous = live_.Get();
    VirtualCameraBase* pick = PickLive();
    VirtualCameraBase* becameLive = nullptr;
    if (pick != previous)
    {
        // Without a previous camera, a new one or an earlier output there is nothing to blend
        // between, so the change is a cut.
        if (previous && pick && hasOutput_ && !defaultBlend.IsCut())
        {
            Blend b;
            if (blending_)
                b.fromState = normal_; // a blend cut short starts the next one from where it stood
            else
            {
                b.from = previous;
                b.fromState = previous->State();
            }
            b.to = pick;
            b.style = defaultBlend.style;
            b.duration = defaultBlend.time;
            blend_ = std::move(b);
            blending_ = true;
        }
        else
            blending_ = false;
        if (previous)
            previous->SetLive(false);
        live_ = pick;
        if (pick)
            pick->SetLive(true);
        becameLive = pick;
    }
    if (pick)
        UpdateCamera(*pick, up, deltaTime);
    if (blending_)
    {
        if (VirtualCameraBase* from = blend_.from.Get())
        {
            UpdateCamera(*from, up, deltaTime);
            blend_.fromState = from->State();
        }
    }
    for (const Override& o : overrides_)
    {
        if (VirtualCameraBase* a = o.a.Get())
            UpdateCamera(*a, up, o.deltaTime);
        if (VirtualCameraBase* b = o.b.Get())
            UpdateCamera(*b, up, o.deltaTime);
    }
    // Raised after all states are refreshed, so listeners can read the new camera's state; the
    // transform is written later, in Output.
    if (becameLive)
        becameLive->onCameraLive.Invoke();
}

void CameraBrain::AdvanceBlend(float deltaTime)
{
    if (!blending_)
        return;
    blend_.timeInBlend += Mathf::Max(deltaTime, 0.0f);
    // With a duration of 2 and steps of 0.5 the fourth step ends the blend, and Output then shows
    // the live camera alone.
    if (blend_.timeInBlend >= blend_.duration || !blend_.to)
        blending_ = false;
}

void CameraBrain::Output()
{
    const VirtualCameraBase* live = live_.Get();
    if (!live && overrides_.empty())
        return;
    CameraState state = live ? live->State() : output_;
    if (blending_ && live)
    {
        const float t = blend_.duration > 0.0f ? blend_.timeInBlend / blend_.duration : 1.0f;
        state = CameraState::Lerp(blend_.fromState, state, CameraBlendDefinition::Curve(blend_.style, t));
    }
    // Kept before the override is mixed in, because it stands in for a missing override camera and
    // is where an interrupted blend restarts.
    normal_ = state;
    if (!overrides_.empty())
    {
        const Override& o = overrides_.back();
        const VirtualCameraBase* a = o.a.Get();
        const VirtualCameraBase* b = o.b.Get();
        state = CameraState::Lerp(a ? a->State() : normal_, b ? b->State() : normal_, o.weight);
    }
    output_ = state;
    hasOutput_ = true;
    GetTransform()->SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = OutputCamera())
    {
        camera->fieldOfView = state.lens.fieldOfView;
        camera->orthographicSize = state.lens.orthographicSize;
        camera->nearClipPlane = state.lens.nearClipPlane;
        camera->farClipPlane = state.lens.farClipPlane;
    }
}

void CameraBrain::ManualUpdate()
{
    const float dt = Time::DeltaTime();
    UpdateCameras(dt);
    AdvanceBlend(dt);
    Output();
}

void CameraBrain::OnPhysicsStep()
{
    if (updateMethod != UpdateMethod::FixedUpdate)
        return;
    const float dt = Time::DeltaTime();
    UpdateCameras(dt);
    // Otherwise OnLateFrame owns the blend's clock, and advancing it here too would count time
    // twice.
    if (blendUpdateMethod == BlendUpdateMethod::FixedUpdate)
        AdvanceBlend(dt);
    Output();
}

void CameraBrain::OnLateFrame()
{
    const float dt = Time::DeltaTime();
    if (updateMethod == UpdateMethod::LateUpdate || updateMethod == UpdateMethod::SmartUpdate)
    {
        UpdateCameras(dt);
        AdvanceBlend(dt);
        Output();
    }
    else if (updateMethod == UpdateMethod::FixedUpdate &&
             blendUpdateMethod == BlendUpdateMethod::LateUpdate && blending_)
    {
        // The cameras keep their states from the last physics step; only the blend weight moves on
        // with the frame.
        AdvanceBlend(dt);
        Output();
    }
}

void CameraBrain::Fields(FieldVisitor& f)
{
    f.Field("updateMethod", updateMethod);
    f.Field("blendUpdateMethod", blendUpdateMethod);
    f.Field("defaultBlendStyle", defaultBlend.style);
    f.Field("defaultBlendTime", defaultBlend.time);
    f.Field("customBlends", customBlends);
    f.Field("worldUpOverride", worldUpOverride);
}

} // namespace Engine
