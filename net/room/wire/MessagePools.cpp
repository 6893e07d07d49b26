#include "net/room/wire/MessagePools.h"
#include <algorithm>

#include "net/room/wire/Message.h"
#include "net/room/wire/MessageBuffer.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{

MessagePools& MessagePools::Instance()
{
    // Never destroyed: messages may still be disposed by other statics at exit.
    static MessagePools* instance = new MessagePools();
    return *instance;
}

MessagePools::MessagePools()
{
    Configure(MessagePoolLimits{});
}

void MessagePools::Configure(const MessagePoolLimits& limits)
{
    std::lock_guard guard(_lock);
    _limits = limits;
    TrimLocked();
    // Reserve the free lists up front so that returning an object never allocates.
    _messages.reserve(static_cast<std::size_t>(std::max(0, _limits.maxMessages)));
    _writers.reserve(static_cast<std::size_t>(std::max(0, _limits.maxWriters)));
    for (std::size_t i = 0; i < _buffers.size(); ++i)
    {
        _buffers[i].reserve(static_cast<std::size_t>(std::max(0, _limits.maxMemoryBlocks[i])));
    }
}

MessagePoolLimits MessagePools::Limits() const
{
    std::lock_guard guard(_lock);
    return _limits;
}

void MessagePools::TrimLocked()
{
    while (_messages.size() > static_cast<std::size_t>(std::max(0, _limits.maxMessages)))
    {
        delete _messages.back();
        _messages.pop_back();
    }
    while (_writers.size() > static_cast<std::size_t>(std::max(0, _limits.maxWriters)))
    {
        delete _writers.back();
        _writers.pop_back();
    }
    for (std::size_t i = 0; i < _buffers.size(); ++i)
    {
        auto& list = _buffers[i];
        for (auto* b : list)
        {
            delete b;
        }
        list.clear();
    }
}

Message* MessagePools::AcquireMessage()
{
    {
        std::lock_guard guard(_lock);
        if (!_messages.empty())
        {
            Message* m = _messages.back();
            _messages.pop_back();
            return m;
        }
    }
    return new Message();
}

void MessagePools::ReleaseMessage(Message* message)
{
    {
        std::lock_guard guard(_lock);
        if (_messages.size() < static_cast<std::size_t>(std::max(0, _limits.maxMessages)))
        {
            _messages.push_back(message);
            return;
        }
    }
    delete message;
}

MessageWriter* MessagePools::AcquireWriter()
{
    {
        std::lock_guard guard(_lock);
        if (!_writers.empty())
        {
            MessageWriter* w = _writers.back();
            _writers.pop_back();
            return w;
        }
    }
    return new MessageWriter();
}

void MessagePools::ReleaseWriter(MessageWriter* writer)
{
    {
        std::lock_guard guard(_lock);
        if (_writers.size() < static_cast<std::size_t>(std::max(0, _limits.maxWriters)))
        {
            _writers.push_back(writer);
            return;
        }
    }
    delete writer;
}

MessageBuffer* MessagePools::AcquireBuffer(std::size_t minCapacity)
{
    int blockClass = -1;
    std::size_t size = minCapacity;
    {
        std::lock_guard guard(_lock);
        for (std::size_t i = 0; i < _limits.memoryBlockSizes.size(); ++i)
        {
            if (_limits.memoryBlockSizes[i] > 0 &&
                minCapacity <= static_cast<std::size_t>(_limits.memoryBlockSizes[i]))
            {
                blockClass = static_cast<int>(i);
                size = static_cast<std::size_t>(_limits.memoryBlockSizes[i]);
                break;
            }
        }
        if (blockClass >= 0 && !_buffers[blockClass].empty())
        {
            MessageBuffer* b = _buffers[blockClass].back();
            _buffers[blockClass].pop_back();
            if (b->_bytes.size() >= minCapacity)
            {
                return b;
            }
            delete b;
        }
    }
    auto* b = new MessageBuffer();
    b->_bytes.resize(size);
    b->_blockClass = blockClass;
    return b;
}

void MessagePools::ReleaseBuffer(MessageBuffer* buffer)
{
    {
        std::lock_guard guard(_lock);
        const int c = buffer->_blockClass;
        if (c >= 0 && static_cast<std::size_t>(_limits.memoryBlockSizes[c]) == buffer->_bytes.size() &&
            _buffers[c].size() < static_cast<std::size_t>(std::max(0, _limits.maxMemoryBlocks[c])))
        {
            _buffers[c].push_back(buffer);
            return;
        }
    }
    delete buffer;
}

std::size_t MessagePools::FreeMessages() const
{
    std::lock_guard guard(_lock);
    return _messages.size();
}

std::size_t MessagePools::FreeWriters() const
{
    std::lock_guard guard(_lock);
    return _writers.size();
}

std::size_t MessagePools::FreeBuffers(int blockClass) const
{
    std::lock_guard guard(_lock);
    return _buffers.at(static_cast<std::size_t>(blockClass)).size();
}

} // namespace Corvid::Network
