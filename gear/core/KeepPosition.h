#pragma once
// Keeps its object still: the world position at creation is put back every frame.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Wobbly
{

class KeepPosition : public Engine::Component
{
public:
    void OnCreated() override;
    void OnFrame() override;

    Engine::Vector3 originalPosition;
};

} // namespace Wobbly
