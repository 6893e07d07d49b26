#pragma once
// The dressing of a bumper arena around its bulls, on whatever peer sees the objects move (the server
// for the dashes, phones for the replicated bulls and their local warning effects); nothing here is
// networked. A gate opens its door and makes a foreign bull leap when that bull arrives at it; a gate
// centre hides a foreign bull that reaches it. The warning floor's tiles light up where a bull's
// warning effect passes and go dark again once the bull itself has passed. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Animator;
class BoxCollider;
class Collider;
class FieldVisitor;
class MeshRenderer;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class Bumpper;

namespace BumpGateLookup
{
// The box collider of the bull among the children of the object's parent, or none.
Engine::BoxCollider* OwnBull(const Engine::SceneObject& object);
// The bull of a collider named as a bull that is not `own`, or none.
Bumpper* ForeignBull(Engine::Collider& other, const Engine::BoxCollider* own);
} // namespace BumpGateLookup

class BumpperGate : public Engine::Component
{
public:
    static constexpr float kDoorOpenSeconds = 2.0f;

    void OnBegin() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    Engine::Ref<Engine::Animator> alarmDoorAnimator;
    Engine::Ref<Engine::BoxCollider> selfBull;

private:
    Engine::Routine DoorRoutine(float delay);
    void Resolve();
    bool _resolved = false;
};

class BumpperGateCenter : public Engine::Component
{
public:
    void OnBegin() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    Engine::Ref<Engine::BoxCollider> selfBull;

private:
    void Resolve();
    bool _resolved = false;
};

class BullWarningGrid : public Engine::Component
{
public:
    static constexpr const char* kGlowProperty = "Transform";

    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    // Back to dark at once, counting from 0.
    void PutBackNormal();

    // The glow shown, -2 (dark) to 2 (lit); -2 without a renderer.
    float Glow() const;

    int32_t count = 0;
    bool isWarning = false;
    float percentage = 0.0f;

private:
    Engine::Routine LightRoutine();
    Engine::Routine DarkRoutine();
    void SetGlow();

    Engine::Ref<Engine::MeshRenderer> _renderer;
    Engine::RoutineHandle _light;
    Engine::RoutineHandle _dark;
};

class BullWarningManager : public Engine::Component
{
public:
    static BullWarningManager* instance;

    void OnCreated() override;
    ~BullWarningManager() override;
    void OnDestroyed() override;
    void PutBackToNormal();

    std::vector<Engine::Ref<BullWarningGrid>> bullWarningList;
};

} // namespace Wobbly
