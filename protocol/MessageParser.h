#pragma once
// The parser every message class offers as its static Parser: new instances come from the pool.
#include "protocol/MessageInput.h"
#include "protocol/MsgHelper.h"

#include <cstdint>
#include <span>

namespace Quillo::Google::Protobuf
{

template <typename T> struct ParseResult
{
    // Present also after a fault, holding what was read before it.
    MsgPtr<T> message;
    ParseError error = ParseError::None;

    bool Ok() const { return error == ParseError::None; }
};

template <typename T> class MessageParser
{
public:
    constexpr MessageParser() = default;

    MsgPtr<T> New() const { return FrameworkHotfix::MsgHelper::Acquire<T>(); }

    ParseResult<T> ParseFrom(std::span<const uint8_t> bytes) const
    {
        ParseResult<T> result{New()};
        result.error = result.message->MergeFrom(bytes);
        return result;
    }
};

} // namespace Quillo::Google::Protobuf
