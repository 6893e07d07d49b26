#pragma once
// Polarity doors: two groups of sliding doors and one handle between them. Striking the handle on the
// server flips its polarity (outside its cool-down) and swaps the groups; the server tells the clients
// the new polarity ("RpcTransform") so their stick tilts, while the doors reach them through their
// transform synchronisation.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/Attackable.h"
#include "gear/core/DoorLeaves.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <functional>
#include <vector>

namespace Engine
{
class FieldVisitor;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class PolarityDoor : public Door
{
public:
    // Records the closed position and the speed.
    void Init();
    void OpenImmediately();
    void Switch(bool open);

    void Fields(Engine::FieldVisitor& f);

    float duration = 2.0f;
    Engine::Vector3 moveDisplacement;
    Engine::Vector3 originalPos;
    float speed = 0.0f;
};

class PolarityDoorsHandle : public Attackable
{
public:
    static constexpr float kStickAngle = 30.0f;

    void OnBegin() override;
    void OnFrame() override;
    // The server counts strikes of an attacking character's attack volume.
    void OnTriggerEnter(Engine::Collider& other) override;

    bool StrikeCondition() override { return _grabbedReady; }
    void OnAttacked() override;
    void Transform(bool isPositive);
    void Switch(bool toPositive);
    void RefreshCoolDown();
    // Clients: the polarity the server flipped to.
    void RpcTransform(bool toPositive);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> stick;
    float coolDown = 1.0f;
    float coolDownRemaining = 0.0f;
    bool _grabbedReady = false;
    bool IsPositive = true;
    std::function<void(bool)> OnSwitch;

    CORVID_RPC_CLASS(PolarityDoorsHandle, Attackable, CORVID_RPC_SERVER_ONLY(RpcTransform))
};

class PolarityDoorsSystem : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    void OnStartServer() override;
    void Switch(bool isPositive);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::Transform> positiveDoorsGroup;
    Engine::Ref<Engine::Transform> negetiveDoorsGroup;
    std::vector<PolarityDoor*> positiveDoors;
    std::vector<PolarityDoor*> negetiveDoors;
    Engine::Ref<PolarityDoorsHandle> handle;

    CORVID_RPC_CLASS(PolarityDoorsSystem, NetworkBehaviorAdapter)

private:
    bool setUp = false;
};

} // namespace Wobbly
