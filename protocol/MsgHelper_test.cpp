// The per-type message pools and the reused serialiser.
#include "protocol/MsgHelper.h"
#include "protocol/proto/bag.msg.h"
#include "protocol/proto/battle.msg.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace
{

using namespace Halberd;
using FrameworkHotfix::MsgHelper;
using FrameworkHotfix::MsgParser;
using FrameworkHotfix::MsgPool;

// Pools live for the process; start each case from an empty queue of its type.
template <typename T> void Drain()
{
    // Each acquired handle is dropped at once, which frees its message instead of queueing it
    // again, so the count falls by one per pass. Acquire makes no new message here because the
    // loop stops at zero.
    while (MsgPool::FreeCount<T>() > 0)
        MsgHelper::Acquire<T>();
}

TEST(MsgHelper, AcquireTakesTheOldestReleasedThenMakesNewOnes)
{
    Drain<Bag::Behavior>();
    auto a = MsgHelper::Acquire<Bag::Behavior>();
    auto b = MsgHelper::Acquire<Bag::Behavior>();
    EXPECT_NE(a.get(), b.get());
    // The addresses are kept because the handles are emptied by the releases below, and only the
    // address can show that the same object comes back.
    const Bag::Behavior* first = a.get();
    const Bag::Behavior* second = b.get();
    MsgHelper::Release(std::move(a));
    MsgHelper::Release(std::move(b));
    EXPECT_EQ(a, nullptr);            // the handle was consumed
    MsgHelper::Release(std::move(a)); // so a second release of it does nothing
    EXPECT_EQ(MsgPool::FreeCount<Bag::Behavior>(), 2u);

    auto one = MsgHelper::Acquire<Bag::Behavior>();
    auto two = MsgHelper::Acquire<Bag::Behavior>();
    // The queue held two messages, so this third call finds it empty and allocates. The first two
    // are still alive, so the new address must differ from theirs.
    auto three = MsgHelper::Acquire<Bag::Behavior>();
    EXPECT_EQ(one.get(), first);
    EXPECT_EQ(two.get(), second);
    EXPECT_NE(three.get(), first);
    EXPECT_NE(three.get(), second);
}

TEST(MsgHelper, AReleasedMessageComesBackAtItsDefaults)
{
    Drain<Bag::BagInfo>();
    auto bag = MsgHelper::Acquire<Bag::BagInfo>();
    // The text of an untouched message is the baseline, so the test need not know how defaults are
    // printed.
    const std::string fresh = bag->ToString();
    bag->SetUid(4);
    bag->Clothes().push_back(MsgHelper::Acquire<Bag::Clothes>());
    bag->Clothes()[0]->SetRead(true);
    MsgHelper::Release(std::move(bag));
    const auto again = MsgHelper::Acquire<Bag::BagInfo>();
    EXPECT_EQ(again->ToString(), fresh);
    EXPECT_TRUE(again->ToByteArray().empty());
}

TEST(MsgHelper, ReleasingPoolsTheWholeTreeByType)
{
    Drain<Battle::G2LUserLeaveGameReq>();
    Drain<Battle::BattleUserInfo>();
    Drain<Battle::BattleCampInfo>();
    Drain<Battle::BattleCamp>();
    auto request = MsgHelper::Acquire<Battle::G2LUserLeaveGameReq>();
    // Addresses in list order, to be matched against the order in which the queue gives the users
    // back.
    std::vector<const Battle::BattleUserInfo*> users;
    for (uint64_t uid = 1; uid <= 3; ++uid)
    {
        auto& user = request->Users().emplace_back(MsgHelper::Acquire<Battle::BattleUserInfo>());
        user->SetUid(uid);
        users.push_back(user.get());
    }
    // Only the second user gets a camp record, so exactly one must reach that type's queue when
    // the request is released.
    request->Users()[1]->SetCampInfos(MsgHelper::Acquire<Battle::BattleCampInfo>());
    MsgHelper::Release(std::move(request));

    EXPECT_EQ(MsgPool::FreeCount<Battle::G2LUserLeaveGameReq>(), 1u);
    EXPECT_EQ(MsgPool::FreeCount<Battle::BattleUserInfo>(), 3u);
    EXPECT_EQ(MsgPool::FreeCount<Battle::BattleCampInfo>(), 1u);
    // Each handle ends with its pass and frees its user, so the next Acquire takes the next one in
    // the queue. The addresses are only compared, never followed.
    for (const Battle::BattleUserInfo* expected : users)
    {
        const auto user = MsgHelper::Acquire<Battle::BattleUserInfo>();
        EXPECT_EQ(user.get(), expected);
        EXPECT_EQ(user->Uid(), 0u);
        EXPECT_EQ(user->CampInfos(), nullptr);
    }
    // A camp record never satisfies a camp: each type has its own queue.
    const auto camp = MsgHelper::Acquire<Battle::BattleCamp>();
    EXPECT_NE(static_cast<const void*>(camp.get()), static_cast<const void*>(users[1]));
    EXPECT_EQ(MsgPool::FreeCount<Battle::BattleCampInfo>(), 1u);
}

TEST(MsgHelper, EachTypeKeepsABoundedNumberOfFreeMessages)
{
    Drain<Bag::AddClothesRsp>();
    // The ring doubles from 16 up to 4096. The last ten releases then find it full and their
    // handles free the messages, so the count stays at 4096.
    for (size_t i = 0; i < MsgPool::kMaxFreePerType + 10; ++i)
        MsgHelper::Release(std::make_unique<Bag::AddClothesRsp>());
    EXPECT_EQ(MsgPool::FreeCount<Bag::AddClothesRsp>(), MsgPool::kMaxFreePerType);
    Drain<Bag::AddClothesRsp>();
}

TEST(MsgHelper, APooledMessageLetsTheMemoryOfLongStringsAndListsGo)
{
    Drain<Battle::BattleCamp>();
    Drain<Bag::GetBagInfoRsp>();
    auto camp = MsgHelper::Acquire<Battle::BattleCamp>();
    camp->Uids().assign(10000, 7);
    MsgHelper::Release(std::move(camp));
    auto reply = MsgHelper::Acquire<Bag::GetBagInfoRsp>();
    reply->SetErrMsg(std::string(100000, 'x'));
    MsgHelper::Release(std::move(reply));
    // Clearing a vector or string normally keeps its capacity, so a pooled message could hold on
    // to its largest content for good. The bounds show that the big buffers were given up: 64
    // elements against 10000, and 256 characters against 100000.
    EXPECT_LE(MsgHelper::Acquire<Battle::BattleCamp>()->Uids().capacity(), 64u);
    EXPECT_LE(MsgHelper::Acquire<Bag::GetBagInfoRsp>()->ErrMsg().capacity(), 256u);
}

// Builds a reply whose encoding is exactly the given number of bytes, using one string field with
// a one-byte tag. For 100 the header is 2 and the text 98; for 70536 the header is 4 and the text
// 70532. Sizes below 2 would wrap the subtraction. Totals of 130 and 16387 cannot be reached,
// because the length varint grows by a byte right there.
std::unique_ptr<Battle::BattleInitRsp> ReplyOfSize(size_t bytes)
{
    auto reply = std::make_unique<Battle::BattleInitRsp>();
    const size_t header = bytes > 129 ? (bytes > 16386 ? 4 : 3) : 2; // tag and the length's varint
    reply->SetErrMsg(std::string(bytes - header, 'e'));
    EXPECT_EQ(static_cast<size_t>(reply->CalculateSize()), bytes);
    return reply;
}

TEST(MsgHelper, SerializeReturnsExactlyEachMessagesBytes)
{
    // The longer message goes first, so its bytes are still in the shared stream when the ten-byte
    // one is encoded. A result cut to the wrong size would show them.
    const auto hundred = ReplyOfSize(100);
    const auto ten = ReplyOfSize(10);
    EXPECT_EQ(MsgHelper::Serialize(*hundred).size(), 100u);
    const auto bytes = MsgHelper::Serialize(*ten);
    EXPECT_EQ(bytes, ten->ToByteArray());
    EXPECT_TRUE(MsgHelper::Serialize(Battle::BattleInitRsp()).empty());
}

TEST(MsgHelper, SerializeGrowsItsStreamForLongMessagesAndKeepsIt)
{
    MsgParser parser;
    EXPECT_EQ(parser.StreamCapacity(), static_cast<size_t>(MsgParser::STREAM_SIZE));
    // 65536 + 5000 = 70536 bytes, more than the starting stream. The stream is resized to exactly
    // that size, which is why its capacity can be compared with the result's size.
    const auto big = ReplyOfSize(MsgParser::STREAM_SIZE + 5000);
    const auto bytes = parser.Serialize(*big);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(MsgParser::STREAM_SIZE + 5000));
    EXPECT_EQ(bytes, big->ToByteArray());
    EXPECT_EQ(parser.StreamCapacity(), bytes.size());
    // A short message after the long one must leave the stream at 70536 bytes and still return
    // only its own ten.
    const auto small = ReplyOfSize(10);
    EXPECT_EQ(parser.Serialize(*small), small->ToByteArray());
    EXPECT_EQ(parser.StreamCapacity(), bytes.size());
}

} // namespace
