/*
 * Gives every message its convenience forms, a text string, a byte vector and a decode from a
 * span, built on the virtual methods.
 */
#include "protocol/IMessage.h"

#include "protocol/MessageInput.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

namespace Quillo::Google::Protobuf
{

std::string IMessage::ToString() const
{
    std::string text;
    AppendText(text);
    return text;
}

ParseError IMessage::MergeFrom(std::span<const uint8_t> bytes)
{
    MessageInput input(bytes);
    MergeFrom(input);
    return input.Error();
}

std::vector<uint8_t> IMessage::ToByteArray() const
{
    // CalculateSize must agree with WriteTo: with too small a buffer the stream runs out of room
    // and the output is cut short.
    std::vector<uint8_t> bytes(static_cast<size_t>(CalculateSize()));
    google::protobuf::io::ArrayOutputStream array(bytes.data(), static_cast<int>(bytes.size()));
    google::protobuf::io::CodedOutputStream output(&array);
    WriteTo(output);
    return bytes;
}

} // namespace Quillo::Google::Protobuf
