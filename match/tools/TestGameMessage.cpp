/*
 * Builds a list of fake players, connects the panel's controls and turns each click on a message
 * button into one GameMessageStruct sent through GameEventAdapter. OnCreated fills the players and
 * wires the controls; OnBegin then makes the message manager listen and activates the slider's
 * level. The message buttons share Raise, which takes trigger and targets from the fake players,
 * at random or fixed by the lock. Listener ids are kept so that OnDestroyed can detach from
 * controls that outlive the panel.
 */
#include "match/tools/TestGameMessage.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/text/StringFormat.h"
#include "match/common/GameEventAdapter.h"
#include "ui/hud/GameMessageManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Wobbly
{

void TestGameMessage::OnCreated()
{
    _playerList.clear();
    _playerList.reserve(PlayerNum);
    for (int32_t number = 1; number <= PlayerNum; ++number)
    {
        GamePlayerInfoStruct player;
        // Numbering starts at 1, which leaves UID 0 to the empty player of messages without a
        // trigger.
        player.UID = static_cast<uint64_t>(number);
        player.RoleId = _RoleList[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_RoleList.size())))];
        const int r = Engine::Random::Range(0, PlayerNum);
        player.LobbyTeamId = SameTeamPercent * static_cast<float>(r) > static_cast<float>(r) ? 1 : 0;
        // The integer Range leaves out its upper bound, as the index draw above relies on: teams
        // run from 1 to 4, groups from 1 to 6 and colours from 2 to 6.
        player.BattleTeamId = Engine::Random::Range(1, 5);
        player.BattleGroupId = Engine::Random::Range(1, 7);
        player.GroupColor = Engine::Random::Range(2, 7);
        player.NickName = FrameWork::Format("Player_{0}", number);
        _playerList.push_back(std::move(player));
    }
    Wire();
}

void TestGameMessage::OnBegin()
{
    // The manager has to listen before the first click, since Raise drops a message when the event
    // has no listener.
    GameMessageManager::Instance().AddListener();
    ResetLevel();
    RefreshLabel();
}

void TestGameMessage::OnDestroyed()
{
    Unwire();
}

void TestGameMessage::Wire()
{
    const std::pair<Engine::Ref<Engine::Button>*, void (TestGameMessage::*)()> actions[] = {
        {&_btnAttack, &TestGameMessage::Attack},         {&_btnPropEffect, &TestGameMessage::PropEffect},
        {&_btnBreakOccupy, &TestGameMessage::BreakOccupy}, {&_btnDead, &TestGameMessage::PlayerDead},
        {&_btnDrop, &TestGameMessage::PlayerDrop},       {&_btnScore, &TestGameMessage::PlayerAddScore},
        {&_btnGoal, &TestGameMessage::ReachGoal},        {&_btnResetLevel, &TestGameMessage::ResetLevel},
    };
    // The callbacks capture this Ref instead of a bare pointer and act only if it still resolves
    // to the panel.
    Engine::Ref<TestGameMessage> self(this);
    for (const auto& [button, action] : actions)
    {
        // An unset button is skipped, so a scene may carry only some of the controls.
        if (Engine::Button* b = button->Get())
        {
            const int id = b->onClick.AddListener(
                [self, action]
                {
                    if (TestGameMessage* panel = self.Get())
                        (panel->*action)();
                });
            // Removal needs the same button as well as the id, so the two are stored together.
            _buttonListeners.push_back({*button, id});
        }
    }
    if (Engine::Slider* slider = _levelSlider.Get())
        _sliderListener = slider->onValueChanged.AddListener(
            [self](float)
            {
                if (TestGameMessage* panel = self.Get())
                    panel->RefreshLabel();
            });
    if (Engine::Toggle* toggle = _lockPlayerToggle.Get())
    {
        // The change event reports later switches only, so the starting state is read here; a
        // toggle that is already on locks the players at once.
        _isLockPlayer = toggle->IsOn();
        _toggleListener = toggle->onValueChanged.AddListener(
            [self](bool on)
            {
                if (TestGameMessage* panel = self.Get())
                    panel->_isLockPlayer = on;
            });
    }
}

// Detaches only from controls that still exist. For the slider and the toggle, id 0 stands for no
// listener. Clearing the list and the ids makes a second call do nothing.
void TestGameMessage::Unwire()
{
    for (const Listener& listener : _buttonListeners)
        if (Engine::Button* button = listener.button.Get())
            button->onClick.RemoveListener(listener.id);
    _buttonListeners.clear();
    if (Engine::Slider* slider = _levelSlider.Get(); slider != nullptr && _sliderListener != 0)
        slider->onValueChanged.RemoveListener(_sliderListener);
    if (Engine::Toggle* toggle = _lockPlayerToggle.Get(); toggle != nullptr && _toggleListener != 0)
        toggle->onValueChanged.RemoveListener(_toggleListener);
    _sliderListener = 0;
    _toggleListener = 0;
}

