#pragma once
// An arena point that the bumper-arena bots choose as a destination: any object entering it makes it
// usable again, unless the object's name starts with "Alarm". The arena's generator resets it at each
// launch through the bumper gear's aim-point interface.
#include "engine/scene/Component.h"
#include "gear/modes/bump/BumpLinks.h"

#include <cstdint>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class AiPoint : public Engine::Component, public IBumpAimPoint
{
public:
    void SetCanUse(bool canUse) override { CanUse = canUse; }
    void SetScore(int32_t score) override { Score = score; }

    bool CanUse = true;
    int32_t Score = 0;

    void OnTriggerEnter(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
