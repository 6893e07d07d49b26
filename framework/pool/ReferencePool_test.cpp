#include "framework/pool/GenericPool.h"
#include "framework/pool/ReferencePool.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using Framework::IReference;
using Framework::ReferencePool;
using Framework::ReferencePoolInfo;

namespace
{

struct Item : IReference
{
    int value = 0;
    void Clear() override { value = 0; }
};

struct Other : IReference
{
    void Clear() override {}
};

class ReferencePoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetEchoToStderr(false);
        ReferencePool::ClearAll();
        ReferencePool::SetEnableStrictCheck(false);
    }
    void TearDown() override
    {
        ReferencePool::ClearAll();
        ReferencePool::SetEnableStrictCheck(false);
        Engine::Log::SetEchoToStderr(true);
    }

    static ReferencePoolInfo InfoOf(std::type_index type)
    {
        for (const auto& info : ReferencePool::GetAllReferencePoolInfos())
        {
            if (info.Type == type)
                return info;
        }
        return {};
    }
};

TEST_F(ReferencePoolTest, AcquireCreatesWhenEmptyAndReusesTheClearedObject)
{
    Item* first = ReferencePool::Acquire<Item>();
    first->value = 7;
    ReferencePoolInfo info = InfoOf(typeid(Item));
    EXPECT_EQ(info.AddReferenceCount, 1);
    EXPECT_EQ(info.UsingReferenceCount, 1);

    ReferencePool::Release(first);
    Item* again = ReferencePool::Acquire<Item>();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->value, 0);
    info = InfoOf(typeid(Item));
    EXPECT_EQ(info.AddReferenceCount, 1);
    EXPECT_EQ(info.AcquireReferenceCount, 2);
    EXPECT_EQ(info.ReleaseReferenceCount, 1);
    EXPECT_EQ(info.UsingReferenceCount, 1);
    EXPECT_EQ(info.UnusedReferenceCount, 0);
    ReferencePool::Release(again);
}

TEST_F(ReferencePoolTest, QueueIsFirstInFirstOutAndTypesAreKeptApart)
{
    Item* a = ReferencePool::Acquire<Item>();
    Item* b = ReferencePool::Acquire<Item>();
    Other* o = ReferencePool::Acquire<Other>();
    ReferencePool::Release(a);
    ReferencePool::Release(b);
    ReferencePool::Release(o);
    EXPECT_EQ(ReferencePool::Count(), 2);
    EXPECT_EQ(ReferencePool::Acquire<Item>(), a);
    EXPECT_EQ(ReferencePool::Acquire<Item>(), b);
    ReferencePool::Release(a);
    ReferencePool::Release(b);
}

TEST_F(ReferencePoolTest, StrictDoubleReleaseFailsWithoutChangingCounters)
{
    ReferencePool::SetEnableStrictCheck(true);
    Item* item = ReferencePool::Acquire<Item>();
    ReferencePool::Release(item);
    const ReferencePoolInfo before = InfoOf(typeid(Item));
    try
    {
        ReferencePool::Release(item);
        FAIL() << "second release accepted";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "The reference has been released.");
    }
    const ReferencePoolInfo after = InfoOf(typeid(Item));
    EXPECT_EQ(after.ReleaseReferenceCount, before.ReleaseReferenceCount);
    EXPECT_EQ(after.UsingReferenceCount, before.UsingReferenceCount);
    EXPECT_EQ(after.UnusedReferenceCount, 1);
    EXPECT_THROW(ReferencePool::Release(nullptr), std::invalid_argument);
}

TEST_F(ReferencePoolTest, LaxDoubleReleaseIsLoggedAndStillRefused)
{
    std::vector<std::string> errors;
    const int handle = Engine::Log::AddMainThreadListener(
        [&](std::string_view message, std::string_view, Engine::LogKind kind)
        {
            if (kind == Engine::LogKind::Error)
                errors.emplace_back(message);
        });
    Item* item = ReferencePool::Acquire<Item>();
    ReferencePool::Release(item);
    ReferencePool::Release(item);
    Engine::Log::RemoveListener(handle);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The reference has been released.");
    // Queued once: the next two acquisitions are two different objects.
    Item* x = ReferencePool::Acquire<Item>();
    Item* y = ReferencePool::Acquire<Item>();
    EXPECT_NE(x, y);
    ReferencePool::Release(x);
    ReferencePool::Release(y);
}

TEST_F(ReferencePoolTest, AddRemoveAndRemoveAllCountWhatTheyTouch)
{
    ReferencePool::Add<Item>(3);
    ReferencePool::Remove<Item>(10);
    ReferencePoolInfo info = InfoOf(typeid(Item));
    EXPECT_EQ(info.AddReferenceCount, 3);
    EXPECT_EQ(info.RemoveReferenceCount, 3);
    EXPECT_EQ(info.UnusedReferenceCount, 0);

    ReferencePool::Add<Item>(4);
    ReferencePool::RemoveAll<Item>();
    info = InfoOf(typeid(Item));
    EXPECT_EQ(info.RemoveReferenceCount, 7);
    EXPECT_EQ(info.UnusedReferenceCount, 0);

    ReferencePool::ClearAll();
    EXPECT_EQ(ReferencePool::Count(), 0);
}

TEST_F(ReferencePoolTest, ThreadsShareOnePoolSafely)
{
    ReferencePool::Add<Item>(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 2000; ++i)
                {
                    Item* item = ReferencePool::Acquire<Item>();
                    item->value = i;
                    ReferencePool::Release(item);
                }
            });
    }
    for (auto& t : threads)
        t.join();
    const ReferencePoolInfo info = InfoOf(typeid(Item));
    EXPECT_EQ(info.UsingReferenceCount, 0);
    EXPECT_EQ(info.AcquireReferenceCount, 8000);
    EXPECT_EQ(info.ReleaseReferenceCount, 8000);
    EXPECT_EQ(info.UnusedReferenceCount, info.AddReferenceCount);
}

struct Disposable
{
    static inline int disposed = 0;
    void Dispose() { ++disposed; }
};

TEST(GenericPoolTest, ReusesRecycledItemsAndDisposesAllQueued)
{
    Disposable::disposed = 0;
    FrameWork::Generic::Pool<Disposable> pool(3);
    auto item = pool.GetItem();
    Disposable* raw = item.get();
    pool.Recycle(std::move(item));
    EXPECT_EQ(pool.Count(), 3u);
    auto a = pool.GetItem();
    auto b = pool.GetItem();
    auto c = pool.GetItem();
    EXPECT_EQ(c.get(), raw);
    pool.Recycle(std::move(a));
    pool.Recycle(std::move(b));
    pool.Recycle(std::move(c));
    pool.Dispose();
    EXPECT_EQ(Disposable::disposed, 3);
    EXPECT_EQ(pool.Count(), 0u);
}

} // namespace
