#pragma once
// Small hint volumes of single levels:
//   - FallArea32 (level 32): a bot falling through it is held (`IsAIStayGear`) and handed a special
//     target near the end point every physics step; leaving, it follows its route again (FindPath);
//   - ResetPosition: a bot entering goes on from waypoint `targetIndex` of its path.
// Server only: on a pure client they switch their object off.
#include "bots/navigation/TrackedBots.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Engine
{
class Collider;
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class FallArea32 : public Engine::Component
{
public:
    // Authored, not used by the volume.
    Engine::Ref<Engine::Transform> startTransform;
    Engine::Ref<Engine::Transform> endTransForm;

    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);
};

class ResetPosition : public Engine::Component
{
public:
    int32_t targetIndex = 0;

    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
