#include "net/room/wire/Message.h"

#include <cstring>
#include <mutex>
#include <random>

#include "net/room/wire/MessagePools.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{

namespace
{
constexpr const char* ReadOnlyError = "Message is read-only.";
constexpr const char* NotPingError = "Message to acknowledge is not a ping message.";

std::uint16_t NextPingCode()
{
    static std::mutex lock;
    static std::mt19937 random{std::random_device{}()};
    std::lock_guard guard(lock);
    std::uniform_int_distribution<std::int32_t> draw(0, INT32_MAX);
    return static_cast<std::uint16_t>(draw(random) & 0xFFFF);
}
} // namespace

void MessageDisposer::operator()(Message* message) const
{
    if (message)
    {
        message->Dispose();
    }
}

MessagePtr Message::Create(std::uint8_t tag, const MessageWriter& writer)
{
    MessagePtr message(MessagePools::Instance().AcquireMessage());
    const auto bytes = writer.Bytes();
    message->_body = MessageBuffer::Create(bytes.size());
    if (!bytes.empty())
    {
        std::memcpy(message->_body->Buffer(), bytes.data(), bytes.size());
    }
    message->_body->SetRange(0, bytes.size());
    message->_tag = tag;
    return message;
}

MessagePtr Message::Create(std::span<const std::uint8_t> frame, bool readOnly)
{
    if (frame.size() < 2)
    {
        return nullptr;
    }
    const std::uint8_t flags = frame[0];
    const std::size_t header = (flags & PingFlag) != 0 ? 4 : 2;
    if (frame.size() < header)
    {
        return nullptr;
    }
    MessagePtr message(MessagePools::Instance().AcquireMessage());
    message->_flags = flags;
    message->_tag = frame[1];
    if (header == 4)
    {
        message->_pingCode = static_cast<std::uint16_t>((frame[2] << 8) | frame[3]);
    }
    // The packet belongs to the transport, so the frame is copied into a pooled block and the
    // body is a view behind the header.
    message->_body = MessageBuffer::Create(frame.size());
    std::memcpy(message->_body->Buffer(), frame.data(), frame.size());
    message->_body->SetRange(header, frame.size() - header);
    message->_readOnly = readOnly;
    return message;
}

std::span<const std::uint8_t> Message::Body() const
{
    return _body ? _body->Span() : std::span<const std::uint8_t>();
}

std::size_t Message::DataLength() const
{
    return _body ? _body->Count() : 0;
}

void Message::WriteFrame(std::uint8_t* out) const
{
    out[0] = _flags;
    out[1] = _tag;
    std::size_t h = 2;
    if (HeaderLength() == 4)
    {
        out[2] = static_cast<std::uint8_t>(_pingCode >> 8);
        out[3] = static_cast<std::uint8_t>(_pingCode & 0xFF);
        h = 4;
    }
    const auto body = Body();
    if (!body.empty())
    {
        std::memcpy(out + h, body.data(), body.size());
    }
}

MessageBufferPtr Message::ToBuffer() const
{
    auto buffer = MessageBuffer::Create(FrameLength());
    WriteFrame(buffer->Buffer());
    buffer->SetRange(0, FrameLength());
    return buffer;
}

MessagePtr Message::Clone() const
{
    MessagePtr copy(MessagePools::Instance().AcquireMessage());
    copy->_flags = _flags;
    copy->_tag = _tag;
    copy->_pingCode = _pingCode;
    copy->_readOnly = _readOnly;
    const auto body = Body();
    copy->_body = MessageBuffer::Create(body.size());
    if (!body.empty())
    {
        std::memcpy(copy->_body->Buffer(), body.data(), body.size());
    }
    copy->_body->SetRange(0, body.size());
    return copy;
}

WireResult Message::SetTag(std::uint8_t tag)
{
    if (_readOnly)
    {
        return WireResult::Fail(ReadOnlyError);
    }
    _tag = tag;
    return WireResult::Ok();
}

WireResult Message::SetIsCommandMessage(bool command)
{
    if (_readOnly)
    {
        return WireResult::Fail(ReadOnlyError);
    }
    _flags = command ? (_flags | CommandFlag) : (_flags & ~CommandFlag);
    return WireResult::Ok();
}

WireResult Message::MakePingMessage()
{
    if (_readOnly)
    {
        return WireResult::Fail(ReadOnlyError);
    }
    _flags = static_cast<std::uint8_t>((_flags & ~PingBits) | PingFlag);
    _pingCode = NextPingCode();
    return WireResult::Ok();
}

WireResult Message::MakePingAcknowledgementMessage(const Message& ping)
{
    if (!ping.IsPingMessage())
    {
        return WireResult::Fail(NotPingError);
    }
    if (_readOnly)
    {
        return WireResult::Fail(ReadOnlyError);
    }
    _flags = static_cast<std::uint8_t>(_flags | PingBits);
    _pingCode = ping._pingCode;
    return WireResult::Ok();
}

void Message::Dispose()
{
    _body.reset();
    _flags = 0;
    _tag = 0;
    _pingCode = 0;
    _readOnly = false;
    MessagePools::Instance().ReleaseMessage(this);
}

} // namespace Corvid::Network
