/*
 * Keeps the registered relay in a function-local static, shared by getter and setter through a
 * reference; Current returns null until one is set.
 */
#include "gear/core/GearMessageRelay.h"

namespace Wobbly
{
namespace
{
IGearMessageRelay*& Registered()
{
    static IGearMessageRelay* relay = nullptr;
    return relay;
}
} // namespace

IGearMessageRelay* IGearMessageRelay::Current()
{
    return Registered();
}

void IGearMessageRelay::SetCurrent(IGearMessageRelay* relay)
{
    Registered() = relay;
}

} // namespace Wobbly
