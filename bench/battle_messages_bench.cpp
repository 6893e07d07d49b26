// The battle messages of 60 players in one frame: each raised on the event hub, taken by the phone's
// message model (reordered, stamped, kept) and shown by the feed (team test, merge walk, a recycled
// cell filled with names and icons from the icon cache), with the content's message table.
#include "AllocationCounter.h"

#include "engine/assets/AssetStore.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITesting.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "match/common/GameEventAdapter.h"
#include "ui/hud/GameMessageManager.h"
#include "ui/hud/GameUIBattleMessage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using namespace Engine;
using namespace Engine::UITesting;
using namespace Wobbly;

// Sets up everything before the timed loop: globals reset, a feed with four cells built by hand,
// and a fixed list of 60 messages. Each iteration raises the whole list through
// GameEventAdapter::GameMessage and then runs one engine frame, so the measured time covers both
// the raising and the frame. Allocations are counted as a difference across the loop. Global state
// is reset on entry and again at the end, because the benchmark library may call the function
// several times with growing iteration counts.
std::string ContentRoot()
{
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/content";
}

// Derives the fields from uid, so runs are repeatable and players with and without a lobby team
// are mixed. For uid 6, RoleId is 10 + 10 * 2 = 30, LobbyTeamId is 106 and GroupColor is 2 + 1 =
// 3; uid 7 gets LobbyTeamId 0.
GamePlayerInfoStruct Player(uint64_t uid)
{
    GamePlayerInfoStruct p;
    p.UID = uid;
    p.RoleId = 10 + 10 * static_cast<uint32_t>(uid % 4);
    p.LobbyTeamId = uid % 3 == 0 ? 100 + uid : 0;
    p.BattleTeamId = -1;
    p.GroupColor = 2 + static_cast<int32_t>(uid % 5);
    p.NickName = "Player" + std::to_string(uid);
    return p;
}

void BM_SixtyPlayersMessagesInOneFrame(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    Runtime::Reset();
    auto store = std::make_unique<AssetStore>(ContentRoot());
    FrameWork::ResourceLoader::SetAssetStore(store.get());
    ConfigManager::Reset();
    GameMessageManager::Reset();
    SceneObject* canvas = MakeCanvas();
    SceneObject* feedObject = MakeRect(canvas, "feed", {0, 1}, {360, -160}, {700, 300});
    // The feed object stays inactive while its cells and component are added, so it is first
    // activated with the whole hierarchy in place.
    feedObject->SetActive(false);
    for (int i = 0; i < 4; ++i)
    {
        SceneObject* cell = MakeRect(feedObject, "cell", {0.5f, 1}, {0, 0}, {680, 64});
        auto* view = cell->AddComponent<GameUIBattleMessageCellView>();
        view->m_BgIcon = cell->AddComponent<Image>();
        view->m_Name1 = MakeWidget<Text>(cell, "n1", {0, 0.5f}, {130, 0}, {220, 56});
        view->m_Name2 = MakeWidget<Text>(cell, "n2", {0, 0.5f}, {480, 0}, {260, 56});
        view->m_ScoreText = MakeWidget<Text>(cell, "s", {0, 0.5f}, {640, 0}, {60, 56});
        view->m_ActionIcon = MakeWidget<Image>(cell, "a", {0, 0.5f}, {270, 0}, {48, 48});
        view->m_ResultIcon = MakeWidget<Image>(cell, "r", {0, 0.5f}, {620, 0}, {48, 48});
        cell->SetActive(false);
    }
    auto* feed = feedObject->AddComponent<GameUIBattleMessage>();
    feedObject->SetActive(true);
    GameMessageManager& model = GameMessageManager::Instance();
    model.AddListener();
    // Replaces the map's whole content; 1003 is also the value that the item-effect messages below
    // carry.
    model.GetBattleMessageMap() = {1, 4, 5, 6, 7, 20, 1003};

    // Hits, falls after them, knock-outs and an item effect on three, as a crowded frame would have.
    std::vector<GameMessageStruct> frame;
    for (uint64_t uid = 1; uid <= 60; ++uid)
    {
        // The modulo closes the ring of targets: player 60 gets 60 % 60 + 1 = 1.
        const GamePlayerInfoStruct self = Player(uid), other = Player(uid % 60 + 1);
        // The four remainders split 60 ids evenly, 15 messages of each kind.
        switch (uid % 4)
        {
        case 0:
            frame.emplace_back(GameMessageType::Attack, self, std::vector<GamePlayerInfoStruct>{other}, -1);
            break;
        case 1:
            // Falls and knock-outs have no acting player, so the affected one travels in the list.
            frame.emplace_back(GameMessageType::PlayerDrop, EmptyPlayerInfo(), std::vector<GamePlayerInfoStruct>{self}, 0);
            break;
        case 2:
            frame.emplace_back(GameMessageType::PlayerDead, EmptyPlayerInfo(), std::vector<GamePlayerInfoStruct>{self}, 0);
            break;
        default:
            frame.emplace_back(GameMessageType::PropEffect, self,
                               std::vector<GamePlayerInfoStruct>{other, Player(uid % 60 + 2), Player(uid % 60 + 3)},
                               1003);
        }
    }
    Runtime::Get().Frame(1.0f / 60.0f);
    std::size_t before = Bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state)
    {
        for (const GameMessageStruct& message : frame)
            GameEventAdapter::GameMessage.Invoke(message);
        Runtime::Get().Frame(1.0f / 60.0f);
        ++frames;
        // The baseline moves past the first frame and the divisor below is frames - 1, so 1001
        // iterations average over 1000 frames. A single iteration reports 0, with the divisor held
        // at 1. The time figure still includes the first frame.
        if (frames == 1)
            before = Bench::Allocations(); // the icon loads of the first frame are not the steady state
    }
    const double steady = static_cast<double>(std::max<int64_t>(frames - 1, 1));
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / steady);
    // Read while the model and feed still exist, ahead of the resets.
    state.counters["kept"] = static_cast<double>(model.GetAllMessage().size());
    state.counters["shown"] = static_cast<double>(feed->AllDataList().size());
    GameMessageManager::Reset();
    // The loader holds a raw pointer to the local store, so it must be cleared before the store is
    // destroyed on return.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
    ConfigManager::Reset();
    Runtime::Reset();
}
BENCHMARK(BM_SixtyPlayersMessagesInOneFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
