#pragma once
// Bit operations on a segment of an array: positions count from the segment's first element and
// operations stay inside the segment.
#include "net/objects/sync/ArraySerializeExt.h"

namespace Corvid::Compression
{

template <class T> struct ArraySegment
{
    std::span<T> Array;
    int32_t Offset = 0;
    int32_t Count = 0;

    std::span<T> AsSpan() const
    {
        return Array.subspan(static_cast<size_t>(Offset), static_cast<size_t>(Count));
    }
};

class ArraySegmentExt
{
public:
    template <class T>
    static bool Write(const ArraySegment<T>& segment, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        return ArraySerializeExt::Write(segment.AsSpan(), value, bitposition, bits);
    }
    template <class T>
    static bool Append(const ArraySegment<T>& segment, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        return ArraySerializeExt::Append(segment.AsSpan(), value, bitposition, bits);
    }
    template <class T>
    static uint64_t Read(const ArraySegment<T>& segment, int32_t& bitposition, int32_t bits)
    {
        return ArraySerializeExt::Read(std::span<const T>(segment.AsSpan()), bitposition, bits);
    }
    static bool ReadOutSafe(const ArraySegment<const uint8_t>& source, int32_t sourcePos,
                            std::span<uint8_t> target, int32_t& targetPos, int32_t bits)
    {
        return ArraySerializeExt::ReadOutSafe(source.AsSpan(), sourcePos, target, targetPos, bits);
    }
    // The bytes that hold the first `bitposition` bits of the buffer.
    template <class T> static ArraySegment<T> ExtractArraySegment(std::span<T> buffer, int32_t bitposition)
    {
        const int32_t count = (bitposition + 7) / 8;
        return {buffer, 0,
                count < static_cast<int32_t>(buffer.size()) ? count : static_cast<int32_t>(buffer.size())};
    }
};

} // namespace Corvid::Compression
