#include "net/room/server/host/SerializableObjectCacheSettings.h"

#include <charconv>
#include <stdexcept>

#include "engine/services/Application.h"
#include "framework/log/LogUtils.h"

namespace Corvid::Network::Server
{

namespace
{

// A count no pool needs more than; larger values are typing errors, not settings.
constexpr int MaximumCount = 1 << 24;

bool ParseCount(const std::string& text, int& out)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty() || value < 0 || value > MaximumCount)
    {
        return false;
    }
    out = value;
    return true;
}

} // namespace

SerializableObjectCacheSettings::SerializableObjectCacheSettings()
{
    ApplyArguments(Engine::Application::CommandLineArgs());
}

SerializableObjectCacheSettings::SerializableObjectCacheSettings(std::span<const std::string> arguments)
{
    ApplyArguments(arguments);
}

void SerializableObjectCacheSettings::ApplyArguments(std::span<const std::string> arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& option = arguments[i];
        if (option != CacheTypeOption && option != CacheSizeOption)
        {
            continue;
        }
        if (i + 1 >= arguments.size())
        {
            FrameWork::LogUtils::Error("The option {0} has no value; it is ignored.", option);
            continue;
        }
        const std::string& value = arguments[i + 1];
        if (option == CacheTypeOption)
        {
            objectPoolTypeDefinition = value;
        }
        else
        {
            int count = 0;
            if (ParseCount(value, count))
            {
                SetEveryMaximum(count);
            }
            else
            {
                FrameWork::LogUtils::Error("The option {0} needs a count from 0 to {1}; \"{2}\" is ignored.",
                                           option, MaximumCount, value);
            }
        }
        ++i;
    }
}

void SerializableObjectCacheSettings::SetEveryMaximum(int count)
{
    maxWriters = maxReaders = maxMessages = maxMessageBuffers = count;
    maxSocketAsyncEventArgs = maxActionDispatcherTasks = maxAutoRecyclingArrays = count;
    maxMessageReceivedEventArgs = maxServerMessageReceivedEventArgs = count;
    maxExtraSmallMemoryBlocks = maxSmallMemoryBlocks = maxMediumMemoryBlocks = count;
    maxLargeMemoryBlocks = maxExtraLargeMemoryBlocks = count;
}

ObjectPoolKind SerializableObjectCacheSettings::PoolKindOf(std::string_view shortName)
{
    if (shortName == ".ConcurrentQueueObjectPool")
        return ObjectPoolKind::ConcurrentQueue;
    if (shortName == ".MutexObjectPool")
        return ObjectPoolKind::Mutex;
    if (shortName == ".ObjectPool")
        return ObjectPoolKind::Unsynchronised;
    if (shortName == ".NonObjectPool")
        return ObjectPoolKind::None;
    throw std::invalid_argument("Could not find type from short hand name " + std::string(shortName));
}

ObjectCacheSettings SerializableObjectCacheSettings::Convert() const
{
    ObjectCacheSettings settings;
    settings.poolKind = PoolKindOf(objectPoolTypeDefinition);
    settings.limits.maxWriters = maxWriters;
    settings.limits.maxMessages = maxMessages;
    settings.limits.maxMessageBuffers = maxMessageBuffers;
    settings.limits.memoryBlockSizes = {extraSmallMemoryBlockSize, smallMemoryBlockSize,
                                        mediumMemoryBlockSize, largeMemoryBlockSize,
                                        extraLargeMemoryBlockSize};
    settings.limits.maxMemoryBlocks = {maxExtraSmallMemoryBlocks, maxSmallMemoryBlocks, maxMediumMemoryBlocks,
                                       maxLargeMemoryBlocks, maxExtraLargeMemoryBlocks};
    settings.maxReaders = maxReaders;
    settings.maxSocketAsyncEventArgs = maxSocketAsyncEventArgs;
    settings.maxActionDispatcherTasks = maxActionDispatcherTasks;
    settings.maxAutoRecyclingArrays = maxAutoRecyclingArrays;
    settings.maxMessageReceivedEventArgs = maxMessageReceivedEventArgs;
    settings.maxServerMessageReceivedEventArgs = maxServerMessageReceivedEventArgs;
    if (settings.poolKind == ObjectPoolKind::None)
    {
        settings.limits.maxWriters = settings.limits.maxMessages = settings.limits.maxMessageBuffers = 0;
        settings.limits.maxMemoryBlocks = {0, 0, 0, 0, 0};
    }
    return settings;
}

ObjectCacheSettings SerializableObjectCacheSettings::ToServerObjectCacheSettings() const
{
    return Convert();
}

ObjectCacheSettings SerializableObjectCacheSettings::ToClientObjectCacheSettings() const
{
    return Convert();
}

void ApplyObjectCacheSettings(const ObjectCacheSettings& settings)
{
    // The message pools always lock, so every pool kind is safe across the network threads; the
    // kind only decides whether objects are kept at all.
    MessagePools::Instance().Configure(settings.limits);
}

} // namespace Corvid::Network::Server
