#pragma once
// Test support: one served object's synchronised fields written against what a receiver holds and
// applied to it, as one state frame between two peers carries them.
#include "net/objects/sync/Packer.h"

#include <array>
#include <cstdint>

namespace Corvid::Network::Testing
{

template <class X> void PackRoundTrip(const X& sender, X& receiver)
{
    using Pack = Packer<X>;
    // Against what the receiver holds now (the level data of a new component).
    PackFrameOf<X> previous;
    Pack::Capture(receiver, previous);
    std::array<uint8_t, 512> buffer{};
    FastBitMask128 mask(Pack::FieldCount);
    int32_t offset = 0, position = 0;
    Pack::Pack(sender, previous, mask, offset, buffer, position, 3, SerializationFlags::None);
    PackFrameOf<X> received;
    received.mask = mask;
    int32_t readOffset = 0, readPosition = 0;
    Pack::Unpack(received, received.mask, received.isCompleteMask, readOffset, buffer, readPosition, 3,
                 SerializationFlags::None);
    int32_t applyOffset = 0;
    Pack::Apply(received, receiver, received.mask, applyOffset);
}

} // namespace Corvid::Network::Testing
