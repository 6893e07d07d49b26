/*
 * MsgHelper passes each message to one process-wide parser, which encodes into a buffer it keeps
 * between calls and copies out just the bytes written.
 */
#include "protocol/MsgHelper.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

namespace FrameworkHotfix
{

MsgParser::MsgParser() : _stream(STREAM_SIZE) {}

std::vector<uint8_t> MsgParser::Serialize(const IMessage& message)
{
    const auto size = static_cast<size_t>(message.CalculateSize());
    if (size > _stream.size())
        _stream.resize(size);
    {
        // The block ends both streams before the copy below, so nothing is still held back in the
        // coded stream when the bytes are read.
        google::protobuf::io::ArrayOutputStream array(_stream.data(), static_cast<int>(size));
        google::protobuf::io::CodedOutputStream output(&array);
        message.WriteTo(output);
    }
    return std::vector<uint8_t>(_stream.begin(), _stream.begin() + static_cast<std::ptrdiff_t>(size));
}

MsgParser& MsgHelper::Parser()
{
    static MsgParser parser;
    return parser;
}

std::vector<uint8_t> MsgHelper::Serialize(const IMessage& message)
{
    return Parser().Serialize(message);
}

} // namespace FrameworkHotfix
