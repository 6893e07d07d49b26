/*
 * Reads protobuf wire data from one buffer on behalf of the generated messages. ReadTag hands out
 * a tag, and the caller then either reads the value with the matching method or passes the tag to
 * SkipField. Lengths go through ReadLength, and nested records narrow the stream with a pushed
 * limit, so Left() means what remains of the innermost record. Failures end in Fail, which keeps
 * the first error; after that ReadTag returns 0, which ends the decoding loops.
 */
#include "protocol/MessageInput.h"

#include "protocol/IMessage.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace Quillo::Google::Protobuf
{

namespace
{
constexpr int kMaxVarintBytes = 10;

// The stream counts in int. A larger buffer becomes an empty stream here, and the constructor
// records TooLarge so that it does not pass for an empty message.
int StreamSize(std::span<const uint8_t> bytes)
{
    return bytes.size() > static_cast<size_t>(INT_MAX) ? 0 : static_cast<int>(bytes.size());
}
} // namespace

MessageInput::MessageInput(std::span<const uint8_t> bytes)
    : _data(bytes.data()), _stream(bytes.data(), StreamSize(bytes))
{
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        _error = ParseError::TooLarge;
}

bool MessageInput::Fail(ParseError error)
{
    // The innermost fault is recorded first, so a more general one reported while the calls unwind
    // cannot hide it.
    if (_error == ParseError::None)
        _error = error;
    return false;
}

// The stream does not say why a varint failed; the bytes from its start to the limit do.
bool MessageInput::FailVarint(int start, ParseError otherwise)
{
    // Position plus Left() is the current limit however many bytes the failed read consumed, so
    // this counts from the varint's first byte.
    const int available = _stream.CurrentPosition() - start + std::max(Left(), 0);
    const int scan = std::min(available, kMaxVarintBytes);
    for (int i = 0; i < scan; ++i)
    {
        // A byte below 0x80 ends a varint, so this one was complete and the fault is the caller's:
        // 80 00 read as a tag gives InvalidTag.
        if (_data[start + i] < 0x80)
            return Fail(otherwise);
    }
    // With no final byte, 80 alone is Truncated, while ten or more continuation bytes are a
    // MalformedVarint.
    return Fail(available < kMaxVarintBytes ? ParseError::Truncated : ParseError::MalformedVarint);
}

uint32_t MessageInput::ReadTag()
{
    if (_error != ParseError::None || Left() <= 0)
        return 0;
    const int start = _stream.CurrentPosition();
    const uint32_t tag = _stream.ReadTagNoLastTag();
    if (tag == 0)
    {
        // Either a tag of value 0 or a varint that did not end.
        FailVarint(start, ParseError::InvalidTag);
        return 0;
    }
    const uint32_t wireType = tag & 7;
    // The low three bits are the wire type and the rest the field number: 0F is field 1 with type
    // 7, refused. Type 4 passes, because SkipGroup needs to see end-group tags.
    if ((tag >> 3) == 0 || wireType > 5)
    {
        Fail(ParseError::InvalidTag);
        return 0;
    }
    return tag;
}

bool MessageInput::ReadUInt32(uint32_t& value)
{
    const int start = _stream.CurrentPosition();
    return _stream.ReadVarint32(&value) || FailVarint(start);
}

bool MessageInput::ReadUInt64(uint64_t& value)
{
    const int start = _stream.CurrentPosition();
    return _stream.ReadVarint64(&value) || FailVarint(start);
}

bool MessageInput::ReadInt32(int32_t& value)
{
    // A negative number arrives sign-extended in ten bytes; its low 32 bits are the value.
    uint32_t bits = 0;
    if (!ReadUInt32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool MessageInput::ReadSInt32(int32_t& value)
{
    uint32_t bits = 0;
    if (!ReadUInt32(bits))
        return false;
    // Zigzag: 0, 1, 2, 3 stand for 0, -1, 1, -2. For 3, the shift gives 1, the mask is all ones,
    // and their XOR is -2.
    value = static_cast<int32_t>((bits >> 1) ^ (~(bits & 1) + 1));
    return true;
}

bool MessageInput::ReadBool(bool& value)
{
    // Read in 64 bits, since a value such as 2^32 has no low bits set and would turn false in 32.
    uint64_t bits = 0;
    if (!ReadUInt64(bits))
        return false;
    value = bits != 0;
    return true;
}

bool MessageInput::ReadDouble(double& value)
{
    uint64_t bits = 0;
    if (Left() < 8 || !_stream.ReadLittleEndian64(&bits))
        return Fail(ParseError::Truncated);
    value = std::bit_cast<double>(bits);
    return true;
}

bool MessageInput::ReadLength(uint32_t& length)
{
    const int start = _stream.CurrentPosition();
    // Kept in 64 bits until checked: cut to 32, a claim of 2^32 + 1 would look like a length of 1.
    uint64_t claimed = 0;
    if (!_stream.ReadVarint64(&claimed))
        return FailVarint(start);
    if (claimed > static_cast<uint64_t>(std::max(Left(), 0)))
        return Fail(ParseError::BadLength);
    length = static_cast<uint32_t>(claimed);
    return true;
}

bool MessageInput::ReadString(std::string& value)
{
    uint32_t length = 0;
    if (!ReadLength(length))
        return false;
    return _stream.ReadString(&value, static_cast<int>(length)) || Fail(ParseError::Truncated);
}

template <typename T> bool MessageInput::ReadPackedValues(std::vector<T>& values)
{
    uint32_t length = 0;
    if (!ReadLength(length))
        return false;
    // From here Left() covers only the list, so a value cannot borrow bytes from the field after
    // it.
    const auto limit = _stream.PushLimit(static_cast<int>(length));
    // Every value ends in one byte below 0x80: reserve exactly, never from the claimed length.
    const void* bytes = nullptr;
    int size = 0;
    _stream.GetDirectBufferPointerInline(&bytes, &size);
    const auto* begin = static_cast<const uint8_t*>(bytes);
    const auto count = std::count_if(begin, begin + size, [](uint8_t b) { return b < 0x80; });
    values.reserve(values.size() + static_cast<size_t>(count));
    bool ok = true;
    while (ok && Left() > 0)
    {
        T value{};
        if constexpr (sizeof(T) == 4)
            ok = ReadUInt32(value);
        else
            ok = ReadUInt64(value);
        if (ok)
            values.push_back(value);
    }
    // Also reached after a fault, so the enclosing record gets its own limit back.
    _stream.PopLimit(limit);
    return ok;
}

bool MessageInput::ReadPacked(std::vector<uint32_t>& values)
{
    return ReadPackedValues(values);
}
bool MessageInput::ReadPacked(std::vector<uint64_t>& values)
{
    return ReadPackedValues(values);
}

bool MessageInput::ReadRepeated(std::vector<uint32_t>& values)
{
    uint32_t value = 0;
    if (!ReadUInt32(value))
        return false;
    values.push_back(value);
    return true;
}

bool MessageInput::ReadRepeated(std::vector<uint64_t>& values)
{
    uint64_t value = 0;
    if (!ReadUInt64(value))
        return false;
    values.push_back(value);
    return true;
}

bool MessageInput::ReadMessage(IMessage& message)
{
    uint32_t length = 0;
    if (!ReadLength(length))
        return false;
    if (_depth >= kMaxDepth)
        return Fail(ParseError::TooDeep);
    ++_depth;
    const auto limit = _stream.PushLimit(static_cast<int>(length));
    // The sub-message reads from this same input; ReadTag returns 0 at the pushed limit, which
    // marks its end.
    const bool ok = message.MergeFrom(*this);
    _stream.PopLimit(limit);
    --_depth;
    return ok && !Failed();
}

bool MessageInput::SkipField(uint32_t tag)
{
    switch (tag & 7)
    {
    case 0:
    {
        // The value is decoded even though it is dropped, so a bad varint in an unknown field is
        // still reported.
        uint64_t ignored = 0;
        return ReadUInt64(ignored);
    }
    case 1:
        return (Left() >= 8 && _stream.Skip(8)) || Fail(ParseError::Truncated);
    case 2:
    {
        uint32_t length = 0;
        return ReadLength(length) && (_stream.Skip(static_cast<int>(length)) || Fail(ParseError::Truncated));
    }
    case 3:
        return SkipGroup(tag >> 3);
    case 5:
        return (Left() >= 4 && _stream.Skip(4)) || Fail(ParseError::Truncated);
    default: // an end-group without its start
        return Fail(ParseError::InvalidTag);
    }
}

// Groups carry no length, so the fields inside are skipped one by one until the matching end tag.
// SkipField calls back here for inner groups; the depth shared with ReadMessage bounds that
// recursion.
bool MessageInput::SkipGroup(uint32_t fieldNumber)
{
    if (_depth >= kMaxDepth)
        return Fail(ParseError::TooDeep);
    ++_depth;
    bool ok = true;
    for (;;)
    {
        const uint32_t tag = ReadTag();
        if (tag == 0)
        {
            // A 0 here means that the record ended before the group did, or that ReadTag has
            // already failed.
            ok = Fail(ParseError::Truncated); // keeps an earlier fault
            break;
        }
        if ((tag & 7) == 4)
        {
            // A3 01 is 163, field 20 opening a group; only A4 01, field 20 with type 4, closes it.
            ok = (tag >> 3) == fieldNumber || Fail(ParseError::InvalidTag);
            break;
        }
        if (!SkipField(tag))
        {
            ok = false;
            break;
        }
    }
    --_depth;
    return ok;
}

} // namespace Quillo::Google::Protobuf
