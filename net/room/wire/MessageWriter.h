#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "net/room/wire/IMessageSerializable.h"

namespace Corvid::Network
{

class MessageWriter;

struct MessageWriterDisposer
{
    void operator()(MessageWriter* writer) const;
};
using MessageWriterPtr = std::unique_ptr<MessageWriter, MessageWriterDisposer>;

// Big-endian body writer. Strings are a signed 32-bit byte count and UTF-16LE text.
class MessageWriter
{
public:
    MessageWriter() { _bytes.reserve(16); }

    // A pooled writer, empty; disposing it returns it (and its grown buffer) to the pool.
    static MessageWriterPtr Create();
    void Dispose();

    void Write(std::uint8_t value) { _bytes.push_back(value); }
    void Write(std::int8_t value) { _bytes.push_back(static_cast<std::uint8_t>(value)); }
    void Write(bool value) { _bytes.push_back(value ? 1 : 0); }
    void Write(std::int16_t value) { WriteBig(static_cast<std::uint16_t>(value), 2); }
    void Write(std::uint16_t value) { WriteBig(value, 2); }
    void Write(std::int32_t value) { WriteBig(static_cast<std::uint32_t>(value), 4); }
    void Write(std::uint32_t value) { WriteBig(value, 4); }
    void Write(std::int64_t value) { WriteBig(static_cast<std::uint64_t>(value), 8); }
    void Write(std::uint64_t value) { WriteBig(value, 8); }
    void Write(float value);
    void Write(double value);
    // UTF-8 text, sent as UTF-16LE.
    void Write(std::string_view text);
    void Write(const char* text) { Write(std::string_view(text)); }
    void Write(std::u16string_view text);
    // A char travels as a one-character string.
    void Write(char16_t value) { Write(std::u16string_view(&value, 1)); }
    // Byte array: signed 32-bit length, then the bytes.
    void Write(std::span<const std::uint8_t> bytes);
    void Write(const std::vector<std::uint8_t>& bytes) { Write(std::span<const std::uint8_t>(bytes)); }
    void Write(const std::uint8_t* bytes, std::size_t offset, std::size_t count)
    {
        Write(std::span<const std::uint8_t>(bytes + offset, count));
    }
    // 32-bit integer array: signed 32-bit count, then each element.
    void Write(std::span<const std::int32_t> values);
    void Write(const std::vector<std::int32_t>& values) { Write(std::span<const std::int32_t>(values)); }
    void Write(const IMessageSerializable& record) { record.Serialize(*this); }

    std::size_t Length() const { return _bytes.size(); }
    std::span<const std::uint8_t> Bytes() const { return _bytes; }
    // Empties the writer and keeps its capacity.
    void Clear() { _bytes.clear(); }

private:
    void WriteBig(std::uint64_t value, int size);

    std::vector<std::uint8_t> _bytes;
};

} // namespace Corvid::Network
