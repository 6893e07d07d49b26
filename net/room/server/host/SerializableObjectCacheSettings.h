#pragma once

#include <span>
#include <string>
#include <string_view>

#include "net/room/wire/MessagePools.h"

namespace Corvid::Network::Server
{

// Pool implementations known by short name.
enum class ObjectPoolKind
{
    ConcurrentQueue, // ".ConcurrentQueueObjectPool"
    Mutex,           // ".MutexObjectPool"
    Unsynchronised,  // ".ObjectPool"
    None,            // ".NonObjectPool": nothing is kept, every request allocates
};

// The converted settings that the message pools take.
struct ObjectCacheSettings
{
    ObjectPoolKind poolKind = ObjectPoolKind::ConcurrentQueue;
    MessagePoolLimits limits;
    int maxReaders = 2048;
    int maxSocketAsyncEventArgs = 2048;
    int maxActionDispatcherTasks = 2048;
    int maxAutoRecyclingArrays = 2048;
    int maxMessageReceivedEventArgs = 2048;
    int maxServerMessageReceivedEventArgs = 2048;
};

// Object-pool limits of the message library, for the embedded server and the room client alike.
// The process options "-CNCacheType <short name>" and "-CNCacheSize <count>" override them; a
// missing or unusable value is logged as an error and ignored.
class SerializableObjectCacheSettings
{
public:
    static constexpr const char* CacheTypeOption = "-CNCacheType";
    static constexpr const char* CacheSizeOption = "-CNCacheSize";

    // Reads the process's own arguments.
    SerializableObjectCacheSettings();
    explicit SerializableObjectCacheSettings(std::span<const std::string> arguments);

    // Both fail with std::invalid_argument "Could not find type from short hand name <name>" for
    // an unknown pool implementation.
    ObjectCacheSettings ToServerObjectCacheSettings() const;
    ObjectCacheSettings ToClientObjectCacheSettings() const;
    ObjectCacheSettings ToObjectCacheSettings() const { return ToClientObjectCacheSettings(); }

    static ObjectPoolKind PoolKindOf(std::string_view shortName);

    int maxWriters = 2048;
    int maxReaders = 2048;
    int maxMessages = 2048;
    int maxMessageBuffers = 2048;
    int maxSocketAsyncEventArgs = 2048;
    int maxActionDispatcherTasks = 2048;
    int maxAutoRecyclingArrays = 2048;
    int extraSmallMemoryBlockSize = 16;
    int maxExtraSmallMemoryBlocks = 2048;
    int smallMemoryBlockSize = 64;
    int maxSmallMemoryBlocks = 2048;
    int mediumMemoryBlockSize = 256;
    int maxMediumMemoryBlocks = 2048;
    int largeMemoryBlockSize = 1024;
    int maxLargeMemoryBlocks = 2048;
    int extraLargeMemoryBlockSize = 4096;
    int maxExtraLargeMemoryBlocks = 2048;
    int maxMessageReceivedEventArgs = 2048;
    int maxServerMessageReceivedEventArgs = 2048;
    std::string objectPoolTypeDefinition = ".ConcurrentQueueObjectPool";

private:
    void ApplyArguments(std::span<const std::string> arguments);
    void SetEveryMaximum(int count);
    ObjectCacheSettings Convert() const;
};

// Applies converted settings to the process-wide message pools.
void ApplyObjectCacheSettings(const ObjectCacheSettings& settings);

} // namespace Corvid::Network::Server
