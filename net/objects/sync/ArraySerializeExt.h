#pragma once
// Bit writer and reader over caller-owned arrays of bytes or of 32/64-bit words. Bit position p is
// bit p % E of element p / E (E = element bits); a value is stored least significant bit first.
//
// Bounds: an operation that would reach past the end of the array touches nothing, returns false
// (writes) or 0 (reads) and still advances the position by the width. The position then lies past
// the end, so every later operation fails too, and a caller checks once at the end of a pass that
// the position is within the array (Fits) instead of after every call.
#include "net/objects/sync/ZigZagExt.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>

namespace Corvid::Compression
{

class ArraySerializeExt
{
public:
    // All ones for width 1 to 64, 0 for width 0.
    static constexpr uint64_t Mask(int32_t bits) { return bits <= 0 ? 0 : (~uint64_t{0} >> (64 - bits)); }

    template <class T> static constexpr int64_t CapacityBits(std::span<T> buffer)
    {
        return static_cast<int64_t>(buffer.size() * sizeof(T) * 8);
    }
    // True when the bits up to `bitposition` lie inside the buffer.
    template <class T> static constexpr bool Fits(std::span<T> buffer, int32_t bitposition)
    {
        return bitposition >= 0 && bitposition <= CapacityBits(buffer);
    }

    // --- Write: keeps the bits around the written ones ---
    static bool Write(std::span<uint8_t> buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        return WriteImpl<false>(buffer, value, bitposition, bits);
    }
    static bool Write(std::span<uint32_t> buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        return WriteImpl<false>(buffer, value, bitposition, bits);
    }
    static bool Write(std::span<uint64_t> buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        return WriteImpl<false>(buffer, value, bitposition, bits);
    }

    // --- Append: keeps only the bits below the position in the first element; the rest of every
    // element it touches is overwritten, so the tail up to the next element boundary reads as 0 ---
    static bool Append(std::span<uint8_t> buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        return WriteImpl<true>(buffer, value, bitposition, bits);
    }
    static bool Append(std::span<uint32_t> buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        return WriteImpl<true>(buffer, value, bitposition, bits);
    }
    static bool Append(std::span<uint64_t> buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        return WriteImpl<true>(buffer, value, bitposition, bits);
    }

    // --- Read: width 0 returns 0 and leaves the position ---
    static uint64_t Read(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits)
    {
        return ReadImpl(buffer, bitposition, bits);
    }
    static uint64_t Read(std::span<const uint32_t> buffer, int32_t& bitposition, int32_t bits)
    {
        return ReadImpl(buffer, bitposition, bits);
    }
    static uint64_t Read(std::span<const uint64_t> buffer, int32_t& bitposition, int32_t bits)
    {
        return ReadImpl(buffer, bitposition, bits);
    }

