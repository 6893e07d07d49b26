/*
 * Passes a save point's group index and availability to a field visitor.
 */
#include "player/respawn/SavePoint.h"

#include "engine/assets/FieldVisitor.h"

namespace Wobbly
{

void SavePoint::Fields(Engine::FieldVisitor& f)
{
    f.Field("_index", _index);
    f.Field("isAvailable", isAvailable);
}

} // namespace Wobbly
