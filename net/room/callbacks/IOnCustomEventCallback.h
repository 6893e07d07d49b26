#pragma once

namespace Corvid::Network
{

class CustomEvent;

class IOnCustomEventCallback
{
public:
    virtual ~IOnCustomEventCallback() = default;
    virtual void OnEvent(const CustomEvent& customEvent) = 0;
};

} // namespace Corvid::Network
