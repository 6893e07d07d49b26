#pragma once
// The team-mate panel: the local player's party (the players who came with the same lobby team id, or
// in a team competition the local battle team), one entry each, ordered by user id, with the mate's
// state, a temporary "out" mark after a knock-out message and a microphone while the mate speaks. It
// marks speakers for the voice chat while it lives. Main thread only.
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/GameMessageStruct.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Image;
class Text;
} // namespace Engine

namespace FrameWork::Tween
{
class Tweener;
}

namespace Wobbly
{
class PlayerBase;
struct PlayerBasicInfo;
enum class PlayerState : int32_t;
namespace Template
{
class ILevelMode;
}
// The level's mode row by the battle's mode and scene id (relax and elimination, or competition); none
// for another mode or an unknown level.
const Template::ILevelMode* CurrentLevelMode();
} // namespace Wobbly

// One entry of the panel.
class ItemTeamList : public Engine::Component
{
public:
    static constexpr const char* kFlagIn = "icon_flag1";
    static constexpr const char* kFlagOut = "icon_flag2";
    static constexpr const char* kMineColor = "#ff6000";
    static constexpr float kOutTime = 5.0f;
    static constexpr float kMicTime = 3.0f;
    static constexpr int32_t kNameWidth = 12;

    std::shared_ptr<Wobbly::PlayerBasicInfo> Player;
    Engine::Ref<Engine::Text> _playerName;
    Engine::Ref<Engine::SceneObject> _icon;
    Engine::Ref<Engine::Image> _flagImage;
    Engine::Ref<Engine::SceneObject> _iconMic;
    Engine::Ref<Engine::SceneObject> _bgMine;

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;
    void OnBegin() override;
    void OnDestroyed() override;

    void SetPlayer(std::shared_ptr<Wobbly::PlayerBasicInfo> profile);
    void CheckPlayerState(Wobbly::PlayerState state);
    void UpdatePlayerState();
    void CheckPlayerVoice();
    void Hide();
    void DoShow();
    void SetplayerNameColor();
    static bool IsLocalPlayer(const Wobbly::PlayerBasicInfo& profile);
    static std::string Truncation(std::string_view text, int32_t width);
    // Polls the profile's state once a second until stopped; nothing starts it.
    Engine::Routine WaitToSetPlayerInfo();

    bool IsMine() const { return _ismine; }
    bool ShowsOut() const { return _isUpdatePlayerState; }
    const std::string& FlagAddress() const { return _flagAddress; }

private:
    void SetFlag(const char* address);
    void SetNameColor(Engine::Color color);
    void StopDelayed(Engine::RoutineHandle& handle);

    Engine::Ref<FrameWork::Tween::Tweener> _tweener;
    Engine::RoutineHandle _restore;
    Engine::RoutineHandle _micHide;
    bool _isUpdatePlayerState = false;
    bool _ismine = false;
    std::string _flagAddress;
};

class PlayerTeamInfo : public Engine::Component
{
public:
    static constexpr std::size_t kCacheCapacity = 16;

    std::vector<Engine::Ref<ItemTeamList>> _items;

    static PlayerTeamInfo* Instance();

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;
    void OnBegin() override;
    void OnDestroyed() override;

    void OnBattleMessage(const Wobbly::GameMessageStruct& message);
    void OnPlayerEnter(Wobbly::PlayerBase& player);
    void AddTeamMemberInfo(std::vector<std::shared_ptr<Wobbly::PlayerBasicInfo>> profiles);
    void AddEarlyEnterPlayers();
    void OnClientGameStart();
    void OnDisplayTeamMates();
    void OnClientCameraAnimation();
    void OnClientLevelCompleted();
    void OnClientCount();
    void OnPlayerStateChanged(uint64_t uid, Wobbly::PlayerState state);
    void OnSpeakerUid(std::string_view data);

    const std::vector<std::shared_ptr<Wobbly::PlayerBasicInfo>>& Cache() const { return _cacheWrappers; }

private:
    Engine::Routine Init();
    static bool NoLocalCharacter();
    static bool LocalNotPlaying(Engine::Ref<Wobbly::PlayerBase> local);
    bool AddToCache(const std::shared_ptr<Wobbly::PlayerBasicInfo>& profile);
    std::vector<std::shared_ptr<Wobbly::PlayerBasicInfo>> CachedByLobbyTeam(uint64_t lobbyTeamId) const;
    void Unsubscribe();
    template <class F> void EveryEntry(F&& action);

    uint64_t _myLobbyTeamId = ~uint64_t{0};
    Engine::Ref<Wobbly::PlayerBase> _localPlayer;
    std::vector<std::shared_ptr<Wobbly::PlayerBasicInfo>> _cacheWrappers;
    int _enterSubscription = 0;
    Wobbly::GameEvent<>::Subscription _gameStart = 0, _camera = 0, _count = 0;
    Wobbly::GameEvent<const std::string&>::Subscription _levelCompleted = 0;
    Wobbly::GameEvent<uint64_t, Wobbly::PlayerState>::Subscription _stateChanged = 0;
    Wobbly::GameEvent<const Wobbly::TeamMatesDisplayData&>::Subscription _teamMates = 0;
    bool _subscribed = false;
};
