#pragma once
// The phone's model of the battle's messages: it keeps the newest messages of the battle, decides which
// ones the current level shows, puts the local player first among the targets, stamps the time of
// receipt, hands accepted messages to one consumer (the message feed) and loads the message icons, once
// per address. The battle interface switches it on and off per level; the battle controller disposes it
// with the battle's objects. Main thread only.
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/GameMessageStruct.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine
{
class Image;
class Sprite;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

class GameMessageManager
{
public:
    // The list keeps the battle's newest messages; older ones go.
    static constexpr std::size_t kMaxMessages = 1000;
    using Consumer = std::function<void(const GameMessageStruct&)>;
    using SpriteDone = std::function<void(std::shared_ptr<const Engine::Sprite>)>;

    static GameMessageManager& Instance();

    // The level's messages (by the active scene's name), the local player, and the one subscription.
    void AddListener();
    void InitActiveMessageByLevel(std::string_view levelName);
    void RegisterGameBattleMessage(Consumer consumer);
    // The active ids and the list stay.
    void RemoveListener();
    const std::deque<GameMessageStruct>& GetAllMessage() const { return _messages; }
    std::unordered_set<int32_t>& GetBattleMessageMap() { return _active; }

    // Shows the icon on the image once it has loaded; an empty address hides the image. A later request
    // for the same image wins over an earlier one still loading.
    void SetIconSp(Engine::Image* image, std::string_view address, bool autoSetVisible);
    // Through the cache: one load per address; a request while it loads waits for it. An empty address
    // or one without a location gives no sprite (at once).
    void LoadIconSp(std::string_view address, SpriteDone done);
    // RemoveListener, the list emptied and the cached sprites let go.
    void Dispose();

    // The receiver of GameEventAdapter::GameMessage.
    void OnGameMessage(const GameMessageStruct& message);
    static void Swap(std::vector<GamePlayerInfoStruct>& list, std::size_t index1, std::size_t index2);

    std::size_t CachedIcons() const { return _icons.size(); }
    // Back to a fresh process (tests).
    static void Reset();

private:
    GameMessageManager() = default;
    uint64_t LocalUid() const;

    std::deque<GameMessageStruct> _messages;
    std::unordered_set<int32_t> _active;
    Consumer _consumer;
    Engine::Ref<PlayerBase> _localPlayer;
    GameEvent<const GameMessageStruct&>::Subscription _subscription = 0;
    std::unordered_map<std::string, std::shared_ptr<const Engine::Sprite>> _icons;
    std::unordered_map<std::string, std::vector<SpriteDone>> _loading;
    // The address each image asked for last (by the image's instance id).
    std::unordered_map<int32_t, std::string> _wanted;
};

} // namespace Wobbly
