#pragma once
// The thunder cloud: aimed at a point on the ground like the ice, placed by the server `CloudHeight`
// above it. The cloud sends a wave of `maxThunderCount` strikes at random spots of its area every
// 1 − `globalDelayTime` seconds while the wave count is below `effectTime`; each strike (`ThunderBall`)
// warns for `delayTime`, then for a tenth of a second shocks the characters in its column: frozen and
// hidden under the electric-shock effect, lifted slightly, their active items removed. The strike
// points and every shock are the server's; a column's `length` travels in the state frames.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "items/AimedItemTransmitter.h"
#include "items/ItemObjectBase.h"

#include <string>

namespace Wobbly
{

class ThunderCloudTransmitter : public AimedItemTransmitter
{
public:
    // The snap reaches 10 below the raised point and only ever lifts the point.
    ThunderCloudTransmitter() : AimedItemTransmitter(10.0f, true) {}

    void OnUsed() override;
    void ShowItemController(AdvancedWalkerController& owner) override;

    void Fields(Engine::FieldVisitor& f);

    std::string thunderCloudTemplate;
    float CloudHeight = 10.0f;
    float triggerRadius = 0.0f;

    CORVID_RPC_CLASS(ThunderCloudTransmitter, AimedItemTransmitter)
};

class ThunderCloud : public ItemObjectBase
{
public:
    ThunderCloud();

    void InitGearServer() override;
    void InitGearClient() override;

    // Server: one strike at a random spot of the area; returns the strike.
    class ThunderBall* Strike();
    int32_t WavesSent() const { return waves; }

    void Fields(Engine::FieldVisitor& f);

    float effectTime = 3.0f;
    float globalDelayTime = 0.2f;
    int32_t maxThunderCount = 3;
    float triggerRadius = 10.0f;
    float thunderRadius = 3.0f;
    std::string releaseEffect;
    int32_t layerMask = 0;

    CORVID_RPC_CLASS(ThunderCloud, ItemObjectBase)

private:
    Engine::Routine Waves();
    int32_t waves = 0;
};

class ThunderBall : public ItemObjectBase
{
public:
    ThunderBall();

    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void OnPlayerEnterServer(PlayerBase& player) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;

    // Server: scales the column and starts it; the clients follow by the call.
    void UseByScript();
    void RpcUseByScriptClient(float delay, float radius, float columnLength);
    // The column's scale: (radius, max(length / 2, 0.5), radius).
    Engine::Vector3 ColumnScale() const;
    bool Striking() const { return striking; }

    void Fields(Engine::FieldVisitor& f);

    float delayTime = 1.0f;
    float effectTime = 1.0f;
    float ballRadius = 1.0f;
    float verticalMovement = 1.0f;
    float moveSpeed = 15.0f;
    Engine::Ref<Engine::SceneObject> warning;
    Engine::Ref<Engine::SceneObject> indicator;
    std::string thunderHitFloorEffect;
    float length = 0.0f;

    CORVID_RPC_CLASS(ThunderBall, ItemObjectBase, CORVID_RPC_SERVER_ONLY(RpcUseByScriptClient))

private:
    void ApplyScale();
    Engine::Routine StrikeRoutine();
    static Engine::Routine Lift(Engine::Ref<AdvancedWalkerController> walker, float rise, float speed);
    bool striking = false;
};

} // namespace Wobbly
