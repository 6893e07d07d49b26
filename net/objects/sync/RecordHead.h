#pragma once
// The head of an object record in a state frame or a server-client message.
//
// View id, in packed bytes: the first record's as it is, each next one's as the zigzag of its difference
// to the record before (a frame's characters have ids one or two apart, so most take one byte where the
// id takes two); a packed 0 ends the records. Then the content bit, and with content the size field: a
// form bit, then the payload's length in bits in 8 bits (0) or 16 (1). A character's record is under
// 256 bits, so its size takes 9 bits.
#include "net/objects/sync/ArrayPackBytesExt.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/ZigZagExt.h"

#include <cstdint>
#include <span>

namespace Corvid::Network::RecordHead
{

constexpr int32_t kViewIdBits = 32;
constexpr int32_t kShortSizeBits = 8;
constexpr int32_t kLongSizeBits = 16;
// What a writer leaves for the size before it writes the payload: the short form.
constexpr int32_t kSizeReserve = 1 + kShortSizeBits;
constexpr int32_t kMaxPayloadBits = (1 << kLongSizeBits) - 1;

// `previous` is the view id of the record before in the message, 0 before the first.
inline uint32_t ViewIdCode(int32_t viewId, int32_t previous)
{
    if (previous == 0)
        return static_cast<uint32_t>(viewId);
    return Compression::ZigZagExt::ZigZag(
        static_cast<int32_t>(static_cast<uint32_t>(viewId) - static_cast<uint32_t>(previous)));
}

inline int32_t ViewIdOf(uint32_t code, int32_t previous)
{
    if (previous == 0)
        return static_cast<int32_t>(code);
    return static_cast<int32_t>(static_cast<uint32_t>(previous) +
                                static_cast<uint32_t>(Compression::ZigZagExt::UnZigZag(code)));
}

// False for an id that has no code after `previous`: 0, or the same id again (its code would end the
// records).
inline bool WriteViewId(std::span<uint8_t> buffer, int32_t viewId, int32_t previous, int32_t& bitposition)
{
    if (viewId == 0 || viewId == previous)
        return false;
    Compression::ArrayPackBytesExt::WritePackedBytes(buffer, ViewIdCode(viewId, previous), bitposition,
                                                     kViewIdBits);
    return true;
}

inline void WriteTerminator(std::span<uint8_t> buffer, int32_t& bitposition)
{
    Compression::ArrayPackBytesExt::WritePackedBytes(buffer, 0, bitposition, kViewIdBits);
}

// The next record's view id, or 0 at the terminator.
inline int32_t ReadViewId(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t previous)
{
    const auto code = static_cast<uint32_t>(
        Compression::ArrayPackBytesExt::ReadPackedBytes(buffer, bitposition, kViewIdBits));
    // A forged difference that lands on id 0 reads as the end too.
    return code == 0 ? 0 : ViewIdOf(code, previous);
}

// Fills in the size field reserved (kSizeReserve bits) at `sizePosition` for the payload that ends at
// `bitposition`. A payload of 256 bits or more moves up to make room for the long form. False when the
// payload is too long for the field or the longer field does not fit the buffer.
inline bool CloseSize(std::span<uint8_t> buffer, int32_t sizePosition, int32_t& bitposition)
{
    using Compression::ArraySerializeExt;
    const int32_t payloadStart = sizePosition + kSizeReserve;
    const int32_t payload = bitposition - payloadStart;
    int32_t field = sizePosition;
    if (payload < (1 << kShortSizeBits))
    {
        ArraySerializeExt::WriteBool(buffer, false, field);
        ArraySerializeExt::Write(buffer, static_cast<uint64_t>(payload), field, kShortSizeBits);
        return true;
    }
    constexpr int32_t widen = kLongSizeBits - kShortSizeBits;
    if (payload > kMaxPayloadBits || !ArraySerializeExt::Fits(buffer, bitposition + widen))
        return false;
    // From the end down, so that no chunk is overwritten before it is read.
    for (int32_t left = payload; left > 0;)
    {
        const int32_t n = left < 32 ? left : 32;
        left -= n;
        int32_t from = payloadStart + left;
        const uint64_t chunk = ArraySerializeExt::Read(std::span<const uint8_t>(buffer), from, n);
        int32_t to = payloadStart + widen + left;
        ArraySerializeExt::Write(buffer, chunk, to, n);
    }
    bitposition += widen;
    ArraySerializeExt::WriteBool(buffer, true, field);
    ArraySerializeExt::Write(buffer, static_cast<uint64_t>(payload), field, kLongSizeBits);
    return true;
}

// Reads a size field; the position of the payload's end (the caller checks it against the message).
inline int64_t ReadSize(std::span<const uint8_t> buffer, int32_t& bitposition)
{
    using Compression::ArraySerializeExt;
    const bool longForm = ArraySerializeExt::ReadBool(buffer, bitposition);
    const auto payload = static_cast<int64_t>(
        ArraySerializeExt::Read(buffer, bitposition, longForm ? kLongSizeBits : kShortSizeBits));
    return bitposition + payload;
}

} // namespace Corvid::Network::RecordHead
