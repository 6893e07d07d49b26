/*
 * Maps each decoding result to a fixed English text; the strings are literals, so callers never
 * free them.
 */
#include "protocol/ParseError.h"

namespace Quillo::Google::Protobuf
{

const char* ParseErrorText(ParseError error)
{
    switch (error)
    {
    case ParseError::None:
        return "no error";
    case ParseError::Truncated:
        return "truncated message";
    case ParseError::MalformedVarint:
        return "malformed varint";
    case ParseError::BadLength:
        return "length past the end of the input";
    case ParseError::InvalidTag:
        return "invalid tag";
    case ParseError::TooDeep:
        return "message nested too deeply";
    case ParseError::TooLarge:
        return "message too large";
    }
    // Reached only by a value that is none of the enumerators, so the result is never null.
    return "unknown error";
}

} // namespace Quillo::Google::Protobuf
