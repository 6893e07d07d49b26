#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Corvid::Network
{

class MessageBuffer;

struct MessageBufferDisposer
{
    void operator()(MessageBuffer* buffer) const;
};
using MessageBufferPtr = std::unique_ptr<MessageBuffer, MessageBufferDisposer>;

// A pooled memory block with an offset and a count of valid bytes. Blocks come in the fixed sizes
// of the message pools; larger requests get a block of their own that is freed on return.
class MessageBuffer
{
public:
    static MessageBufferPtr Create(std::size_t minCapacity);

    std::uint8_t* Buffer() { return _bytes.data(); }
    const std::uint8_t* Buffer() const { return _bytes.data(); }
    std::size_t Capacity() const { return _bytes.size(); }
    std::size_t Offset() const { return _offset; }
    std::size_t Count() const { return _count; }
    void SetRange(std::size_t offset, std::size_t count)
    {
        _offset = offset;
        _count = count;
    }
    std::span<const std::uint8_t> Span() const { return {_bytes.data() + _offset, _count}; }

    // Returns the block to its pool.
    void Dispose();

private:
    friend class MessagePools;
    MessageBuffer() = default;

    std::vector<std::uint8_t> _bytes;
    std::size_t _offset = 0;
    std::size_t _count = 0;
    int _blockClass = -1;
};

} // namespace Corvid::Network
