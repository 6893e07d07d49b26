#pragma once
#include "engine/scene/Component.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

// Kicks every body that hits it towards negative z, by `force` in force mode.
class ForceBehaviour : public Engine::Component
{
public:
    void OnContactEnter(const Engine::Contact& contact) override;
    void Fields(Engine::FieldVisitor& f);

    float force = 0.0f;
};

} // namespace Wobbly
