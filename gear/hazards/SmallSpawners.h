#pragma once
// Small spawners and markers: a timed spawner of networked bombs (at most `maxLiveObjects` alive, the
// oldest removed past it), a launcher of boomerangs thrown by no player, a growing warning decal and
// an inert marker of level data.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Engine
{
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class BoomGenerator : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    static constexpr float kInterval = 2.0f;

    void OnStartServer() override;
    void Fields(Engine::FieldVisitor& f);
    size_t LiveCount() const;

    std::string boom;                     // level data: the template's name
    Engine::Ref<Engine::Transform> trans; // level data, not read
    int32_t maxLiveObjects = 20;          // level data

    CORVID_RPC_CLASS(BoomGenerator, NetworkBehaviorAdapter)

private:
    Engine::Routine SpawnLoop();
    std::deque<Engine::Ref<Engine::SceneObject>> live;
    bool capLogged = false;
};

class BoomerangTransmitterGear : public _CorvidGearBase
{
public:
    void ResetGear() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

    void InitTransmitte();
    // One boomerang while the level is in Gaming; otherwise the schedule ends.
    Engine::SceneObject* BoomerangTransmitte();

    float startDelay = 0.0f;   // level data
    float IntervalTime = 0.0f; // level data
    std::string boomerang;     // level data: the template's name
    float spawnForward = 0.0f; // level data

    CORVID_RPC_CLASS(BoomerangTransmitterGear, _CorvidGearBase)
};

class Point_warningQuad : public CorvidGearBase
{
public:
    static constexpr float kGrowth = 0.005f;

    void InitGearClient() override;
    void UpdateGearPresentation(float deltaTime) override;
    void Fields(Engine::FieldVisitor& f);

    float size = 0.0f;

    CORVID_RPC_CLASS(Point_warningQuad, CorvidGearBase)
};

class Stone : public Engine::Component
{
};

} // namespace Wobbly
