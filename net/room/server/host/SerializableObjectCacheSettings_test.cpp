#include "net/room/server/host/SerializableObjectCacheSettings.h"

#include <gtest/gtest.h>

#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Server
{
namespace
{

using Args = std::vector<std::string>;

TEST(SerializableObjectCacheSettingsTest, CacheSizeSetsEveryMaximumAndKeepsTheBlockSizes)
{
    const Args args{"battle", "-CNCacheSize", "500"};
    const ObjectCacheSettings settings = SerializableObjectCacheSettings(args).ToServerObjectCacheSettings();
    EXPECT_EQ(settings.limits.maxWriters, 500);
    EXPECT_EQ(settings.limits.maxMessages, 500);
    EXPECT_EQ(settings.limits.maxMessageBuffers, 500);
    EXPECT_EQ(settings.limits.maxMemoryBlocks, (std::array<int, 5>{500, 500, 500, 500, 500}));
    EXPECT_EQ(settings.limits.memoryBlockSizes, (std::array<int, 5>{16, 64, 256, 1024, 4096}));
    for (int value : {settings.maxReaders, settings.maxSocketAsyncEventArgs,
                      settings.maxActionDispatcherTasks, settings.maxAutoRecyclingArrays,
                      settings.maxMessageReceivedEventArgs, settings.maxServerMessageReceivedEventArgs})
    {
        EXPECT_EQ(value, 500);
    }
}

TEST(SerializableObjectCacheSettingsTest, CacheTypeSelectsThePoolByShortName)
{
    const struct
    {
        const char* name;
        ObjectPoolKind kind;
    } cases[] = {{".ConcurrentQueueObjectPool", ObjectPoolKind::ConcurrentQueue},
                 {".MutexObjectPool", ObjectPoolKind::Mutex},
                 {".ObjectPool", ObjectPoolKind::Unsynchronised},
                 {".NonObjectPool", ObjectPoolKind::None}};
    for (const auto& c : cases)
    {
        const Args args{"-CNCacheType", c.name};
        EXPECT_EQ(SerializableObjectCacheSettings(args).ToClientObjectCacheSettings().poolKind, c.kind)
            << c.name;
    }
    const Args none{"-CNCacheType", ".NonObjectPool"};
    EXPECT_EQ(SerializableObjectCacheSettings(none).ToObjectCacheSettings().limits.maxMessages, 0);

    const Args unknown{"-CNCacheType", ".Pool"};
    EXPECT_THROW(SerializableObjectCacheSettings(unknown).ToServerObjectCacheSettings(),
                 std::invalid_argument);
}

TEST(SerializableObjectCacheSettingsTest, MissingOrUnusableValuesAreLoggedAndIgnored)
{
    const Args cases[] = {{"-CNCacheSize"},          {"-CNCacheSize", "lots"},        {"-CNCacheSize", "-5"},
                          {"-CNCacheSize", "12abc"}, {"-CNCacheSize", "99999999999"}, {"-CNCacheType"}};
    for (const Args& args : cases)
    {
        Testing::LogCapture log;
        const SerializableObjectCacheSettings settings(args);
        EXPECT_EQ(settings.maxMessages, 2048) << args.back();
        EXPECT_EQ(settings.objectPoolTypeDefinition, ".ConcurrentQueueObjectPool");
        EXPECT_TRUE(log.Contains("ignored")) << args.back();
    }
}

} // namespace
} // namespace Corvid::Network::Server
