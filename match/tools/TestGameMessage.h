#pragma once
// A test-scene panel that raises fake battle messages for the battle-message feed: ten fake players, one
// button per message kind, a level slider whose level's message list the reset button activates, and a
// lock toggle that makes the first fake player the trigger and the second the only target of every
// message. Nothing of the battle uses it. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameMessageStruct.h"
#include "match/common/GamePlayerInfoStruct.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine
{
class Button;
class FieldVisitor;
class Slider;
class Text;
class Toggle;
} // namespace Engine

namespace Wobbly
{

class TestGameMessage : public Engine::Component
{
public:
    static constexpr int32_t PlayerNum = 10;
    static constexpr float SameTeamPercent = 0.2f;
    static constexpr std::array<int32_t, 10> _PropList = {1002, 1003, 1004, 1005, 1009,
                                                          1011, 1012, 1013, 1016, 1017};
    static constexpr std::array<int32_t, 3> _ScoreList = {2, 5, 30};
    static constexpr std::array<uint32_t, 4> _RoleList = {10, 20, 30, 40};

    void OnCreated() override;
    void OnBegin() override;
    void OnDestroyed() override;

    // The buttons' actions.
    void Attack();
    void PropEffect();
    void BreakOccupy();
    void PlayerDead();
    void PlayerDrop();
    void PlayerAddScore();
    void ReachGoal();
    // The slider's level ("Level_{n}_art") becomes the feed's level.
    void ResetLevel();
    void RefreshLabel();

    const std::vector<GamePlayerInfoStruct>& Players() const { return _playerList; }
    bool LockPlayer() const { return _isLockPlayer; }
    void SetLockPlayer(bool locked) { _isLockPlayer = locked; }
    // The level the slider names.
    int32_t SliderLevel() const;

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::Button> _btnAttack;
    Engine::Ref<Engine::Button> _btnPropEffect;
    Engine::Ref<Engine::Button> _btnBreakOccupy;
    Engine::Ref<Engine::Button> _btnDead;
    Engine::Ref<Engine::Button> _btnDrop;
    Engine::Ref<Engine::Button> _btnScore;
    Engine::Ref<Engine::Button> _btnGoal;
    Engine::Ref<Engine::Button> _btnResetLevel;
    Engine::Ref<Engine::Slider> _levelSlider;
    Engine::Ref<Engine::Text> _levelLabel;
    Engine::Ref<Engine::Toggle> _lockPlayerToggle;

private:
    GamePlayerInfoStruct TriggerPlayer() const;
    std::vector<GamePlayerInfoStruct> Targets() const;
    void Raise(GameMessageType type, bool withTrigger, int32_t effectValue);
    void Wire();
    void Unwire();

    std::vector<GamePlayerInfoStruct> _playerList;
    bool _isLockPlayer = false;
    struct Listener
    {
        Engine::Ref<Engine::Button> button;
        int id = 0;
    };
    std::vector<Listener> _buttonListeners;
    int _sliderListener = 0;
    int _toggleListener = 0;
};

} // namespace Wobbly
