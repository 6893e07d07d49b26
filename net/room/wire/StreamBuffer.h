#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/room/wire/WireResult.h"

namespace Corvid::Network
{

// Growable byte stream of the typed-value encoding: a byte array, a position and a used length.
// Growth doubles the capacity; Position and SetLength(0) keep it, so a pooled stream stops
// allocating once warm.
class StreamBuffer
{
public:
    explicit StreamBuffer(std::size_t capacity = 0) { _bytes.resize(capacity); }
    explicit StreamBuffer(std::span<const std::uint8_t> bytes)
        : _bytes(bytes.begin(), bytes.end()), _length(bytes.size())
    {
    }

    std::size_t Position() const { return _position; }
    // Setting it past the length extends the length.
    void SetPosition(std::size_t position);
    std::size_t Length() const { return _length; }
    void SetLength(std::size_t length);
    std::size_t Capacity() const { return _bytes.size(); }

    // Copies up to count bytes; returns how many.
    std::size_t Read(std::uint8_t* target, std::size_t offset, std::size_t count);
    void Write(const std::uint8_t* source, std::size_t offset, std::size_t count);
    void Write(std::span<const std::uint8_t> bytes) { Write(bytes.data(), 0, bytes.size()); }
    // False at the end of the stream.
    bool ReadByte(std::uint8_t& value);
    void WriteByte(std::uint8_t value);
    void WriteBytes(std::uint8_t b0, std::uint8_t b1);
    void WriteBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);
    void WriteBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
    void WriteBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                    std::uint8_t b5, std::uint8_t b6, std::uint8_t b7);

    std::vector<std::uint8_t> ToArray() const
    {
        return {_bytes.begin(), _bytes.begin() + static_cast<std::ptrdiff_t>(_length)};
    }
    std::vector<std::uint8_t> ToArrayFromPos() const;
    // The used bytes, without copying.
    std::span<const std::uint8_t> Used() const { return {_bytes.data(), _length}; }
    // Moves the bytes from the position to the end to the front.
    void Compact();
    std::uint8_t* GetBuffer() { return _bytes.data(); }
    // Reserves `length` bytes at the position and advances past them; `offset` is where they start.
    std::uint8_t* GetBufferAndAdvance(std::size_t length, std::size_t& offset);
    // origin 0 start, 1 position, 2 end.
    WireResult Seek(std::int64_t offset, int origin);
    void Flush() {}

private:
    void EnsureCapacity(std::size_t needed);

    std::vector<std::uint8_t> _bytes;
    std::size_t _position = 0;
    std::size_t _length = 0;
};

} // namespace Corvid::Network
