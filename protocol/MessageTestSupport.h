#pragma once
// Test support: tables of messages with the bytes and text they must give, and of inputs with what
// decoding them into a pooled instance must give.
#include "protocol/MsgHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ProtocolTesting
{

using Bytes = std::vector<uint8_t>;
using Quillo::Google::Protobuf::IMessage;
using Quillo::Google::Protobuf::MsgPtr;
using Quillo::Google::Protobuf::ParseError;

template <typename T> MsgPtr<T> Make()
{
    return FrameworkHotfix::MsgHelper::Acquire<T>();
}

struct EncodeCase
{
    const char* name;
    std::function<MsgPtr<IMessage>()> build;
    Bytes bytes;
    const char* text; // null: not checked
};

inline void ExpectEncodings(const std::vector<EncodeCase>& cases)
{
    for (const EncodeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MsgPtr<IMessage> message = c.build();
        EXPECT_EQ(message->ToByteArray(), c.bytes);
        EXPECT_EQ(message->CalculateSize(), static_cast<int32_t>(c.bytes.size()));
        if (c.text)
        {
            EXPECT_EQ(message->ToString(), c.text);
        }
    }
}

// Decodes into a pooled T; the text form and the bytes it encodes to again.
struct Decoded
{
    ParseError error;
    std::string text;
    Bytes again;
};

template <typename T> Decoded Decode(const Bytes& bytes)
{
    auto result = T::Parser.ParseFrom(bytes);
    Decoded decoded{result.error, result.message->ToString(), result.message->ToByteArray()};
    FrameworkHotfix::MsgHelper::Release(std::move(result.message));
    return decoded;
}

struct DecodeCase
{
    const char* name;
    Decoded (*decode)(const Bytes&);
    Bytes input;
    const char* text; // null: not checked
    Bytes again;
};

inline void ExpectDecodings(const std::vector<DecodeCase>& cases)
{
    for (const DecodeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Decoded decoded = c.decode(c.input);
        EXPECT_EQ(decoded.error, ParseError::None);
        if (c.text)
        {
            EXPECT_EQ(decoded.text, c.text);
        }
        EXPECT_EQ(decoded.again, c.again);
    }
}

} // namespace ProtocolTesting
