/*
 * Keeps the process's one camera binding in a function-local slot, created on first use and shared
 * by instance and SetInstance.
 */
#include "match/common/ICameraBinding.h"

#include "engine/scene/InstanceSlot.h"

namespace Wobbly
{
namespace
{
Engine::InstanceSlot<ICameraBinding>& Slot()
{
    static Engine::InstanceSlot<ICameraBinding> slot;
    return slot;
}
} // namespace

ICameraBinding* ICameraBinding::instance()
{
    return Slot().Get();
}

void ICameraBinding::SetInstance(ICameraBinding* camera)
{
    Slot().Set(camera);
}

} // namespace Wobbly
