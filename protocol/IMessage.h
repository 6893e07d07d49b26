#pragma once
// The contract every backend message class implements: decode, encode, size, reset and text form.
// Messages are held through MsgPtr, an owning handle; MsgHelper (protocol/MsgHelper.h) pools them.
#include "protocol/ParseError.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace google::protobuf::io
{
class CodedOutputStream;
}

namespace Quillo::Google::Protobuf
{

class MessageInput;

// An owning handle. Dropping it frees the message; MsgHelper::Release takes it back into the pool.
template <typename T> using MsgPtr = std::unique_ptr<T>;

class IMessage
{
public:
    virtual ~IMessage() = default;

    // "{key:value,...}" over every field in field-number order.
    virtual std::string ToString() const;
    // Resets the message, then reads the input up to its end or the enclosing length. False when the
    // input is malformed (the reason is in `input`); fields read before the fault keep their values.
    virtual bool MergeFrom(MessageInput& input) = 0;
    virtual void WriteTo(google::protobuf::io::CodedOutputStream& output) const = 0;
    // The number of bytes WriteTo writes; computed afresh on every call.
    virtual int32_t CalculateSize() const = 0;
    // Back to defaults; sub-messages and message list elements go back to their pools.
    virtual void Clear() = 0;
    virtual void AppendText(std::string& text) const = 0;

    // Decodes a whole buffer into this message (reset first).
    ParseError MergeFrom(std::span<const uint8_t> bytes);
    std::vector<uint8_t> ToByteArray() const;

protected:
    IMessage() = default;
    IMessage(const IMessage&) = default;
    IMessage& operator=(const IMessage&) = default;
};

} // namespace Quillo::Google::Protobuf
