#pragma once
// A wall only one team passes: open for everybody until the level starts (the phones' count-down, the
// server's game start), then solid for all but the members of `teamNumber`, whose colliders stop
// colliding with it at their first touch. Every wall switches the collisions between layers 5 and 12
// off for the scene; they come back when the last wall goes, so removing one wall leaves the others'
// switch in place. A plain scene component on every peer, not networked. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Engine
{
class Collider;
class FieldVisitor;
struct Contact;
} // namespace Engine

namespace Wobbly
{

class TeamOnlyArea : public Engine::Component
{
public:
    static constexpr int kLayerA = 5;
    static constexpr int kLayerB = 12;

    ~TeamOnlyArea() override;

    void OnCreated() override;
    void OnContactEnter(const Engine::Contact& contact) override;
    void OnDestroyed() override;

    // The level started: the wall becomes solid.
    void AreaSetTrue();

    void Fields(Engine::FieldVisitor& f);

    // The walls alive in the process (what keeps the layer switch).
    static int LiveWalls() { return liveWalls; }

    Engine::Ref<Engine::Collider> selfCollider;
    int32_t teamNumber = 0;

private:
    void Release();

    static inline int liveWalls = 0;
    bool counted = false;
    uint64_t clientCountSubscription = 0;
    uint64_t serverStartSubscription = 0;
};

} // namespace Wobbly
