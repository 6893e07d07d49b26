#pragma once
// Mix-in for components that take timeline signals: a signal arrives as a call of the named method.
#include <string_view>

namespace Engine
{

class SignalReceiver
{
public:
    virtual ~SignalReceiver() = default;
    // True when the component has a method of that name (and ran it).
    virtual bool OnSignal(std::string_view signalName) = 0;
};

} // namespace Engine
