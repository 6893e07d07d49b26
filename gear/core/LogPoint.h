#pragma once
// A data holder of level objects: the index of a log point.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Wobbly
{

class LogPoint : public Engine::Component
{
public:
    int32_t Index() const { return index; }
    void Fields(Engine::FieldVisitor& f) { f.Field("index", index); }

    int32_t index = 0;
};

} // namespace Wobbly
