#pragma once
// Content glue for the presenter's animator states. The engine's animator carries no controller in a
// template and its clips pose transforms only, so this gives the animator on its object the controller
// at `controller` and shows the progress of state `fadeState` of layer 0 as the object's canvas-group
// opacity. With `directionParameter` set, a negative value of that float runs the fade backwards from
// the state's end (the black mask fades out when played from its end with "BackPlay" -1).
#include "engine/scene/Component.h"

#include <string>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class TutorialAnimatorFade : public Engine::Component
{
public:
    std::string controller;
    std::string fadeState;
    std::string directionParameter;

    // Opacity for a state at normalised time n: n forwards, 2 - n backwards from the end, within 0..1.
    static float Opacity(float normalizedTime, bool backwards);

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;
    void OnLateFrame() override;
};

} // namespace Wobbly
