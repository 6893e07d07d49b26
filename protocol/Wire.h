#pragma once
// Encoding helpers the generated message classes share: sizes and writers of the record kinds.
// Tags arrive as precomputed raw bytes.
#include "protocol/IMessage.h"

#include <google/protobuf/io/coded_stream.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quillo::Google::Protobuf::Wire
{

using google::protobuf::io::CodedOutputStream;

inline size_t VarintSize(uint32_t value)
{
    return CodedOutputStream::VarintSize32(value);
}
inline size_t VarintSize(uint64_t value)
{
    return CodedOutputStream::VarintSize64(value);
}
// Negative numbers take ten bytes, sign-extended.
inline size_t SignExtendedSize(int32_t value)
{
    return CodedOutputStream::VarintSize32SignExtended(value);
}
inline uint32_t ZigZag(int32_t value)
{
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

template <typename T> size_t PackedDataSize(const std::vector<T>& values)
{
    size_t size = 0;
    for (const T value : values)
        size += VarintSize(value);
    return size;
}

inline size_t LengthDelimitedSize(size_t length)
{
    return VarintSize(static_cast<uint32_t>(length)) + length;
}

// A present sub-message or list element; a null list element counts as an empty message.
inline size_t MessageSize(const IMessage* message)
{
    return LengthDelimitedSize(message ? static_cast<size_t>(message->CalculateSize()) : 0);
}

// Clearing keeps small buffers for the next decode but lets large ones go, so that pooled messages
// never hold on to the memory of one long string or list.
constexpr size_t kKeptStringCapacity = 256;
constexpr size_t kKeptListCapacity = 64;

inline void ClearString(std::string& value)
{
    if (value.capacity() > kKeptStringCapacity)
        std::string().swap(value);
    else
        value.clear();
}

template <typename T> void ClearList(std::vector<T>& values)
{
    if (values.capacity() > kKeptListCapacity)
        std::vector<T>().swap(values);
    else
        values.clear();
}

inline void WriteTag(CodedOutputStream& output, const char* tag, int tagSize)
{
    output.WriteRaw(tag, tagSize);
}

inline void WriteDouble(CodedOutputStream& output, double value)
{
    output.WriteLittleEndian64(std::bit_cast<uint64_t>(value));
}

inline void WriteBytes(CodedOutputStream& output, const char* tag, int tagSize, const std::string& value)
{
    output.WriteRaw(tag, tagSize);
    output.WriteVarint32(static_cast<uint32_t>(value.size()));
    output.WriteString(value);
}

inline void WriteMessage(CodedOutputStream& output, const char* tag, int tagSize, const IMessage* message)
{
    output.WriteRaw(tag, tagSize);
    if (!message)
    {
        output.WriteVarint32(0);
        return;
    }
    output.WriteVarint32(static_cast<uint32_t>(message->CalculateSize()));
    message->WriteTo(output);
}

template <typename T>
void WritePacked(CodedOutputStream& output, const char* tag, int tagSize, const std::vector<T>& values)
{
    output.WriteRaw(tag, tagSize);
    output.WriteVarint32(static_cast<uint32_t>(PackedDataSize(values)));
    for (const T value : values)
    {
        if constexpr (sizeof(T) == 4)
            output.WriteVarint32(value);
        else
            output.WriteVarint64(value);
    }
}

} // namespace Quillo::Google::Protobuf::Wire
