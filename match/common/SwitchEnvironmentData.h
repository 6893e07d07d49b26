#pragma once
// A lobby camera switch: the environment to show and what to do once the camera is there. The front end
// raises it through the event hub; the camera manager carries it out.
#include "match/common/MatchEnums.h"

#include <functional>

namespace Wobbly
{

struct SwitchEnvironmentData
{
    EnvironmentEnum environmentEnum = EnvironmentEnum::Hall;
    std::function<void()> action;
};

} // namespace Wobbly
