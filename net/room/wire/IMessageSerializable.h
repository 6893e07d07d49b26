#pragma once

namespace Corvid::Network
{

class MessageReader;
class MessageWriter;

// A record that writes its own fields into a message body, in its own order, with no header.
class IMessageSerializable
{
public:
    virtual ~IMessageSerializable() = default;
    virtual void Serialize(MessageWriter& writer) const = 0;
    // Reads the fields; a short body leaves the reader failed, which the caller checks.
    virtual void Deserialize(MessageReader& reader) = 0;
};

} // namespace Corvid::Network
