#pragma once
// Why decoding a backend message stopped. Decoding never throws: the caller gets one of these and
// the message keeps what was read before the fault.
#include <cstdint>

namespace Quillo::Google::Protobuf
{

enum class ParseError : uint8_t
{
    None,
    Truncated,       // the input ends inside a record
    MalformedVarint, // a varint runs past ten bytes
    BadLength,       // a length claims more bytes than the enclosing record has left
    InvalidTag,      // field number 0, wire type 6 or 7, or an end-group without its start
    TooDeep,         // sub-messages or groups nest past MessageInput::kMaxDepth
    TooLarge,        // the input is longer than the runtime's streams can address
};

const char* ParseErrorText(ParseError error);

} // namespace Quillo::Google::Protobuf
