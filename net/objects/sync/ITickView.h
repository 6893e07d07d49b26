#pragma once
// What a networked object needs of its network view; the facade's view component implements it and
// sits on the same scene object.
#include <cstdint>

namespace Corvid::Network
{

class ITickView
{
public:
    virtual ~ITickView() = default;
    virtual int32_t ViewID() const = 0;
    virtual bool IsMine() const = 0;
    virtual int32_t OwnerActorNr() const = 0;
    // -1 when the view has no controller.
    virtual int32_t ControllerActorNr() const = 0;
    virtual uint8_t Group() const = 0;
    virtual bool ViewEnabled() const = 0;
};

// A component that hands out an ITickView it cannot be itself (a name of the interface is taken
// by one of its fields); the networked object looks for it when no component is an ITickView.
class ITickViewSource
{
public:
    virtual ~ITickViewSource() = default;
    virtual ITickView& TickView() = 0;
};

} // namespace Corvid::Network
