#pragma once
// A camera as a data model: projection, layers and place in a camera stack. Nothing draws; the model
// answers where world points land on the screen and which ray a screen point casts, which is what the
// interface, the aiming and the visibility of renderers ask of it. The camera looks along its
// transform's forward (+z); screen points are pixels from the bottom left, z the distance in front.
#include "engine/camera/IScreenCamera.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class FieldVisitor;

enum class CameraRenderType : int32_t
{
    Base = 0,
    Overlay = 1,
};

enum class DepthTextureMode : int32_t
{
    None = 0,
    Depth = 1,
};

class Camera final : public Component, public IScreenCamera
{
public:
    float fieldOfView = 60.0f; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int32_t cullingMask = -1;
    float depth = 0.0f;
    CameraRenderType renderType = CameraRenderType::Base;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // The first enabled camera on an active object tagged "MainCamera" (in the order they were enabled),
    // or null. Reads the short list of enabled cameras, never the scene: renderers ask every frame.
    static Camera* Main();
    // The enabled cameras of active objects, by ascending depth (ties: the order they were enabled).
    static std::vector<Camera*> AllCameras();

    // The size of the screen the cameras draw to, in pixels: the screen model's (1920 x 1080 until
    // set). Values below 1 become 1.
    static Vector2 ScreenSize();
    static void SetScreenSize(int32_t width, int32_t height);

    // --- the stack: overlays drawn over a base camera, in order ---
    // Overlays of an overlay camera are ignored; a camera is listed once.
    void AddOverlay(Camera* overlay);
    void RemoveOverlay(Camera* overlay);
    // The listed overlays that still exist, in order.
    std::vector<Camera*> Overlays() const;

    float Aspect() const;
    // The pixels the camera covers (the whole screen).
    Rect PixelRect() const;
    Matrix4x4 WorldToCameraMatrix() const;
    // Camera space to clip space; x, y and z of visible points end in -1..1 after the divide.
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const override;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const override;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the point (x, y pixels; z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const override
    {
        return ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f});
    }
    Ray ViewportPointToRay(Vector3 viewport) const;

    // A point in front of the camera, between the clip planes and inside the view.
    bool SeesPoint(Vector3 world) const;
    // The box (world space) is at least partly inside the view volume (a conservative test).
    bool SeesBounds(Vector3 center, Vector3 extents) const;

    void Fields(FieldVisitor& f);

    ~Camera() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    std::vector<Ref<Camera>> overlays_;
};

void RegisterCameraComponents();

} // namespace Engine
