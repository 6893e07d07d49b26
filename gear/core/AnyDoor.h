#pragma once
// Two-leaf room doors with a teleport gate behind them, for the tutorial rooms: opened animated, shown
// open or closed at once, and closed. Not networked: each peer runs its own copy. OpenDoor swings its
// leaves about their local z; SlideDoor glows on a material and slides its leaves apart. The tutorial
// (and level data, as signals "Open", "OpenNow", "CloseNow") drive them.
#include "engine/animation/SignalReceiver.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class FieldVisitor;
class Material;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AnyDoor : public Engine::Component, public Engine::SignalReceiver
{
public:
    void OnCreated() override;
    void OnActivated() override;
    bool OnSignal(std::string_view signalName) override;

    virtual void Open();
    virtual Engine::Routine DoOpen() = 0;
    virtual void OpenNow() = 0;
    virtual void CloseNow();
    virtual void DoClose() = 0;

    bool IsOpen() const { return isOpen; }
    bool IsOpening() const { return opening.IsRunning(); }
    Engine::Vector3 OriginalPositionLeft() const { return originalPositionLeft; }
    Engine::Quaternion OriginalRotationLeft() const { return originalRotationLeft; }
    Engine::Vector3 OriginalPositionRight() const { return originalPositionRight; }
    Engine::Quaternion OriginalRotationRight() const { return originalRotationRight; }

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> myTeleportGate;
    Engine::Ref<Engine::Transform> leftDoor;
    Engine::Ref<Engine::Transform> rightDoor;
    float speed = 0.0f;
    bool isOpen = false;
    Engine::Vector3 originalPositionLeft;
    Engine::Quaternion originalRotationLeft;
    Engine::Vector3 originalPositionRight;
    Engine::Quaternion originalRotationRight;

protected:
    void ShowGate(bool shown);
    void Forget() { opening = {}; }

    Engine::RoutineHandle opening;
};

class OpenDoor : public AnyDoor
{
public:
    Engine::Routine DoOpen() override;
    void OpenNow() override;
    void DoClose() override;

    void Fields(Engine::FieldVisitor& f);

    bool innerOpen = false;
    float maxAngle = 90.0f;

private:
    float Sign(bool left) const { return (left == innerOpen) ? 1.0f : -1.0f; }
};

class SlideDoor : public AnyDoor
{
public:
    static constexpr const char* kGlowProperty = "Change";

    void OnBegin() override;
    Engine::Routine DoOpen() override;
    void OpenNow() override;
    void DoClose() override;

    void Fields(Engine::FieldVisitor& f);

    float distance = 0.0f;
    bool useY = false;
    std::shared_ptr<Engine::Material> shineMaterial;
    float shineMax = 0.0f;
    float shineTime = 0.0f;

private:
    Engine::Vector3 Direction(bool left) const;
    void SetGlow(float value);
};

} // namespace Wobbly