// Truncates toward zero, so a slider at 16.9 names level 16; without a slider the level is 0.
int32_t TestGameMessage::SliderLevel() const
{
    const Engine::Slider* slider = _levelSlider.Get();
    return slider != nullptr ? static_cast<int32_t>(std::trunc(slider->Value())) : 0;
}

void TestGameMessage::ResetLevel()
{
    GameMessageManager::Instance().InitActiveMessageByLevel(FrameWork::Format("Level_{0}_art", SliderLevel()));
}

void TestGameMessage::RefreshLabel()
{
    Engine::Text* label = _levelLabel.Get();
    const Engine::Slider* slider = _levelSlider.Get();
    // Shows the slider's own value, not the truncated level that ResetLevel would use.
    if (label != nullptr)
        label->SetText(FrameWork::Format("当前关卡 <color=greed>{0}</color>", slider != nullptr ? slider->Value() : 0.0f));
}

GamePlayerInfoStruct TestGameMessage::TriggerPlayer() const
{
    if (_playerList.empty())
        return EmptyPlayerInfo();
    // The lock fixes the pair: the first player triggers here and Targets picks the second, so the
    // two never coincide.
    if (_isLockPlayer)
        return _playerList.front();
    // Drawn independently of Targets, so without the lock one player can be both trigger and
    // target.
    return _playerList[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_playerList.size())))];
}

std::vector<GamePlayerInfoStruct> TestGameMessage::Targets() const
{
    if (_isLockPlayer)
        return _playerList.size() > 1 ? std::vector<GamePlayerInfoStruct>{_playerList[1]}
                                      : std::vector<GamePlayerInfoStruct>{};
    // Shuffles a copy, because the order of _playerList decides who the locked players are.
    std::vector<GamePlayerInfoStruct> shuffled = _playerList;
    // The comparison comes before the decrement, so for ten players i runs from 9 down to 1, Range
    // always has at least one value to draw, and an empty list skips the loop. Swapping whole
    // entries keeps the targets distinct.
    for (size_t i = shuffled.size(); i-- > 1;)
        std::swap(shuffled[i], shuffled[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(i)))]);
    // Draws one or two targets, as 3 is left out; the minimum covers a list shorter than the draw.
    const size_t count = std::min(shuffled.size(), static_cast<size_t>(Engine::Random::Range(1, 3)));
    shuffled.resize(count);
    return shuffled;
}

// Without `withTrigger` the message carries the empty player as its source. Callers choose the
// effect value beforehand, so a random one is drawn even when nobody listens.
void TestGameMessage::Raise(GameMessageType type, bool withTrigger, int32_t effectValue)
{
    if (GameEventAdapter::GameMessage.Empty())
        return;
    GameMessageStruct message;
    message.MessageType = type;
    message.TriggerPlayerInfo = withTrigger ? TriggerPlayer() : EmptyPlayerInfo();
    message.TargetPlayerInfoList = Targets();
    message.EffectValue = effectValue;
    message.TriggerTime = 0.0f;
    message.IsCombineMessage = false;
    GameEventAdapter::GameMessage.Invoke(message);
}

void TestGameMessage::Attack()
{
    Raise(GameMessageType::Attack, true, 0);
}

void TestGameMessage::PropEffect()
{
    Raise(GameMessageType::PropEffect, true,
          _PropList[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_PropList.size())))]);
}

void TestGameMessage::BreakOccupy()
{
    Raise(GameMessageType::BreakOccupy, true, 0);
}

void TestGameMessage::PlayerDead()
{
    Raise(GameMessageType::PlayerDead, false, 0);
}

void TestGameMessage::PlayerDrop()
{
    Raise(GameMessageType::PlayerDrop, false, 0);
}

void TestGameMessage::PlayerAddScore()
{
    Raise(GameMessageType::PlayerAddScore, false,
          _ScoreList[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_ScoreList.size())))]);
}

void TestGameMessage::ReachGoal()
{
    Raise(GameMessageType::ReachGoal, false, 0);
}

// Lists the references to the controls only; the players and listener ids are built again by
// OnCreated.
void TestGameMessage::Fields(Engine::FieldVisitor& f)
{
    f.Field("_btnAttack", _btnAttack);
    f.Field("_btnPropEffect", _btnPropEffect);
    f.Field("_btnBreakOccupy", _btnBreakOccupy);
    f.Field("_btnDead", _btnDead);
    f.Field("_btnDrop", _btnDrop);
    f.Field("_btnScore", _btnScore);
    f.Field("_btnGoal", _btnGoal);
    f.Field("_btnResetLevel", _btnResetLevel);
    f.Field("_levelSlider", _levelSlider);
    f.Field("_levelLabel", _levelLabel);
    f.Field("_lockPlayerToggle", _lockPlayerToggle);
}

} // namespace Wobbly
