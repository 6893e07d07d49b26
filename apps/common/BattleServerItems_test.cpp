// The race items as the dedicated battle server plays them, composed as the battle server composes
// itself: a bot on race level 1 given each item of the race's item manager uses it at once, as a box
// would make it, and the item acts (a buff on the bot, or the world object it throws or places); and a
// whole race over level 2, whose rows of boxes hand the bots many kinds of items, still ends with the
// first arrivals through the goal.
#include "apps/common/BattleComponents.h"
#include "apps/common/BattleObject.h"
#include "apps/common/BattleServices.h"
#include "apps/common/DedicatedServerTestSupport.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Application.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "gear/hazards/ElectricStone.h"
#include "gear/modes/Goal.h"
#include "items/BananaPeel.h"
#include "items/Bomb.h"
#include "items/Boomerang.h"
#include "items/ElectricBall.h"
#include "items/IceItem.h"
#include "items/InkBottle.h"
#include "items/ItemBox.h"
#include "items/ItemManager.h"
#include "items/Magnet.h"
#include "items/SeeThrough.h"
#include "items/Smoke.h"
#include "items/Sticky.h"
#include "items/ThunderCloud.h"
#include "items/Wind.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/MatchTestSupport.h"
#include "match/PlayerInfoGen.h"
#include "match/logs/BattleLogger.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/PlayerBase.h"
#include "player/items/GearItemType.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Wobbly
{
namespace
{

constexpr float kFrame = Testing::DedicatedServerFixture::kFrame;

class BattleServerItems : public Testing::DedicatedServerFixture
{
protected:
    BattleServerItems() : DedicatedServerFixture("battle_server_items") {}

    // The dedicated server on that race level, its places filled by bots, up to the start of play.
    void StartRace(uint16_t sceneId, const std::string& sceneName, uint16_t places, uint16_t winners)
    {
        StartServer(sceneId, sceneName, places, winners, places);
        ASSERT_TRUE(JoinRoom());
        ASSERT_TRUE(
            FramesUntil([] { return Race() != nullptr && Race()->State() == GameState::Gaming; }, 60 * 200));
    }

    template <class F> static bool FramesUntil(F condition, int limit)
    {
        for (int i = 0; i < limit && !condition(); ++i)
        {
            Engine::Runtime::Get().Frame(kFrame);
            std::this_thread::yield();
        }
        return condition();
    }
};

// What one use is judged by: the bot, where it stood when it was given the item.
struct Use
{
    PlayerBase* bot = nullptr;
    AdvancedWalkerController* walker = nullptr;
    Engine::Vector3 from;

    int32_t ViewId() const { return bot->ViewId(); }
    float Z() const { return bot->GetTransform()->Position().z; }
    // A live world object of that class released by the bot, or null.
    template <class T> T* Released() const
    {
        for (T* object : Engine::Object::FindObjectsOfType<T>())
            if (!object->IsDestroyed() && object->OwnerId() == ViewId())
                return object;
        return nullptr;
    }
    // ... whose body has come down or flown ahead of the spot the bot threw it from, along the course.
    template <class T> bool ReleasedAhead(float by) const
    {
        const T* object = Released<T>();
        if (object == nullptr)
            return false;
        const Engine::SceneObject* body = object->PY_root.Get();
        return (body != nullptr ? body : object->GetSceneObject())->GetTransform()->Position().z >
               from.z + by;
    }
    // A live item of that class on the bot.
    template <class T> bool Active() const
    {
        for (T* item : Engine::Object::FindObjectsOfType<T>())
            if (!item->IsDestroyed() && item->OwnerPlayerBase.Get() == bot)
                return true;
        return false;
    }
};

struct ItemCase
{
    GearItemType type;
    // The name the use's log line gives it.
    const char* name;
    // What shows the item at work on the server once the bot has used it.
    bool (*acts)(const Use&);
};

class BattleServerItemUse : public BattleServerItems, public ::testing::WithParamInterface<ItemCase>
{
};

TEST_P(BattleServerItemUse, ABotGivenTheItemUsesItAtOnceAndItActs)
{
    const ItemCase& item = GetParam();
    const int32_t id = ItemIdOf(item.type);
    Engine::Random::SetSeed(20261230);
    Testing::LogRecorder info(Engine::LogKind::Log);
    Testing::LogRecorder errors(Engine::LogKind::Error);
    StartRace(1, "level_1_art", 6, 3);
    ASSERT_NE(ItemManager::instance(), nullptr);
    ASSERT_NE(ItemManager::instance()->GetItem(id), nullptr) << "the race's item manager lists it";
    // Only the item given here: the level's boxes are taken away.
    for (ItemBox* box : Engine::Object::FindObjectsOfType<ItemBox>())
        box->GetSceneObject()->SetActive(false);

    // The last of the field, with every other racer ahead of it, a few steps into the race.
    FramesUntil([] { return false; }, 30);
    std::vector<PlayerBase*> racers = battle.roster->PlayingPlayerList();
    ASSERT_FALSE(racers.empty());
    PlayerBase* bot =
        *std::min_element(racers.begin(), racers.end(),
                          [](PlayerBase* a, PlayerBase* b)
                          { return a->GetTransform()->Position().z < b->GetTransform()->Position().z; });
    auto* slot = bot->GetComponent<PlayerItemBehaviour>();
    ASSERT_NE(slot, nullptr);
    const Use use{bot, bot->GetComponent<AdvancedWalkerController>(), bot->GetTransform()->Position()};
    ASSERT_NE(use.walker, nullptr);
    ASSERT_FALSE(slot->HasItem());

    slot->SetItem(id);
    bool acted = false;
    for (int frame = 0; frame < 4 * 60 && !acted; ++frame)
    {
        Engine::Runtime::Get().Frame(kFrame);
        acted = item.acts(use);
    }
    EXPECT_TRUE(acted);
    EXPECT_FALSE(slot->HasItem()) << "used up";
    const std::string line = "Item: " + bot->PlayerWrap()->NickName() + " used item " + std::to_string(id) +
                             " (" + item.name + ")";
    const std::vector<std::string> lines = info.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
}

// Every kind of the race's item manager. Thrown items fly along the bot's facing, up the course where the
// racers ahead are; placed ones stay where the bot was, behind it as it runs on; buffs act on the bot.
INSTANTIATE_TEST_SUITE_P(
    RaceItems, BattleServerItemUse,
    ::testing::Values(
        ItemCase{GearItemType::Invincible, "Invincible",
                 [](const Use& u) { return u.walker->IsInvincible(); }},
        ItemCase{GearItemType::BananaPeel, "BananaPeel",
                 [](const Use& u)
                 {
                     const BananaPeel* peel = u.Released<BananaPeel>();
                     return peel != nullptr && peel->GetTransform()->Position().z < u.Z() - 2.0f;
                 }},
        ItemCase{GearItemType::Bomb, "Bomb", [](const Use& u) { return u.ReleasedAhead<BoomArea>(1.0f); }},
        ItemCase{GearItemType::Boomerang, "Boomerang",
                 [](const Use& u) { return u.ReleasedAhead<Boomerang>(3.0f); }},
        ItemCase{GearItemType::Wind, "Wind", [](const Use& u) { return u.Released<Wind>() != nullptr; }},
        ItemCase{GearItemType::AcceleratedShoe, "AcceleratedShoe",
                 [](const Use& u) { return u.walker->speedUpScale > 1.0f; }},
        ItemCase{GearItemType::HeliCap, "HeliCap",
                 [](const Use& u) { return u.bot->GetTransform()->Position().y > u.from.y + 3.0f; }},
        ItemCase{GearItemType::Magnet, "Magnet",
                 [](const Use& u) { return u.Released<Magnet>() != nullptr; }},
        ItemCase{GearItemType::Dash, "Dash",
                 [](const Use& u) { return u.walker->IsInvincible() && u.walker->IsBlockInput(); }},
        ItemCase{GearItemType::SeeThrough, "SeeThrough", [](const Use& u) { return u.Active<SeeThrough>(); }},
        ItemCase{GearItemType::Sticky, "Sticky",
                 [](const Use& u) { return u.Released<Sticky>() != nullptr; }},
        ItemCase{GearItemType::Electric, "Electric",
                 [](const Use& u)
                 { return u.Active<ElectricBall>() && ElectricStonePlain::IsShocked(*u.walker); }},
        ItemCase{GearItemType::Ice, "Ice", [](const Use& u) { return u.Released<IceCycle>() != nullptr; }},
        ItemCase{GearItemType::Hide, "Hide", [](const Use& u) { return u.walker->isHide; }},
        ItemCase{GearItemType::Smoke, "Smoke", [](const Use& u) { return u.Released<Smoke>() != nullptr; }},
        ItemCase{GearItemType::InkBottle, "InkBottle",
                 [](const Use& u) { return u.ReleasedAhead<InkBottleArea>(3.0f); }},
        ItemCase{GearItemType::ThunderCloud, "ThunderCloud",
                 [](const Use& u) { return u.Released<ThunderCloud>() != nullptr; }}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// The kinds of the uses the log lines name.
std::set<int32_t> KindsUsed(const std::vector<std::string>& lines)
{
    std::set<int32_t> kinds;
    for (const std::string& line : lines)
    {
        const size_t at = line.find(" used item ");
        if (line.rfind("Item: ", 0) == 0 && at != std::string::npos)
            kinds.insert(std::stoi(line.substr(at + 11)));
    }
    return kinds;
}

TEST_F(BattleServerItems, OverRaceTwoTheBoxesHandTheBotsManyKindsAndTheFirstArrivalsStillWin)
{
    constexpr uint16_t kPlaces = 60;
    constexpr uint16_t kWinners = 30;
    Engine::Random::SetSeed(20261230);
    Testing::LogRecorder info(Engine::LogKind::Log);
    Testing::LogRecorder errors(Engine::LogKind::Error);
    StartRace(2, "level_2_art", kPlaces, kWinners);
    CorvidGameFlowManager_Goal* race = Race();
    const float clock = static_cast<float>(race->gameDuration);
    float endedAt = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            if (Race() == race && race->State() == GameState::Gaming)
                endedAt = race->GameTimeTick();
            return Race() != race || race->State() == GameState::Over;
        },
        60 * 200));
    EXPECT_LT(endedAt, clock) << "the places were taken before the clock ran out";
    const GameModeController& mode = battle.controller->ModeController();
    EXPECT_EQ(mode.WinnersInfo.size(), kWinners);
    const std::set<int32_t> kinds = KindsUsed(info.Lines());
    // Seventeen kinds, rolled evenly: some forty uses of a race show most of them (the seed does not fix
    // the count of uses, which follows the embedded game server's thread).
    EXPECT_GE(kinds.size(), 10u) << ::testing::PrintToString(kinds);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
}

} // namespace
} // namespace Wobbly
