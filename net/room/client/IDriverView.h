#pragma once

#include <cstdint>

namespace Corvid::Network
{

// A network view as the driver repairs its ownership after room changes.
class IDriverView
{
public:
    virtual ~IDriverView() = default;
    virtual std::int32_t ViewID() const = 0;
    virtual std::int32_t OwnerActorNr() const = 0;
    virtual std::int32_t CreatorActorNr() const = 0;
    virtual std::int32_t ControllerActorNr() const = 0;
    virtual void SetOwnerActorNr(std::int32_t actorNr) = 0;
    virtual void SetControllerActorNr(std::int32_t actorNr) = 0;
    virtual void RebuildControllerCache(bool notify) = 0;
};

} // namespace Corvid::Network