    // --- typed forms (byte arrays; the word forms are reached through the generic ones above) ---
    static bool WriteSigned(std::span<uint8_t> buffer, int32_t value, int32_t& bitposition, int32_t bits)
    {
        return Write(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static bool WriteSigned(std::span<uint8_t> buffer, int64_t value, int32_t& bitposition, int32_t bits)
    {
        return Write(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static int32_t ReadSigned(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(static_cast<uint32_t>(Read(buffer, bitposition, bits)));
    }
    static int64_t ReadSigned64(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(Read(buffer, bitposition, bits));
    }
    // The 32 raw IEEE-754 bits.
    static bool WriteFloat(std::span<uint8_t> buffer, float value, int32_t& bitposition)
    {
        return Write(buffer, std::bit_cast<uint32_t>(value), bitposition, 32);
    }
    static float ReadFloat(std::span<const uint8_t> buffer, int32_t& bitposition)
    {
        return std::bit_cast<float>(static_cast<uint32_t>(Read(buffer, bitposition, 32)));
    }
    static bool WriteBool(std::span<uint8_t> buffer, bool value, int32_t& bitposition)
    {
        return Write(buffer, value ? 1u : 0u, bitposition, 1);
    }
    static bool ReadBool(std::span<const uint8_t> buffer, int32_t& bitposition)
    {
        return Read(buffer, bitposition, 1) == 1;
    }
    static uint8_t ReadUInt8(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits = 8)
    {
        return static_cast<uint8_t>(Read(buffer, bitposition, bits));
    }
    static uint16_t ReadUInt16(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits = 16)
    {
        return static_cast<uint16_t>(Read(buffer, bitposition, bits));
    }
    static uint32_t ReadUInt32(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits = 32)
    {
        return static_cast<uint32_t>(Read(buffer, bitposition, bits));
    }
    static uint64_t ReadUInt64(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits = 64)
    {
        return Read(buffer, bitposition, bits);
    }
    static uint8_t ReadByte(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits = 8)
    {
        return ReadUInt8(buffer, bitposition, bits);
    }
    static char16_t ReadChar(std::span<const uint8_t> buffer, int32_t& bitposition, int32_t bits = 16)
    {
        return static_cast<char16_t>(Read(buffer, bitposition, bits));
    }

    // Copies `bits` bits of `source` starting at `sourcePos` to `target` at `targetPos`, in chunks of
    // at most 8 bits; only the target position advances. False when either side is out of range
    // (nothing is copied then).
    static bool ReadOutSafe(std::span<const uint8_t> source, int32_t sourcePos, std::span<uint8_t> target,
                            int32_t& targetPos, int32_t bits)
    {
        return CopyBits<uint8_t, 8>(source, sourcePos, target, targetPos, bits);
    }
    // The same from a 64-bit word source, in chunks of at most 64 bits.
    static bool ReadArrayOutSafe(std::span<const uint64_t> source, int32_t sourcePos,
                                 std::span<uint8_t> target, int32_t& targetPos, int32_t bits)
    {
        return CopyBits<uint64_t, 64>(source, sourcePos, target, targetPos, bits);
    }
    // Writes the first `bits` bits of `source` at the position.
    static bool Write(std::span<uint8_t> target, std::span<const uint8_t> source, int32_t& bitposition,
                      int32_t bits)
    {
        return CopyBits<uint8_t, 8>(source, 0, target, bitposition, bits);
    }

    // Clears every element from `start` to the end.
    template <class T> static void Zero(std::span<T> buffer, size_t start = 0)
    {
        for (size_t i = start; i < buffer.size(); ++i)
            buffer[i] = 0;
    }
    // Bytes 8i .. 8i + 7 as one little-endian word (0 past the end).
    static uint64_t IndexAsUInt64(std::span<const uint8_t> buffer, int32_t index)
    {
        int32_t p = index * 64;
        return Read(buffer, p, 64);
    }
    static uint32_t IndexAsUInt32(std::span<const uint8_t> buffer, int32_t index)
    {
        int32_t p = index * 32;
        return static_cast<uint32_t>(Read(buffer, p, 32));
    }
    static uint8_t IndexAsUInt8(std::span<const uint64_t> buffer, int32_t index)
    {
        int32_t p = index * 8;
        return static_cast<uint8_t>(Read(buffer, p, 8));
    }
    static uint32_t IndexAsUInt32(std::span<const uint64_t> buffer, int32_t index)
    {
        int32_t p = index * 32;
        return static_cast<uint32_t>(Read(buffer, p, 32));
    }

private:
    static uint64_t LoadLE64(const uint8_t* p)
    {
        uint64_t v;
        std::memcpy(&v, p, 8);
        if constexpr (std::endian::native == std::endian::big)
            v = __builtin_bswap64(v);
        return v;
    }
    static void StoreLE64(uint8_t* p, uint64_t v)
    {
        if constexpr (std::endian::native == std::endian::big)
            v = __builtin_bswap64(v);
        std::memcpy(p, &v, 8);
    }

    template <bool Clear, class T>
    static bool WriteImpl(std::span<T> buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        assert(bits >= 0 && bits <= 64);
        if (bits <= 0)
            return true;
        const int32_t start = bitposition;
        bitposition += bits;
        if (start < 0 || static_cast<int64_t>(start) + bits > CapacityBits(buffer))
            return false;
        value &= Mask(bits);
        constexpr int32_t E = sizeof(T) * 8;
        size_t index = static_cast<size_t>(start / E);
        int32_t offset = start % E;
        if constexpr (E == 8)
        {
            // One 64-bit load and store when the value lies within 8 bytes of the buffer.
            if (offset + bits <= 64 && index + 8 <= buffer.size())
            {
                uint8_t* p = buffer.data() + index;
                const uint64_t word = LoadLE64(p);
                // Append clears the rest of the bytes it touches, not the bytes after them.
                const uint64_t keep =
                    Clear ? (Mask(offset) | ~Mask(((offset + bits + 7) / 8) * 8)) : ~(Mask(bits) << offset);
                StoreLE64(p, (word & keep) | (value << offset));
                return true;
            }
        }
        int32_t remaining = bits;
        bool first = true;
        while (remaining > 0)
        {
            const int32_t n = remaining < E - offset ? remaining : E - offset;
            const uint64_t fieldMask = Mask(n) << offset;
            const uint64_t current = static_cast<uint64_t>(buffer[index]);
            const uint64_t keep = Clear ? (first ? Mask(offset) : 0) : ~fieldMask;
            buffer[index] = static_cast<T>((current & keep) | ((value << offset) & fieldMask));
            value = n >= 64 ? 0 : value >> n;
            remaining -= n;
            offset = 0;
            first = false;
            ++index;
        }
        return true;
    }

    template <class T> static uint64_t ReadImpl(std::span<const T> buffer, int32_t& bitposition, int32_t bits)
    {
        assert(bits >= 0 && bits <= 64);
        if (bits <= 0)
            return 0;
        const int32_t start = bitposition;
        bitposition += bits;
        if (start < 0 || static_cast<int64_t>(start) + bits > CapacityBits(buffer))
            return 0;
        constexpr int32_t E = sizeof(T) * 8;
        size_t index = static_cast<size_t>(start / E);
        int32_t offset = start % E;
        if constexpr (E == 8)
        {
            if (offset + bits <= 64 && index + 8 <= buffer.size())
                return (LoadLE64(buffer.data() + index) >> offset) & Mask(bits);
        }
        uint64_t result = 0;
        int32_t got = 0;
        while (got < bits)
        {
            const int32_t n = bits - got < E - offset ? bits - got : E - offset;
            const uint64_t part = (static_cast<uint64_t>(buffer[index]) >> offset) & Mask(n);
            result |= part << got;
            got += n;
            offset = 0;
            ++index;
        }
        return result;
    }

    template <class S, int32_t Chunk>
    static bool CopyBits(std::span<const S> source, int32_t sourcePos, std::span<uint8_t> target,
                         int32_t& targetPos, int32_t bits)
    {
        if (bits <= 0)
            return true;
        if (sourcePos < 0 || static_cast<int64_t>(sourcePos) + bits > CapacityBits(source) || targetPos < 0 ||
            static_cast<int64_t>(targetPos) + bits > CapacityBits(target))
        {
            targetPos += bits;
            return false;
        }
        while (bits > 0)
        {
            const int32_t n = bits < Chunk ? bits : Chunk;
            const uint64_t chunk = ReadImpl(source, sourcePos, n);
            WriteImpl<false>(target, chunk, targetPos, n);
            bits -= n;
        }
        return true;
    }
};

} // namespace Corvid::Compression
