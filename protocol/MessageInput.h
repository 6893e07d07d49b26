#pragma once
// The decoding side of the backend messages: the runtime's coded input stream over one buffer,
// with every length checked against what its record has left before anything is read or reserved,
// a nesting limit, and the first fault kept as a ParseError.
#include "protocol/ParseError.h"

#include <google/protobuf/io/coded_stream.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quillo::Google::Protobuf
{

class IMessage;

class MessageInput
{
public:
    // Sub-messages and skipped groups together; the schema itself nests far less.
    static constexpr int kMaxDepth = 64;

    explicit MessageInput(std::span<const uint8_t> bytes);
    MessageInput(const MessageInput&) = delete;
    MessageInput& operator=(const MessageInput&) = delete;

    ParseError Error() const { return _error; }
    bool Failed() const { return _error != ParseError::None; }

    // The next tag, or 0 at the end of the input or of the enclosing record, and after a fault.
    uint32_t ReadTag();

    bool ReadUInt32(uint32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadSInt32(int32_t& value);
    bool ReadBool(bool& value);
    bool ReadDouble(double& value);
    bool ReadString(std::string& value);
    // Any 32-bit number, member or not.
    template <typename Enum> bool ReadEnum(Enum& value)
    {
        int32_t number = 0;
        if (!ReadInt32(number))
            return false;
        value = static_cast<Enum>(number);
        return true;
    }
    // One length-delimited record of varints, appended.
    bool ReadPacked(std::vector<uint32_t>& values);
    bool ReadPacked(std::vector<uint64_t>& values);
    // One value of a packed list sent unpacked, appended.
    bool ReadRepeated(std::vector<uint32_t>& values);
    bool ReadRepeated(std::vector<uint64_t>& values);
    // A length-delimited sub-message, decoded with its own MergeFrom.
    bool ReadMessage(IMessage& message);
    // Skips the field that `tag` introduced, whatever its number.
    bool SkipField(uint32_t tag);

    // Records the first fault; always false.
    bool Fail(ParseError error);

private:
    // Bytes until the current limit: over one buffer the stream clamps its buffer to the limit, so
    // this is the buffer's rest, read inline.
    int Left()
    {
        const void* data = nullptr;
        int size = 0;
        _stream.GetDirectBufferPointerInline(&data, &size);
        return size;
    }
    bool ReadLength(uint32_t& length);
    bool FailVarint(int start, ParseError otherwise = ParseError::MalformedVarint);
    bool SkipGroup(uint32_t fieldNumber);
    template <typename T> bool ReadPackedValues(std::vector<T>& values);

    const uint8_t* _data;
    google::protobuf::io::CodedInputStream _stream;
    ParseError _error = ParseError::None;
    int _depth = 0;
};

} // namespace Quillo::Google::Protobuf
