#pragma once
// A test spawner: before its first frame it scatters plain local copies of a character template over
// the level (x and z uniform in -30 .. 30, on the ground plane). The copies are not networked.
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class RandomCreatePlayer : public Engine::Component
{
public:
    std::string playerNC;
    int32_t createCount = 59;

    void OnBegin() override;
    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
