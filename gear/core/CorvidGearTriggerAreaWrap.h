#pragma once
// The first-base relay under its second name; it adds nothing.
#include "gear/core/CorvidGearTriggerArea.h"

namespace Wobbly
{

class CorvidGearTriggerAreaWrap : public CorvidGearTriggerArea
{
};

} // namespace Wobbly
