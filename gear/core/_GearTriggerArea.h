#pragma once
// The second-base relay under its second name; it behaves the same.
#include "gear/core/_CorvidGearTriggerArea.h"

namespace Wobbly
{

class _GearTriggerArea : public _CorvidGearTriggerArea
{
};

} // namespace Wobbly
