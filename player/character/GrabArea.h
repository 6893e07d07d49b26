#pragma once
// The area in front of a character that senses grabbable objects: the ones inside, in the order they
// entered, without duplicates.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class Grabable;

class GrabArea : public Engine::Component
{
public:
    Engine::Ref<Engine::Collider> trigger;
    std::vector<Engine::Ref<Grabable>> grabables;

    // The first that entered among those still inside; null and false without any.
    bool TryGetGrabable(Grabable*& grabable);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
