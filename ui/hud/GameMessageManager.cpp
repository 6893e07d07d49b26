/*
 * Records battle messages and answers icon requests through a single instance. A raised message
 * reaches OnGameMessage, which adjusts and stores a copy and may then pass it to the consumer.
 * Icon requests go from SetIconSp through LoadIconSp, and a finished load finds its manager by
 * generation number, not by pointer. AddListener does not restore a consumer dropped by
 * RemoveListener, so the feed has to register again after that.
 */
#include "ui/hud/GameMessageManager.h"

#include "engine/loop/Runtime.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "match/GameFlowController.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"

namespace Wobbly
{
namespace
{
std::unique_ptr<GameMessageManager>& TheManager()
{
    static std::unique_ptr<GameMessageManager> manager;
    return manager;
}

// Counts the managers made, so that a load finishing after a reset finds its manager gone.
uint64_t& Generation()
{
    static uint64_t generation = 0;
    return generation;
}

// The first manager has generation 1. After Reset the pointer is null, and the next manager has
// generation 2, so a callback holding 1 gets null in both cases.
GameMessageManager* Live(uint64_t generation)
{
    return generation == Generation() ? TheManager().get() : nullptr;
}
} // namespace

GameMessageManager& GameMessageManager::Instance()
{
    std::unique_ptr<GameMessageManager>& manager = TheManager();
    if (!manager)
    {
        manager.reset(new GameMessageManager());
        ++Generation();
        // The battle's end disposes the model (the controller lies below the interface).
        GameFlowController::DisposeBattleMessages = [] { GameMessageManager::Instance().Dispose(); };
    }
    return *manager;
}

void GameMessageManager::Reset()
{
    // The subscription's callback holds the manager's address, so it has to go before the manager
    // does.
    if (TheManager())
        TheManager()->RemoveListener();
    TheManager().reset();
    // The hook calls Instance(), so leaving it set would make a new manager at the battle's end.
    GameFlowController::DisposeBattleMessages = nullptr;
}

void GameMessageManager::AddListener()
{
    const Engine::Scene* active = Engine::Runtime::Get().Scenes().GetActiveScene();
    InitActiveMessageByLevel(active != nullptr ? std::string_view(active->Name()) : std::string_view());
    GameFlowController* controller = GameFlowController::Instance();
    _localPlayer = controller != nullptr ? controller->LocalPlayer() : nullptr;
    // Removing the old subscription first keeps a second AddListener call from delivering each
    // message twice.
    GameEventAdapter::GameMessage.Remove(_subscription);
    _subscription = GameEventAdapter::GameMessage.Add([this](const GameMessageStruct& m) { OnGameMessage(m); });
}

void GameMessageManager::InitActiveMessageByLevel(std::string_view levelName)
{
    // Emptied before the lookup, so a level whose config cannot be read does not keep the last
    // level's ids.
    _active.clear();
    try
    {
        for (const int32_t id : ConfigManager::GetLevelConfig(levelName).UseableGameMessage)
            _active.insert(id);
    }
    catch (const std::exception& e)
    {
        // A broken install: the level shows no message, the list still records them.
        Engine::Log::Warning(std::string("GameMessageManager: no level messages: ") + e.what());
    }
}

void GameMessageManager::RegisterGameBattleMessage(Consumer consumer)
{
    _consumer = std::move(consumer);
}

void GameMessageManager::RemoveListener()
{
    GameEventAdapter::GameMessage.Remove(_subscription);
    _subscription = 0;
    _consumer = nullptr;
    _localPlayer = nullptr;
}

uint64_t GameMessageManager::LocalUid() const
{
    const PlayerBase* local = _localPlayer.Get();
    return local != nullptr && local->PlayerWrap() ? local->PlayerWrap()->UID() : 0;
}

void GameMessageManager::Swap(std::vector<GamePlayerInfoStruct>& list, std::size_t index1, std::size_t index2)
{
    if (index1 < list.size() && index2 < list.size())
        std::swap(list[index1], list[index2]);
}

void GameMessageManager::OnGameMessage(const GameMessageStruct& received)
{
    // Turned away before the list, so it is not recorded either.
    if (received.MessageType == GameMessageType::PropEffect && !received.HasTargets())
        return;
    GameMessageStruct message = received;
    if (message.TargetPlayerInfoList && message.TargetPlayerInfoList->size() > 1)
    {
        const uint64_t local = LocalUid();
        std::vector<GamePlayerInfoStruct>& targets = *message.TargetPlayerInfoList;
        std::size_t last = 0;
        bool found = false;
        // With targets A, B and the local player, last becomes 2 and the swap gives local, B, A.
        // The feed's team checks read only the front target, so they depend on this order. A local
        // UID of 0 skips the search.
        for (std::size_t i = 0; local != 0 && i < targets.size(); ++i)
            if (targets[i].IsValid() && targets[i].UID == local)
            {
                last = i;
                found = true;
            }
        if (found && last > 0)
            Swap(targets, last, 0);
    }
    // The feed compares these stamps to merge messages, so one clock has to serve them all.
    message.TriggerTime = Engine::Time::TimeSinceStart();
    _messages.push_back(message);
    while (_messages.size() > kMaxMessages)
        _messages.pop_front();
    // The level's ids cover both kinds: a PropEffect is looked up by its effect, any other message
    // by its type number.
    const int32_t id = message.MessageType == GameMessageType::PropEffect ? message.EffectValue
                                                                          : static_cast<int32_t>(message.MessageType);
    if (_active.contains(id) && _consumer)
        _consumer(message);
}

void GameMessageManager::LoadIconSp(std::string_view address, SpriteDone done)
{
    if (address.empty() || FrameWork::ResourceLoader::Resolve(address).empty())
    {
        if (done)
            done(nullptr);
        return;
    }
    const std::string key(address);
    if (const auto cached = _icons.find(key); cached != _icons.end())
    {
        if (done)
            done(cached->second);
        return;
    }
    if (const auto loading = _loading.find(key); loading != _loading.end())
    {
        loading->second.push_back(std::move(done));
        return;
    }
    // Entered before the load starts, because the completion takes its callbacks from here.
    _loading[key].push_back(std::move(done));
    FrameWork::ResourceLoader::LoadAsync<Engine::Sprite>(
        key,
        [generation = Generation(), key](std::shared_ptr<const Engine::Sprite> sprite)
        {
            GameMessageManager* self = Live(generation);
            if (self == nullptr)
                return;
            // A failed load is not cached, so a later request tries again.
            if (sprite)
                self->_icons[key] = sprite;
            // Taken out and erased before the calls, so a callback may ask for the same address
            // without changing the vector being walked.
            std::vector<SpriteDone> waiting = std::move(self->_loading[key]);
            self->_loading.erase(key);
            for (SpriteDone& callback : waiting)
                if (callback)
                    callback(sprite);
        });
}

void GameMessageManager::SetIconSp(Engine::Image* image, std::string_view address, bool autoSetVisible)
{
    if (image == nullptr)
        return;
    image->GetSceneObject()->SetActive(!address.empty());
    const int32_t id = image->GetInstanceId();
    if (address.empty())
    {
        // Forgets the pending request, so a load still running cannot show the image again.
        _wanted.erase(id);
        return;
    }
    // Set before the call because a cached sprite runs the callback at once.
    _wanted[id] = std::string(address);
    Engine::Ref<Engine::Image> kept(image);
    LoadIconSp(address,
               [generation = Generation(), kept, id, autoSetVisible,
                wanted = std::string(address)](std::shared_ptr<const Engine::Sprite> sprite)
               {
                   GameMessageManager* self = Live(generation);
                   Engine::Image* target = kept.Get();
                   if (self == nullptr || target == nullptr)
                       return;
                   // After requests for A and then B on one image, A's arrival finds B here and
                   // leaves the image alone.
                   const auto last = self->_wanted.find(id);
                   if (last == self->_wanted.end() || last->second != wanted)
                       return;
                   self->_wanted.erase(last);
                   if (autoSetVisible)
                       target->GetSceneObject()->SetActive(sprite != nullptr);
                   if (sprite)
                       target->SetSprite(std::move(sprite));
                   else
                       Engine::Log::Error("Load Texture fail,Check!!!" + wanted);
               });
}

void GameMessageManager::Dispose()
{
    RemoveListener();
    _messages.clear();
    _icons.clear();
    // _loading is left as it is: loads under way still call their waiters, but the image requests
    // among them find no entry here and change nothing.
    _wanted.clear();
}

} // namespace Wobbly
