#pragma once
// Bubbles: a generator places bubbles at random spots of a ring around itself at a steady rate; each
// bubble waits a moment, turns into a blast sphere for two physics steps that pushes the characters it
// touches horizontally away from its centre, and disappears. Bubbles are not networked: the server
// decides their positions and every peer makes its own local copy there (a host one per position), so
// the own player's push is applied on its phone and a bot's on the server.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class Bubble : public Engine::Component
{
public:
    void OnBegin() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);
    bool Bursting() const { return bursting; }

    Engine::Ref<Engine::SceneObject> effect; // template data
    float bubbleRadius = 2.0f;
    float boomRadius = 2.0f;
    float boomForce = 25.0f;
    float boomDelay = 0.2f;

private:
    Engine::Routine Life();
    bool bursting = false;
};

class BubbleGenerator : public _CorvidGearBase
{
public:
    static constexpr float kHeight = 5.0f;

    void InitGearServer() override;
    void Fields(Engine::FieldVisitor& f);

    // Every peer: a local bubble at the position with this generator's numbers.
    Bubble* CreateBubble(Engine::Vector3 position);
    void RpcCreateBubble(Engine::Vector3 position);
    void RpcCreateBubbleClient(Engine::Vector3 position);
    // A position of the ring, 5 above the generator.
    Engine::Vector3 RandomPosition() const;

    float innerRadius = 10.0f;  // level data
    float outerRadius = 20.0f;  // level data
    std::string bubbleTemplate; // level data
    float bubbleRadius = 2.0f;  // level data
    float boomRadius = 2.0f;    // level data
    float boomForce = 25.0f;    // level data
    float boomDelay = 0.2f;     // level data
    int32_t bubbleCount = 3;    // level data
    float CDTime = 0.5f;        // level data

    CORVID_RPC_CLASS(BubbleGenerator, _CorvidGearBase, CORVID_RPC(RpcCreateBubbleClient))

private:
    Engine::Routine WaitToEmitBubble();
};

} // namespace Wobbly
