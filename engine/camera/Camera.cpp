#include "engine/camera/Camera.h"

#include "engine/services/Screen.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraCollider.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine
{

namespace
{

// Camera space: x right, y up, z forward; a plane test needs points there.
Vector3 ToCameraSpace(const Camera& camera, Vector3 world)
{
    const Transform* t = camera.GetTransform();
    return Quaternion::Inverse(t->Rotation()) * (world - t->Position());
}

Vector3 FromCameraSpace(const Camera& camera, Vector3 local)
{
    const Transform* t = camera.GetTransform();
    return t->Position() + t->Rotation() * local;
}

float TanHalfFov(const Camera& camera)
{
    return std::tan(Mathf::Clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * Mathf::Deg2Rad);
}

Ref<Camera>& CachedMain()
{
    static Ref<Camera> main;
    return main;
}

// The enabled cameras on active objects, in the order they were enabled. Never destroyed: cameras the
// runtime still holds at exit leave the list after static destruction has begun.
std::vector<Camera*>& EnabledCameras()
{
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}
} // namespace

Camera::~Camera()
{
    std::erase(EnabledCameras(), this);
}

void Camera::OnActivated()
{
    EnabledCameras().push_back(this);
}

void Camera::OnDeactivated()
{
    std::erase(EnabledCameras(), this);
}

Camera* Camera::Main()
{
    Ref<Camera>& cached = CachedMain();
    if (Camera* c = cached.Get(); c && c->IsActiveAndEnabled() && c->CompareTag("MainCamera"))
        return c;
    cached = nullptr;
    for (Camera* c : EnabledCameras())
        if (c->IsActiveAndEnabled() && c->CompareTag("MainCamera"))
        {
            cached = c;
            return c;
        }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> cameras;
    for (Camera* c : EnabledCameras())
        if (c->IsActiveAndEnabled())
            cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Vector2 Camera::ScreenSize()
{
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Camera::SetScreenSize(int32_t width, int32_t height)
{
    Screen::SetResolution(width, height);
}

void Camera::AddOverlay(Camera* overlay)
{
    if (!overlay || overlay == this || renderType == CameraRenderType::Overlay)
        return;
    for (const Ref<Camera>& o : overlays_)
        if (o == overlay)
            return;
    overlays_.emplace_back(overlay);
}

void Camera::RemoveOverlay(Camera* overlay)
{
    std::erase_if(overlays_, [overlay](const Ref<Camera>& o) { return o == overlay || !o; });
}

std::vector<Camera*> Camera::Overlays() const
{
    std::vector<Camera*> result;
    for (const Ref<Camera>& o : overlays_)
        if (Camera* c = o.Get())
            result.push_back(c);
    return result;
}

float Camera::Aspect() const
{
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Rect Camera::PixelRect() const
{
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Matrix4x4 Camera::WorldToCameraMatrix() const
{
    const Transform* t = GetTransform();
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).InverseAffine();
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    const float n = nearClipPlane;
    const float f = std::max(farClipPlane, n + 0.001f);
    Matrix4x4 p;
    if (orthographic)
    {
        const float h = std::max(orthographicSize, 0.0001f);
        p(0, 0) = 1.0f / (h * Aspect());
        p(1, 1) = 1.0f / h;
        p(2, 2) = 2.0f / (f - n);
        p(2, 3) = -(f + n) / (f - n);
        p(3, 3) = 1.0f;
    }
    else
    {
        const float cot = 1.0f / TanHalfFov(*this);
        p(0, 0) = cot / Aspect();
        p(1, 1) = cot;
        p(2, 2) = (f + n) / (f - n);
        p(2, 3) = -2.0f * f * n / (f - n);
        p(3, 2) = 1.0f;
    }
    return p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Vector3 c = ToCameraSpace(*this, world);
    if (orthographic)
    {
        const float h = std::max(orthographicSize, 0.0001f);
        return {c.x / (h * Aspect()) * 0.5f + 0.5f, c.y / h * 0.5f + 0.5f, c.z};
    }
    const float z = std::fabs(c.z) < 1e-6f ? (c.z < 0.0f ? -1e-6f : 1e-6f) : c.z;
    const float tanHalf = TanHalfFov(*this);
    return {c.x / (z * tanHalf * Aspect()) * 0.5f + 0.5f, c.y / (z * tanHalf) * 0.5f + 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Vector3 v = WorldToViewportPoint(world);
    const Vector2 size = ScreenSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    const float sx = viewport.x * 2.0f - 1.0f;
    const float sy = viewport.y * 2.0f - 1.0f;
    if (orthographic)
        return FromCameraSpace(*this, {sx * orthographicSize * Aspect(), sy * orthographicSize, viewport.z});
    const float tanHalf = TanHalfFov(*this);
    return FromCameraSpace(*this,
                           {sx * tanHalf * Aspect() * viewport.z, sy * tanHalf * viewport.z, viewport.z});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    const Vector2 size = ScreenSize();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const
{
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic)
        return {origin, GetTransform()->Forward()};
    return {origin, origin - GetTransform()->Position()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const
{
    const Vector2 size = ScreenSize();
    return ViewportPointToRay({screen.x / size.x, screen.y / size.y, 0.0f});
}

bool Camera::SeesPoint(Vector3 world) const
{
    return SeesBounds(world, Vector3::Zero());
}

bool Camera::SeesBounds(Vector3 center, Vector3 extents) const
{
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] = ToCameraSpace(
            *this, center + Vector3((i & 1) ? extents.x : -extents.x, (i & 2) ? extents.y : -extents.y,
                                    (i & 4) ? extents.z : -extents.z));
    const float tanY = orthographic ? 0.0f : TanHalfFov(*this);
    const float tanX = tanY * Aspect();
    const float halfY = orthographic ? orthographicSize : 0.0f;
    const float halfX = halfY * Aspect();
    // Outside when every corner lies beyond one plane of the view volume.
    auto allOutside = [&corners](auto outside)
    {
        for (const Vector3& c : corners)
            if (!outside(c))
                return false;
        return true;
    };
    const float n = nearClipPlane;
    const float f = farClipPlane;
    if (allOutside([n](Vector3 c) { return c.z < n; }) || allOutside([f](Vector3 c) { return c.z > f; }))
        return false;
    if (allOutside([&](Vector3 c) { return c.x > halfX + c.z * tanX; }) ||
        allOutside([&](Vector3 c) { return c.x < -halfX - c.z * tanX; }) ||
        allOutside([&](Vector3 c) { return c.y > halfY + c.z * tanY; }) ||
        allOutside([&](Vector3 c) { return c.y < -halfY - c.z * tanY; }))
        return false;
    return true;
}

void Camera::Fields(FieldVisitor& f)
{
    f.Field("fieldOfView", fieldOfView);
    f.Field("orthographic", orthographic);
    f.Field("orthographicSize", orthographicSize);
    f.Field("nearClipPlane", nearClipPlane);
    f.Field("farClipPlane", farClipPlane);
    f.Field("cullingMask", cullingMask);
    f.Field("depth", depth);
    f.Field("renderType", renderType);
    f.Field("overlays", overlays_);
}

void RegisterCameraComponents()
{
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<CameraBrain>("CameraBrain");
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Register<FreeLookCamera>("FreeLookCamera");
    ComponentRegistry::Register<CameraCollider>("CameraCollider");
}

} // namespace Engine
