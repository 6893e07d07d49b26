#include "net/room/wire/StreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace Corvid::Network
{

void StreamBuffer::EnsureCapacity(std::size_t needed)
{
    if (needed <= _bytes.size())
    {
        return;
    }
    std::size_t capacity = std::max<std::size_t>(_bytes.size(), 1);
    while (capacity < needed)
    {
        capacity *= 2;
    }
    _bytes.resize(capacity);
}

void StreamBuffer::SetPosition(std::size_t position)
{
    if (position > _length)
    {
        EnsureCapacity(position);
        _length = position;
    }
    _position = position;
}

void StreamBuffer::SetLength(std::size_t length)
{
    EnsureCapacity(length);
    _length = length;
    if (_position > length)
    {
        _position = length;
    }
}

std::size_t StreamBuffer::Read(std::uint8_t* target, std::size_t offset, std::size_t count)
{
    const std::size_t n = std::min(count, _length - std::min(_position, _length));
    if (n > 0)
    {
        std::memcpy(target + offset, _bytes.data() + _position, n);
    }
    _position += n;
    return n;
}

void StreamBuffer::Write(const std::uint8_t* source, std::size_t offset, std::size_t count)
{
    EnsureCapacity(_position + count);
    if (count > 0)
    {
        std::memcpy(_bytes.data() + _position, source + offset, count);
    }
    _position += count;
    _length = std::max(_length, _position);
}

bool StreamBuffer::ReadByte(std::uint8_t& value)
{
    if (_position >= _length)
    {
        return false;
    }
    value = _bytes[_position++];
    return true;
}

void StreamBuffer::WriteByte(std::uint8_t value)
{
    EnsureCapacity(_position + 1);
    _bytes[_position++] = value;
    _length = std::max(_length, _position);
}

void StreamBuffer::WriteBytes(std::uint8_t b0, std::uint8_t b1)
{
    const std::uint8_t b[] = {b0, b1};
    Write(b, 0, 2);
}

void StreamBuffer::WriteBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
{
    const std::uint8_t b[] = {b0, b1, b2};
    Write(b, 0, 3);
}

void StreamBuffer::WriteBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    const std::uint8_t b[] = {b0, b1, b2, b3};
    Write(b, 0, 4);
}

void StreamBuffer::WriteBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                              std::uint8_t b4, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7)
{
    const std::uint8_t b[] = {b0, b1, b2, b3, b4, b5, b6, b7};
    Write(b, 0, 8);
}

std::vector<std::uint8_t> StreamBuffer::ToArrayFromPos() const
{
    const std::size_t from = std::min(_position, _length);
    return {_bytes.begin() + static_cast<std::ptrdiff_t>(from),
            _bytes.begin() + static_cast<std::ptrdiff_t>(_length)};
}

void StreamBuffer::Compact()
{
    const std::size_t from = std::min(_position, _length);
    const std::size_t kept = _length - from;
    if (kept > 0 && from > 0)
    {
        std::memmove(_bytes.data(), _bytes.data() + from, kept);
    }
    _position = 0;
    _length = kept;
}

std::uint8_t* StreamBuffer::GetBufferAndAdvance(std::size_t length, std::size_t& offset)
{
    offset = _position;
    SetPosition(_position + length);
    return _bytes.data();
}

WireResult StreamBuffer::Seek(std::int64_t offset, int origin)
{
    std::int64_t base = 0;
    switch (origin)
    {
    case 0:
        base = 0;
        break;
    case 1:
        base = static_cast<std::int64_t>(_position);
        break;
    case 2:
        base = static_cast<std::int64_t>(_length);
        break;
    default:
        return WireResult::Fail("Invalid seek origin");
    }
    const std::int64_t target = base + offset;
    if (target < 0)
    {
        return WireResult::Fail("Seek before begin");
    }
    if (target > static_cast<std::int64_t>(_length))
    {
        return WireResult::Fail("Seek after end");
    }
    _position = static_cast<std::size_t>(target);
    return WireResult::Ok();
}

} // namespace Corvid::Network
