#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "net/room/wire/MessageBuffer.h"
#include "net/room/wire/MessageReader.h"
#include "net/room/wire/WireResult.h"

namespace Corvid::Network
{

enum class SendMode : std::uint8_t
{
    Unreliable = 0,
    Reliable = 1,
};

enum class ConnectionState : std::uint8_t
{
    Disconnected = 0,
    Connecting = 1,
    Connected = 2,
    Disconnecting = 3,
    Interrupted = 4,
};

class Message;
class MessageWriter;

struct MessageDisposer
{
    void operator()(Message* message) const;
};
using MessagePtr = std::unique_ptr<Message, MessageDisposer>;

// One tagged frame: flags, tag, an optional ping code and the body. Messages and their memory
// blocks come from the process-wide pools and go back there when disposed.
class Message
{
public:
    static constexpr std::uint8_t CommandFlag = 0x80;
    static constexpr std::uint8_t PingBits = 0x60;
    static constexpr std::uint8_t PingFlag = 0x40;

    // A message with flags 0 and a copy of the writer's bytes as its body.
    static MessagePtr Create(std::uint8_t tag, const MessageWriter& writer);
    // Parses a received frame; empty when it is shorter than its own header.
    static MessagePtr Create(std::span<const std::uint8_t> frame, bool readOnly);

    MessageReader GetReader() const { return MessageReader(Body()); }
    std::span<const std::uint8_t> Body() const;
    std::size_t DataLength() const;

    // Header and body, ready to send.
    MessageBufferPtr ToBuffer() const;
    std::size_t FrameLength() const { return HeaderLength() + DataLength(); }
    // Writes header and body into `out` (which must hold FrameLength() bytes).
    void WriteFrame(std::uint8_t* out) const;
    MessagePtr Clone() const;

    std::uint8_t Flags() const { return _flags; }
    std::uint8_t Tag() const { return _tag; }
    std::uint16_t PingCode() const { return _pingCode; }
    bool IsReadOnly() const { return _readOnly; }
    bool IsCommandMessage() const { return (_flags & CommandFlag) != 0; }
    bool IsPingMessage() const { return (_flags & PingBits) == PingFlag; }
    bool IsPingAcknowledgementMessage() const { return (_flags & PingBits) == PingBits; }

    WireResult SetTag(std::uint8_t tag);
    WireResult SetIsCommandMessage(bool command);
    WireResult MakePingMessage();
    WireResult MakePingAcknowledgementMessage(const Message& ping);

    void Dispose();

private:
    friend class MessagePools;
    Message() = default;
    std::size_t HeaderLength() const { return (_flags & PingFlag) != 0 ? 4 : 2; }

    MessageBufferPtr _body;
    std::uint8_t _flags = 0;
    std::uint8_t _tag = 0;
    std::uint16_t _pingCode = 0;
    bool _readOnly = false;
};

} // namespace Corvid::Network
