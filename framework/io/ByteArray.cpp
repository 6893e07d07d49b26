#include "framework/io/ByteArray.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace FrameWork::IO
{

ByteArray::ByteArray(std::span<const uint8_t> bytes) : _stream(bytes.begin(), bytes.end()) {}

ByteArray::ByteArray(std::string_view bytes)
    : _stream(reinterpret_cast<const uint8_t*>(bytes.data()),
              reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size())
{
}

std::span<uint8_t> ByteArray::DeOrEncrypt(std::span<uint8_t> bytes)
{
    const size_t n = std::min(bytes.size(), HANDLE_BYTES_LENGTH);
    for (size_t i = 0; i < n; ++i)
        bytes[i] ^= Key[i % 5];
    return bytes;
}

std::vector<uint8_t>& ByteArray::DeOrEncrypt(std::vector<uint8_t>& bytes)
{
    DeOrEncrypt(std::span<uint8_t>(bytes));
    return bytes;
}

std::string& ByteArray::DeOrEncrypt(std::string& bytes)
{
    DeOrEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    return bytes;
}

void ByteArray::SetLength(size_t length)
{
    _stream.resize(length, 0);
    _position = 0;
}

template <typename T> T ByteArray::ReadLittle()
{
    if (Remaining() < sizeof(T))
    {
        _failed = true;
        _position = std::max(_position, _stream.size());
        return T{};
    }
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, _stream.data() + _position, sizeof(T));
    _position += sizeof(T);
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(raw, raw + sizeof(T));
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
}

bool ByteArray::ReadBool()
{
    return ReadLittle<uint8_t>() != 0;
}
uint8_t ByteArray::ReadByte()
{
    return ReadLittle<uint8_t>();
}
int16_t ByteArray::ReadShort()
{
    return ReadLittle<int16_t>();
}
uint16_t ByteArray::ReadUShort()
{
    return ReadLittle<uint16_t>();
}
int32_t ByteArray::ReadInt()
{
    return ReadLittle<int32_t>();
}
uint32_t ByteArray::ReadUInt()
{
    return ReadLittle<uint32_t>();
}
int64_t ByteArray::ReadLong()
{
    return ReadLittle<int64_t>();
}
uint64_t ByteArray::ReadULong()
{
    return ReadLittle<uint64_t>();
}
float ByteArray::ReadFloat()
{
    return ReadLittle<float>();
}
double ByteArray::ReadDouble()
{
    return ReadLittle<double>();
}

std::vector<uint8_t> ByteArray::ReadBytes(size_t count)
{
    const size_t available = Remaining();
    if (count > available)
    {
        _failed = true;
        count = available;
    }
    std::vector<uint8_t> bytes(_stream.begin() + static_cast<std::ptrdiff_t>(_position),
                               _stream.begin() + static_cast<std::ptrdiff_t>(_position + count));
    _position += count;
    return bytes;
}

std::string ByteArray::ReadUTF()
{
    const size_t before = _position;
    const uint16_t declared = ReadUShort();
    if (_position == before)
        return {};
    size_t n = declared;
    if (n > Remaining())
    {
        _failed = true;
        n = Remaining();
    }
    std::string text(reinterpret_cast<const char*>(_stream.data() + _position), n);
    _position += n;
    return DeOrEncrypt(text);
}

void ByteArray::WriteRaw(const uint8_t* data, size_t size)
{
    if (_position + size > _stream.size())
        _stream.resize(_position + size, 0);
    if (size > 0)
        std::memcpy(_stream.data() + _position, data, size);
    _position += size;
}

template <typename T> void ByteArray::WriteLittle(T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(raw, raw + sizeof(T));
    WriteRaw(raw, sizeof(T));
}

void ByteArray::Write(bool value)
{
    WriteLittle<uint8_t>(value ? 1 : 0);
}
void ByteArray::Write(uint8_t value)
{
    WriteLittle(value);
}
void ByteArray::Write(int16_t value)
{
    WriteLittle(value);
}
void ByteArray::Write(uint16_t value)
{
    WriteLittle(value);
}
void ByteArray::Write(int32_t value)
{
    WriteLittle(value);
}
void ByteArray::Write(uint32_t value)
{
    WriteLittle(value);
}
void ByteArray::Write(int64_t value)
{
    WriteLittle(value);
}
void ByteArray::Write(uint64_t value)
{
    WriteLittle(value);
}
void ByteArray::Write(float value)
{
    WriteLittle(value);
}
void ByteArray::Write(double value)
{
    WriteLittle(value);
}

bool ByteArray::Write(std::string_view text)
{
    if (text.size() > MaxTextBytes)
    {
        Engine::Log::Error("String length cannot be greater then 32768 !");
        return false;
    }
    WriteLittle(static_cast<uint16_t>(text.size()));
    std::string scrambled(text);
    DeOrEncrypt(scrambled);
    WriteRaw(reinterpret_cast<const uint8_t*>(scrambled.data()), scrambled.size());
    return true;
}

void ByteArray::WriteBytes(std::span<const uint8_t> bytes)
{
    WriteRaw(bytes.data(), bytes.size());
}

} // namespace FrameWork::IO
