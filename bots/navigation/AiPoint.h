#pragma once
// An arena point that the bumper-arena bots choose as a destination: any object entering it makes it
// usable again, unless the object's name starts with "Alarm".
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class AiPoint : public Engine::Component
{
public:
    bool CanUse = true;
    int32_t Score = 0;

    void OnTriggerEnter(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
