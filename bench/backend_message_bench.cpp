// Decoding a battle-init reply of 60 user records (profile, status, device, three roles with their
// appearance, the elimination rank) from warm pools, and encoding it, with allocations counted per
// message.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/battle.msg.h"
#include "protocol/proto/user.msg.h"

#include <string>
#include <vector>

using namespace Halberd;
using FrameworkHotfix::MsgHelper;

namespace
{
// Fills one reply from pooled messages and returns its encoded bytes, the shared input of the
// three benchmarks. The contents are fixed, so each benchmark works on the same message.
std::vector<uint8_t> InitReplyOf60()
{
    auto reply = MsgHelper::Acquire<Battle::BattleInitRsp>();
    reply->SetErrMsg("success");
    reply->SetConferenceId(900001);
    for (uint64_t place = 0; place < 60; ++place)
    {
        // The reference points into the reply's own list and could dangle once the next record is
        // appended, so it is used only within this pass.
        auto& user = reply->UserInfo().emplace_back(MsgHelper::Acquire<User::UserInfo>());
        user->SetUid(1000000 + place);
        user->SetBasicUserInfo(MsgHelper::Acquire<User::BasicUserInfo>());
        User::BasicUserInfo& basic = *user->BasicUserInfo();
        basic.SetNickname("Player name " + std::to_string(place));
        basic.SetHeadImageUrl("https://cdn.example/head/" + std::to_string(place) + ".png");
        basic.SetCurrentRoleId(2);
        basic.SetLevel(12);
        basic.SetLocation("Somewhere far away");
        user->SetPlayerStatus(MsgHelper::Acquire<User::PlayerStatus>());
        // Integer division makes teams of three: places 0 to 2 are team 0, place 59 is team 19.
        user->PlayerStatus()->SetTeamId(place / 3);
        user->SetAccountMobile(MsgHelper::Acquire<User::AccountMobile>());
        user->AccountMobile()->SetUdid("0123456789abcdef0123456789abcdef");
        user->AccountMobile()->SetModel("phone model x");
        for (uint32_t roleId = 1; roleId <= 3; ++roleId)
        {
            auto& role = user->RoleInfos().emplace_back(MsgHelper::Acquire<User::RoleInfo>());
            role->SetRoleId(roleId);
            role->SetApperenceInfo(MsgHelper::Acquire<User::ApperenceInfo>());
            // Six clothes per role over three roles and 60 users make 1080 items, and the behavior
            // entries add another 180, so small nested messages dominate the reply.
            for (uint32_t item = 0; item < 6; ++item)
            {
                auto& cloth =
                    role->ApperenceInfo()->Clothes().emplace_back(MsgHelper::Acquire<User::ApperenceItem>());
                cloth->SetId(50000 + item);
                cloth->SetTypeId(300 + item);
            }
            role->ApperenceInfo()
                ->Behaviors()
                .emplace_back(MsgHelper::Acquire<User::ApperenceItem>())
                ->SetTypeId(7);
        }
        user->SetUserDanInfoKnockout(MsgHelper::Acquire<Dan::UserDanInfo>());
        user->UserDanInfoKnockout()->SetDanInfo(MsgHelper::Acquire<Dan::DanInfo>());
        user->UserDanInfoKnockout()->DanInfo()->SetDanScore(1500);
    }
    // Encode before releasing: after the move the tree belongs to the pools and must not be read.
    const auto bytes = reply->ToByteArray();
    MsgHelper::Release(std::move(reply));
    return bytes;
}

// Call it after the loop, with a count taken just before it. kAvgIterations divides the difference
// by the iterations, so 500 allocations over 1000 iterations show as 0.5.
void CountAllocations(benchmark::State& state, std::size_t before, size_t bytes)
{
    state.counters["allocs_per_msg"] = benchmark::Counter(static_cast<double>(Bench::Allocations() - before),
                                                          benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Merges into one reply that is kept throughout, unlike the parse benchmark, which takes and gives
// back a whole message each time.
void InitReplyDecodeWarm(benchmark::State& state)
{
    const auto bytes = InitReplyOf60();
    auto reply = MsgHelper::Acquire<Battle::BattleInitRsp>();
    // The first merge fills an empty reply; the second already replaces a full tree, as the
    // measured ones do, so pool growth from both cases is over before counting.
    for (int warm = 0; warm < 2; ++warm)
        reply->MergeFrom(bytes);
    const std::size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        // Each decode hands the previous tree back to the pools and takes it out again.
        benchmark::DoNotOptimize(reply->MergeFrom(bytes));
    }
    CountAllocations(state, before, bytes.size());
}
BENCHMARK(InitReplyDecodeWarm);

void InitReplyParseAndRelease(benchmark::State& state)
{
    const auto bytes = InitReplyOf60();
    // One uncounted round trip stocks the pools, so the loop starts with messages to reuse.
    MsgHelper::Release(Battle::BattleInitRsp::Parser.ParseFrom(bytes).message);
    const std::size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        auto result = Battle::BattleInitRsp::Parser.ParseFrom(bytes);
        benchmark::DoNotOptimize(result.error);
        // Giving the message back in each iteration is what lets the next parse reuse it; the
        // release is therefore part of the measured time.
        MsgHelper::Release(std::move(result.message));
    }
    CountAllocations(state, before, bytes.size());
}
BENCHMARK(InitReplyParseAndRelease);

void InitReplySerialize(benchmark::State& state)
{
    const auto bytes = InitReplyOf60();
    auto reply = MsgHelper::Acquire<Battle::BattleInitRsp>();
    reply->MergeFrom(bytes);
    // An uncounted first call keeps any one-time cost of encoding this message out of the figure.
    MsgHelper::Serialize(*reply);
    const std::size_t before = Bench::Allocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(MsgHelper::Serialize(*reply));
    CountAllocations(state, before, bytes.size());
}
BENCHMARK(InitReplySerialize);
} // namespace

BENCHMARK_MAIN();
