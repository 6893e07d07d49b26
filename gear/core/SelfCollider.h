#pragma once
#include "engine/scene/Component.h"
#include "gear/core/LevelEventList.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

// Raises `triggerEnter` when this peer's own player makes contact.
class SelfCollider : public Engine::Component
{
public:
    void OnContactEnter(const Engine::Contact& contact) override;
    void Fields(Engine::FieldVisitor& f);

    VolumeEnterEvent triggerEnter;
};

} // namespace Wobbly
