#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Corvid::Network
{

class Message;
class MessageBuffer;
class MessageWriter;

// Limits of the message pools: how many objects of each kind are kept for reuse, and the sizes
// and counts of the memory blocks behind message buffers.
struct MessagePoolLimits
{
    int maxWriters = 2048;
    int maxMessages = 2048;
    int maxMessageBuffers = 2048;
    std::array<int, 5> memoryBlockSizes{16, 64, 256, 1024, 4096};
    std::array<int, 5> maxMemoryBlocks{2048, 2048, 2048, 2048, 2048};
};

// Process-wide pools of messages, writers and memory blocks. Every operation locks, so network
// threads and the main thread may share them; once warm nothing is allocated per message.
class MessagePools
{
public:
    static MessagePools& Instance();

    // Applies new limits; objects already kept beyond them are released.
    void Configure(const MessagePoolLimits& limits);
    MessagePoolLimits Limits() const;

    Message* AcquireMessage();
    void ReleaseMessage(Message* message);
    MessageWriter* AcquireWriter();
    void ReleaseWriter(MessageWriter* writer);
    MessageBuffer* AcquireBuffer(std::size_t minCapacity);
    void ReleaseBuffer(MessageBuffer* buffer);

    // Free objects currently kept (tests and diagnostics).
    std::size_t FreeMessages() const;
    std::size_t FreeWriters() const;
    std::size_t FreeBuffers(int blockClass) const;

private:
    MessagePools();
    void TrimLocked();

    mutable std::mutex _lock;
    MessagePoolLimits _limits;
    std::vector<Message*> _messages;
    std::vector<MessageWriter*> _writers;
    std::array<std::vector<MessageBuffer*>, 5> _buffers;
};

} // namespace Corvid::Network
