#pragma once
// What the state-frame pass needs of a networked object (NetObject implements it).
#include "net/objects/sync/SerializationFlags.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Corvid::Network
{

class IStateFrameObject
{
public:
    virtual ~IStateFrameObject() = default;

    virtual int32_t ViewID() const = 0;
    virtual std::string_view ObjectName() const = 0;
    // An object with nothing to send leaves no record at all.
    virtual bool SkipWhenEmpty() const = 0;
    // State frames only from the view's controller or owner, or when it has no controller.
    virtual bool IgnoreNonControllerUpdates() const = 0;
    virtual int32_t OwnerActorNr() const = 0;
    // -1 when the view has no controller.
    virtual int32_t ControllerActorNr() const = 0;
    // A nonzero interest group: the object sends its state in a message of its own.
    virtual uint8_t Group() const = 0;
    virtual bool ServerClientNetObject() const = 0;
    virtual bool ServerNetObject() const = 0;

    // The payload of the object's record in event 215 (packed components, then serialising components).
    virtual SerializationFlags WritePayload(int32_t frameId, std::span<uint8_t> buffer, int32_t& bitposition,
                                            SerializationFlags writeFlags) = 0;
    virtual void OnDeserialize(int32_t sender, int32_t frameId, std::span<const uint8_t> buffer,
                               int32_t& bitposition, bool isCurrent, int32_t arrival) = 0;

    // The payload of the object's record in event 214; the components may set the origin frame.
    virtual SerializationFlags WriteServerClientPayload(std::span<uint8_t> buffer, int32_t& bitposition,
                                                        SerializationFlags flags, int32_t frameId,
                                                        int32_t& originFrameId,
                                                        int32_t& originSubFrameId) = 0;
    virtual void OnDeserializeServerClient(int32_t sender, int32_t frameId, int32_t subFrameId,
                                           std::span<const uint8_t> buffer, int32_t& bitposition,
                                           bool isCurrent) = 0;
};

} // namespace Corvid::Network
