#pragma once
// A point a character comes back to after a fall: one child of a save-point group, or a start point of
// the level. A reset reserves the point it picks for a while, so that two characters reset at once do
// not land on each other.
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class SavePoint : public Engine::Component
{
public:
    // The index of the point's group, written into every point of a group when the level is made.
    int32_t index() const { return _index; }
    void set_index(int32_t value) { _index = value; }

    void Fields(Engine::FieldVisitor& f);

    int32_t _index = 0;
    // False while the point is reserved for a character being reset onto it.
    bool isAvailable = true;
};

} // namespace Wobbly
