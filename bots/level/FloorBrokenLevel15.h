#pragma once
// The breaking floor of level 15: armed 0.3 s after it starts, it plays its animation while an object
// on the layer "Default" touches it and is destroyed 0.9 s after the first such touch.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Engine
{
struct Contact;
}

namespace Wobbly
{

class FloorBrokenLevel15 : public Engine::Component
{
public:
    static constexpr float kArmDelay = 0.3f;
    static constexpr float kBreakDelay = 0.9f;

    bool play = false;

    void OnBegin() override;
    void OnContactStay(const Engine::Contact& contact) override;

private:
    Engine::Routine Arm();
    bool breaking = false;
};

} // namespace Wobbly
