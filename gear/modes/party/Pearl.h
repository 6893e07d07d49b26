#pragma once
// The falling pearls of the pearl levels: the server spawns them (PearlBucket); each phone marks the
// landing point below a pearl with a shadow until the pearl touches gear (or a cup, for the variants);
// a pearl that touches the floor is removed. `Pearl` can rest in a cup: kinematic once it stops, with
// `hasOwner` synchronised. `Pearllevel10` and `Pearltree` are the variants without the rest check whose
// shadow also goes on touching a cup. A layer mask names one layer. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
class FieldVisitor;
class ObjectTemplate;
class Rigidbody;
} // namespace Engine

namespace Wobbly
{

// What the three pearls share: the shadow and the floor.
class PearlBase : public CorvidGearBase
{
public:
    static constexpr float kShadowRay = 200.0f;
    static constexpr float kShadowLift = 0.05f;

    void OnDestroyed() override;
    bool IsReadyToTrigger(float deltaTime) override;

    // Client: drops the marker below the pearl.
    void RpcGeneratePearlShadowClient();
    // Gives the marker back to the gear factory's effect pool.
    void RemoveShadow();
    Engine::SceneObject* Shadow() const { return pearlShadow.Get(); }
    // A mask matches a layer when it equals that layer's single bit.
    static bool OnLayer(int32_t mask, const Engine::SceneObject& object);

    void Fields(Engine::FieldVisitor& f);

    int32_t floorLayerMask = 0;
    int32_t gearLayerMask = 0;
    std::string shadow;
    Engine::Ref<Engine::SceneObject> pearlShadow;
    int32_t pearlScore = 1;

    CORVID_RPC_CLASS(PearlBase, CorvidGearBase, CORVID_RPC(RpcGeneratePearlShadowClient))

protected:
    void InitGearServer() override;
    // Server: the pearl goes through the gear factory.
    void RemovePearl();

private:
    std::shared_ptr<const Engine::ObjectTemplate> _shadowTemplate;
};

class Pearl : public PearlBase
{
public:
    void InitGearClient() override;
    void UpdateGearPresentation(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;

    void StartPearlSpeedCheck();
    void StopPearlSpeedCheck();
    void RpcDestroyShadowClient() { RemoveShadow(); }

    bool hasOwner = false;
    Engine::RoutineHandle speedCheck;

    CORVID_RPC_CLASS(Pearl, PearlBase, CORVID_RPC(RpcDestroyShadowClient))

private:
    Engine::Routine SpeedCheck(Engine::Ref<Engine::Rigidbody> body);
};

class Pearllevel10 : public PearlBase
{
public:
    void InitGearClient() override;
    void UpdateGearPresentation(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void DestroyShadowClient() { RemoveShadow(); }

    void Fields(Engine::FieldVisitor& f);

    int32_t cupLayerMask = 0;

    CORVID_RPC_CLASS(Pearllevel10, PearlBase, CORVID_RPC_SERVER_ONLY(DestroyShadowClient))
};

class Pearltree : public Pearllevel10
{
public:
    CORVID_RPC_CLASS(Pearltree, Pearllevel10)
};

} // namespace Wobbly
