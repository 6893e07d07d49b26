#pragma once
// Bit writer and reader over raw 64-bit word memory, without checks: the caller guarantees that the
// word after the last addressed one is readable and writable (every operation touches two words).
#include "net/objects/sync/ArraySerializeExt.h"

namespace Corvid::Compression
{

class ArraySerializeUnsafe
{
public:
    static void Write(uint64_t* buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        Poke(buffer, value, bitposition, bits);
        bitposition += bits;
    }
    // Keeps only the bits below the position in the first word; the next word is overwritten by
    // whatever spills over (0 when nothing does).
    static void Append(uint64_t* buffer, uint64_t value, int32_t& bitposition, int32_t bits)
    {
        Add(buffer, value, bitposition, bits);
        bitposition += bits;
    }
    static uint64_t Read(const uint64_t* buffer, int32_t& bitposition, int32_t bits)
    {
        const uint64_t v = Peek(buffer, bitposition, bits);
        bitposition += bits;
        return v;
    }

    static void Inject(uint64_t value, uint64_t* buffer, int32_t& bitposition, int32_t bits)
    {
        Write(buffer, value, bitposition, bits);
    }
    static void InjectUnsigned(uint64_t value, uint64_t* buffer, int32_t& bitposition, int32_t bits)
    {
        Write(buffer, value, bitposition, bits);
    }
    static void InjectSigned(int32_t value, uint64_t* buffer, int32_t& bitposition, int32_t bits)
    {
        Write(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }

    // Append at a position given by value.
    static void Add(uint64_t* buffer, uint64_t value, int32_t bitposition, int32_t bits)
    {
        if (bits <= 0)
            return;
        value &= ArraySerializeExt::Mask(bits);
        const int32_t index = bitposition >> 6;
        const int32_t offset = bitposition & 63;
        buffer[index] = (buffer[index] & ArraySerializeExt::Mask(offset)) | (value << offset);
        buffer[index + 1] = offset == 0 ? 0 : value >> (64 - offset);
    }
    static void AddUnsigned(uint64_t* buffer, uint64_t value, int32_t bitposition, int32_t bits)
    {
        Add(buffer, value, bitposition, bits);
    }
    static void AddSigned(uint64_t* buffer, int32_t value, int32_t bitposition, int32_t bits)
    {
        Add(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }

    // Write at a position given by value.
    static void Poke(uint64_t* buffer, uint64_t value, int32_t bitposition, int32_t bits)
    {
        if (bits <= 0)
            return;
        value &= ArraySerializeExt::Mask(bits);
        const int32_t index = bitposition >> 6;
        const int32_t offset = bitposition & 63;
        const uint64_t mask = ArraySerializeExt::Mask(bits);
        buffer[index] = (buffer[index] & ~(mask << offset)) | (value << offset);
        if (offset != 0 && offset + bits > 64)
        {
            const uint64_t high = mask >> (64 - offset);
            buffer[index + 1] = (buffer[index + 1] & ~high) | (value >> (64 - offset));
        }
    }
    static void PokeUnsigned(uint64_t* buffer, uint64_t value, int32_t bitposition, int32_t bits)
    {
        Poke(buffer, value, bitposition, bits);
    }
    static void PokeSigned(uint64_t* buffer, int32_t value, int32_t bitposition, int32_t bits)
    {
        Poke(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static int32_t PeekSigned(const uint64_t* buffer, int32_t bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(static_cast<uint32_t>(Peek(buffer, bitposition, bits)));
    }

    static void WriteSigned(uint64_t* buffer, int32_t value, int32_t& bitposition, int32_t bits)
    {
        Write(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static void AppendSigned(uint64_t* buffer, int32_t value, int32_t& bitposition, int32_t bits)
    {
        Append(buffer, ZigZagExt::ZigZag(value), bitposition, bits);
    }
    static int32_t ReadSigned(const uint64_t* buffer, int32_t& bitposition, int32_t bits)
    {
        return ZigZagExt::UnZigZag(static_cast<uint32_t>(Read(buffer, bitposition, bits)));
    }

    // Copies `bits` bits in chunks of at most 64; only the target position advances.
    static void ReadOutUnsafe(const uint64_t* source, int32_t sourcePos, uint64_t* target, int32_t& targetPos,
                              int32_t bits)
    {
        while (bits > 0)
        {
            const int32_t n = bits < 64 ? bits : 64;
            Write(target, Read(source, sourcePos, n), targetPos, n);
            bits -= n;
        }
    }

private:
    // Loads the addressed word and the one after it.
    static uint64_t Peek(const uint64_t* buffer, int32_t bitposition, int32_t bits)
    {
        if (bits <= 0)
            return 0;
        const int32_t index = bitposition >> 6;
        const int32_t offset = bitposition & 63;
        const uint64_t low = buffer[index] >> offset;
        const uint64_t high = offset == 0 ? 0 : buffer[index + 1] << (64 - offset);
        return (low | high) & ArraySerializeExt::Mask(bits);
    }
};

} // namespace Corvid::Compression
