#include "ui/hud/GameUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/routine/RoutineManager.h"
#include "framework/tables/ConfigManager.h"
#include "framework/tables/ILevelMode.h"
#include "framework/text/StringFormat.h"
#include "items/ItemBase.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/common/ICameraBinding.h"
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"
#include "ui/hud/BattlePresentation.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/GameMessageManager.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/GameUIManagerParts.h"
#include "ui/hud/GameUIPanels.h"
#include "ui/hud/Joystick.h"
#include "ui/hud/LevelTarget.h"
#include "ui/hud/PlayerTeamInfo.h"
#include "ui/hud/PlayerTipUI.h"
#include "ui/toolkit/EventDelegate.h"
#include "ui/toolkit/IIgnoreUITween.h"
#include "ui/toolkit/Tweener.h"
#include "ui/toolkit/UIButton.h"

#include <cmath>

namespace Wobbly
{

using namespace GameUIManagerParts;

namespace
{
Engine::Ref<GameUIManager>& SingletonRef()
{
    static Engine::Ref<GameUIManager> live;
    return live;
}

Engine::Image* ImageOfChild(Engine::Transform* parent, std::string_view name)
{
    Engine::Transform* child = parent != nullptr ? parent->Find(name) : nullptr;
    return child != nullptr ? child->GetSceneObject()->GetComponent<Engine::Image>() : nullptr;
}

bool IsNewbieLevel()
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr && flow->FlowType == GameFlowType::Newbie;
}

bool LocalPlayerFinished()
{
    GameFlowController* controller = GameFlowController::Instance();
    const PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    return local != nullptr && local->selfPlayerFinished;
}
} // namespace

GameUIManager* GameUIManager::singleton()
{
    return SingletonRef().Get();
}

GameUIManager::GameUIManager() = default;
GameUIManager::~GameUIManager() = default;

BattlePresentation* GameUIManager::ScreenPresentation()
{
    GameUIManager* ui = singleton();
    return ui != nullptr ? ui->Presentation() : nullptr;
}

void GameUIManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("JumpButton", JumpButton);
    f.Field("AttackButton", AttackButton);
    f.Field("ItemButton", ItemButton);
    f.Field("MoveButton", MoveButton);
    f.Field("ItemButtonBg", ItemButtonBg);
    f.Field("BtnsAnimator", BtnsAnimator);
    f.Field("Cancel", Cancel);
    f.Field("BlackMask", BlackMask);
    f.Field("MedalUI", MedalUIObject);
    f.Field("ItemCdImage", ItemCdImage);
    f.Field("AttackCdImage", AttackCdImage);
    f.Field("ItemImage", ItemImage);
    f.Field("ItemImageBg", ItemImageBg);
    f.Field("InkImage", InkImage);
    f.Field("countTemplate", countTemplate);
    f.Field("matchingNumText", matchingNumText);
    f.Field("MatchObject", MatchObject);
    f.Field("PlayerTipUI", PlayerTipUIRef);
    f.Field("TimeCountTenDigitsMinAnimation", TimeCountTenDigitsMinAnimation);
    f.Field("clockg1Animation", clockg1Animation);
    f.Field("zzallAnimation", zzallAnimation);
    f.Field("GameTimeGo", GameTimeGo);
    f.Field("_systemGo", _systemGo);
    f.Field("_exitGame", _exitGame);
    f.Field("_waitingText", _waitingText);
    f.Field("_gameCountingDownText", _gameCountingDownText);
    f.Field("_gameCountingTenDigitsSecond", _gameCountingTenDigitsSecond);
    f.Field("_gameCountingSingleDigitSecond", _gameCountingSingleDigitSecond);
    f.Field("_gameCountingDoc", _gameCountingDoc);
    f.Field("_gameCountingSingleDigitMin", _gameCountingSingleDigitMin);
    f.Field("_gameCountingTenDigitsMin", _gameCountingTenDigitsMin);
    f.Field("_gameCountingTimeText", _gameCountingTimeText);
    f.Field("_gateTime", _gateTime);
    f.Field("_gameEndTimeText", _gameEndTimeText);
    f.Field("_gameEndTimeTextAnimation", _gameEndTimeTextAnimation);
    f.Field("_gameEndTimeImage", _gameEndTimeImage);
    f.Field("_pointerImage", _pointerImage);
    f.Field("perspectiveUI", perspectiveUI);
    f.Field("perspectiveAnim", perspectiveAnim);
    f.Field("m_GameUIBattleMessageRef", m_GameUIBattleMessageRef);
    f.Field("_gameUIItemProgress", _gameUIItemProgress);
    f.Field("_itemButtonOffsetLimitMax", _itemButtonOffsetLimitMax);
    f.Field("_itemButtonOffsetLimitMin", _itemButtonOffsetLimitMin);
}

// ---------------- life cycle ----------------

void GameUIManager::OnCreated()
{
    SingletonRef() = this;
    IItemAimInput::SetCurrent(this);
    _presentation = std::make_unique<BattlePresentation>(*this);
    _levelTime = 0;
    Show(_gameEndTimeText, false);
    if (Engine::Button* item = ItemButton.Get())
        ItemButtonCanvasGroup = item->GetComponent<Engine::CanvasGroup>();
    if (Engine::Button* attack = AttackButton.Get())
        AttackButtonCanvasGroup = attack->GetComponent<Engine::CanvasGroup>();
    for (LevelTargetBase* target : GetSceneObject()->GetComponentsInChildren<LevelTargetBase>(true))
        target->GetSceneObject()->SetActive(true);
    if (Engine::Image* centre = ItemImageBg.Get())
    {
        Engine::Transform* holder = centre->GetTransform()->GetParent();
        Engine::Transform* ring =
            holder != nullptr && holder->ChildCount() > 0 ? holder->GetChild(0) : nullptr;
        Engine::RectTransform* ringRect =
            ring != nullptr ? ring->GetSceneObject()->GetComponent<Engine::RectTransform>() : nullptr;
        if (ringRect != nullptr)
            _maxDistance = ringRect->GetRect().width * 0.5f * ring->LossyScale().x;
    }
    Show(MatchObject, false);
    _defaultWaitingText = FrameWork::Localization::LocalizeManager::GetLang(kWaitingKey);
    if (Engine::SceneObject* see = perspectiveUI.Get())
        see->GetTransform()->SetAsFirstSibling();
    Show(AttackCdImage, false);
    Show(ItemCdImage, false);

    if (Engine::Button* attack = AttackButton.Get())
    {
        Engine::Transform* button = attack->GetTransform();
        _attackAndJumpBtnGroup = button->GetParent();
        _attackBtnEffect = button->Find("SlideOveref");
        if (Engine::Image* icon = ImageOfChild(button, "icon"))
        {
            _attackIcon = icon;
            _attackSkillIcon = ImageOfChild(icon->GetTransform(), "skillicon");
        }
    }
    if (Engine::Button* jump = JumpButton.Get())
    {
        Engine::Transform* button = jump->GetTransform();
        _jumpBtnEffect = button->Find("SlideOveref");
        if (Engine::Image* icon = ImageOfChild(button, "icon"))
        {
            _jumpIcon = icon;
            if (Engine::Image* skill = ImageOfChild(icon->GetTransform(), "skillicon"))
            {
                _jumpSkillIcon = skill;
                _doubleJumpCdImg = ImageOfChild(skill->GetTransform(), "doubleJumpCD");
                Show(_doubleJumpCdImg, false);
            }
        }
    }
    // The character reads the skill icons' own sprites before it first shows them (to restore its
    // buttons later); a hidden image loads the sprite its template names only once it has been active.
    for (const Engine::Ref<Engine::Image>* skill : {&_jumpSkillIcon, &_attackSkillIcon})
        if (Engine::Image* icon = skill->Get(); icon != nullptr && !icon->GetSceneObject()->ActiveSelf())
        {
            icon->GetSceneObject()->SetActive(true);
            icon->GetSceneObject()->SetActive(false);
        }
}

void GameUIManager::OnBegin()
{
    const bool newbie = IsNewbieLevel();
    if (newbie)
    {
        Show(MatchObject, false);
        SetExitBtnEnable(false);
        Show(_systemGo, false);
    }
    else
        _waitingRoutine = StartRoutine(UpdateWaitingObject());
    if (GameUIItemProgress* bar = _gameUIItemProgress.Get())
        bar->SetVisible(false);
    if (Engine::ClipAnimation* clock = zzallAnimation.Get())
        clock->Play("Clockrun001");
    Register();
    GetTweeners();
    if (GameFlowController* controller = GameFlowController::Instance())
        UpdateMatchingNum(controller->ModeController().CurrentPlayerNum);
    if (Engine::Object::FindObjectOfType<Engine::EventSystem>(true) == nullptr)
        FrameWork::ResourceLoader::InstantiateAsync(kEventSystemAddress, [](Engine::SceneObject*) {});
    if (!newbie)
        if (PlayerTipUI* tip = PlayerTipUIRef.Get())
            tip->ShowRoleTip(_input());
}

void GameUIManager::OnDeactivated()
{
    if (_gameMessageTween.IsActive())
        KillWithCompletion(_gameMessageTween);
    if (_AttackCdTween.IsActive())
        KillWithCompletion(_AttackCdTween);
    KillWithCompletion(_doubleJumpCdAniTween);
}

void GameUIManager::OnDestroyed()
{
    _hub.Clear();
    if (CharacterInput* input = _input())
    {
        input->onItemStartPress.Remove(_itemStartListener);
        input->onItemEndPress.Remove(_itemEndListener);
    }
    _jumpSkillIconTween.Kill();
    _itemProgressTween.Kill();
    _gameMessageTween.Kill();
    _AttackCdTween.Kill();
    _doubleJumpCdAniTween.Kill();
    _presentation.reset();
    if (IItemAimInput::Current() == this)
        IItemAimInput::SetCurrent(nullptr);
    if (SingletonRef().Get() == this)
        SingletonRef() = nullptr;
}

CharacterInput* GameUIManager::_input() const
{
    return m_characterInput.Get();
}

// ---------------- wiring ----------------

void GameUIManager::EventTriggerRegister(Engine::Button* button, bool pointerDown,
                                         std::function<void()> action)
{
    if (button == nullptr)
        return;
    Engine::EventTrigger* trigger = button->GetComponent<Engine::EventTrigger>();
    if (trigger == nullptr)
        trigger = button->GetSceneObject()->AddComponent<Engine::EventTrigger>();
    const Engine::EventTriggerType kind =
        pointerDown ? Engine::EventTriggerType::PointerDown : Engine::EventTriggerType::PointerUp;
    Engine::EventTrigger::Entry* entry = nullptr;
    for (Engine::EventTrigger::Entry& e : trigger->triggers)
        if (e.eventID == kind)
            entry = &e;
    if (entry == nullptr)
    {
        trigger->triggers.emplace_back();
        entry = &trigger->triggers.back();
        entry->eventID = kind;
    }
    entry->callback.AddListener([action = std::move(action)](Engine::PointerEventData&) { action(); });
}

void GameUIManager::Register()
{
    Engine::Ref<GameUIManager> self(this);
    auto call = [self](void (GameUIManager::*method)())
    {
        return [self, method]()
        {
            if (GameUIManager* ui = self.Get())
                (ui->*method)();
        };
    };
    EventTriggerRegister(JumpButton.Get(), true, call(&GameUIManager::JumpStart));
    EventTriggerRegister(JumpButton.Get(), false, call(&GameUIManager::JumpEnd));
    EventTriggerRegister(AttackButton.Get(), true, call(&GameUIManager::AttackStart));
    EventTriggerRegister(AttackButton.Get(), false, call(&GameUIManager::AttackEnd));
    EventTriggerRegister(ItemButton.Get(), true, call(&GameUIManager::UseItemStart));
    EventTriggerRegister(ItemButton.Get(), false, call(&GameUIManager::UseItemEnd));

    _hub.Add(GameEventAdapter::OnGetItem, [this](ItemBase* item) { SetItem(item); });
    _hub.Add(GameEventAdapter::OnClientCameraAnimation, [this]() { OnClientCameraAnimation(); });
    _hub.Add(GameEventAdapter::OnClientCount, [this]() { OnClientCount(); });
    _hub.Add(GameEventAdapter::OnClientGameStart, [this]() { OnClientGameStart(); });
    _hub.Add(GameEventAdapter::OnClientLevelCompleted,
             [this](const std::string& data) { OnClientLevelOver(data); });
    _hub.Add(GameEventAdapter::OnPlayerCountChanged, [this](int32_t num) { UpdateMatchingNum(num); });
    _hub.Add(GameEventAdapter::OnClientEnterObserve, [this]() { OnClientEnterObserve(); });
    _hub.Add(GameEventAdapter::OnClientStopObserve, [this]() { OnClientStopObserve(); });
    _hub.Add(GameEventAdapter::OnGameTimeSync, [this](int32_t gt) { UpdateGameTime(gt); });
    _hub.Add(GameEventAdapter::OnDisplayTeamMates,
             [this](const TeamMatesDisplayData&) { OnDisplayTeamMates(); });

    GameFlowController* controller = GameFlowController::Instance();
    PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    m_characterInput = local != nullptr ? local->GetComponent<CharacterInput>() : nullptr;
    if (CharacterInput* input = _input())
    {
        _itemStartListener = input->onItemStartPress.Add(call(&GameUIManager::OnUseItemStart));
        _itemEndListener = input->onItemEndPress.Add(call(&GameUIManager::OnUseItemEnd));
    }
    if (Engine::Button* exit = _exitGame.Get())
        exit->onClick.AddListener(call(&GameUIManager::OnExitGame));
    if (FrameWork::UIButton* item = ItemButton.Get())
        item->OnDragging = [self](Engine::PointerEventData& e)
        {
            if (GameUIManager* ui = self.Get())
                ui->OnItemButtonDragging(e);
        };
    if (Engine::SceneObject* knob = MoveButton.Get())
        _cachedRectTransform = knob->GetComponent<Engine::RectTransform>();
    SetItem(nullptr);
}

void GameUIManager::GetTweeners()
{
    _tweeners.clear();
    for (FrameWork::Tween::Tweener* tweener :
         GetSceneObject()->GetComponentsInChildren<FrameWork::Tween::Tweener>(false))
        _tweeners.emplace_back(tweener);
    for (size_t i = _tweeners.size(); i-- > 0;)
    {
        FrameWork::Tween::Tweener* tweener = _tweeners[i].Get();
        if (tweener == nullptr || !tweener->GetSceneObject()->ActiveInHierarchy() ||
            tweener->GetComponent<FrameWork::Tween::IIgnoreUITween>() != nullptr)
            _tweeners.erase(_tweeners.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---------------- the interface and its phases ----------------

void GameUIManager::SetGameUIManagerEnable(bool enable)
{
    _shown = enable;
    for (const Engine::Ref<FrameWork::Tween::Tweener>& ref : _tweeners)
    {
        FrameWork::Tween::Tweener* tweener = ref.Get();
        if (tweener == nullptr)
            continue;
        if (Joystick* stick = tweener->GetComponent<Joystick>())
        {
            stick->canPress = false;
            if (enable)
            {
                tweener->OnFinished.clear();
                Engine::Ref<Joystick> stickRef(stick);
                tweener->AddOnFinished(FrameWork::Tween::EventDelegate::Callback(
                    [stickRef]()
                    {
                        if (Joystick* s = stickRef.Get())
                            s->canPress = true;
                    }));
            }
            else
                stick->ForceRelease();
        }
        tweener->Play(enable);
    }
    const bool system = enable && !IsNewbieLevel();
    Show(_systemGo, system);
    SetExitBtnEnable(system);
}

void GameUIManager::SetExitBtnEnable(bool enable)
{
    Show(_exitGame, enable);
}

void GameUIManager::UpdateMatchingNum(int32_t num)
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    SetLabel(matchingNumText, FrameWork::Format("{0}/{1}", num, flow != nullptr ? flow->PlayerNum() : 0));
}

Engine::Routine GameUIManager::UpdateWaitingObject()
{
    Show(MatchObject, false);
    co_await Engine::WaitForSeconds(kWaitingFirstStep);
    Show(MatchObject, true);
    while (MatchObject.Get() != nullptr && MatchObject->ActiveSelf())
    {
        std::string text = _defaultWaitingText;
        SetLabel(_waitingText, text);
        for (int i = 0; i < 3; ++i)
        {
            co_await Engine::WaitForSeconds(ShowTimeWait);
            text += ".";
            SetLabel(_waitingText, text);
        }
        co_await Engine::WaitForSeconds(ShowTimeWait);
    }
}

const Template::ILevelMode* GameUIManager::GetLevelConfig() const
{
    // A level table that cannot be read counts as a level without a row: the screen goes on without it.
    try
    {
        return CurrentLevelMode();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

void GameUIManager::SetLevelTarget()
{
    const Template::ILevelMode* row = GetLevelConfig();
    if (row == nullptr)
        return;
    if (!row->LevelTargetUI().empty())
    {
        Engine::Ref<GameUIManager> self(this);
        const std::string address = row->LevelTargetUI();
        FrameWork::ResourceLoader::InstantiateAsync(
            address,
            [self, row](Engine::SceneObject* widget)
            {
                GameUIManager* ui = self.Get();
                if (widget == nullptr)
                    return;
                if (ui == nullptr)
                {
                    Engine::Object::Destroy(widget);
                    return;
                }
                widget->GetTransform()->SetParent(ui->GetTransform(), false);
                if (LevelTargetBase* target = widget->GetComponent<LevelTargetBase>())
                    target->SetLevelConfig(row);
            });
    }
    Show(GameTimeGo, row->ShowGameTime() == 2);
}

void GameUIManager::CountDown()
{
    if (!countTemplate.empty())
        _countDisplay = FrameWork::ResourceLoader::Instantiate(countTemplate);
    GameSoundPlayer::Play(SoundType::CountDown);
}

void GameUIManager::OnClientCameraAnimation()
{
    SetLevelTarget();
    Show(BlackMask, true);
    SetGameUIManagerEnable(false);
    Show(MatchObject, false);
    if (PlayerTipUI* tip = PlayerTipUIRef.Get())
        tip->ShowTimeHide();
    Show(_gameEndTimeText, false);
    _levelTime = 0;
}

void GameUIManager::OnClientCount()
{
    CountDown();
    if (Engine::SceneObject* mask = BlackMask.Get())
        if (Engine::Animator* animator = mask->GetComponent<Engine::Animator>())
        {
            animator->Play("BlackMask", -1, 1.0f);
            animator->SetFloat("BackPlay", -1.0f);
        }
    if (!LocalPlayerFinished())
        SetGameUIManagerEnable(true);
    if (_waitingRoutine)
    {
        StopRoutine(_waitingRoutine);
        _waitingRoutine = {};
    }
    if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
    {
        Engine::Ref<Engine::SceneObject> mask = BlackMask;
        runner->DelayCall(kMaskHideDelay, [mask]() { Show(mask, false); });
    }
}

void GameUIManager::OnClientGameStart()
{
    SetGameMessageEnable(true);
    if (!LocalPlayerFinished())
        SetGameUIManagerEnable(true);
    else if (CorvidGameFlowManager* flow = CorvidGameFlowManager::instance)
        flow->StartObserving();
}

void GameUIManager::OnClientLevelOver(const std::string&)
{
    Show(_gameEndTimeText, false);
    _levelTime = 0;
    SetItem(nullptr);
    DoHideGameMessage();
    SetGameUIManagerEnable(false);
    _enableSetItemIcon = true;
    if (GameUIItemProgress* bar = _gameUIItemProgress.Get())
        bar->SetVisible(false);
    Show(AttackCdImage, false);
}

void GameUIManager::OnDisplayTeamMates()
{
    SetGameUIManagerEnable(false);
    Show(MatchObject, false);
    if (PlayerTipUI* tip = PlayerTipUIRef.Get())
        tip->ShowTimeHide();
    Show(_gameEndTimeText, false);
    _levelTime = 0;
}

void GameUIManager::OnClientEnterObserve()
{
    SetExitBtnEnable(true);
    Show(_systemGo, true);
}

void GameUIManager::OnClientStopObserve()
{
    Show(_gameEndTimeText, false);
    SetExitBtnEnable(false);
    Show(_systemGo, false);
    DoHideGameMessage();
}

GameUIBattleMessage* GameUIManager::BattleMessageFeed() const
{
    return m_GameUIBattleMessage.Get();
}

void GameUIManager::SetGameMessageEnable(bool isEnable)
{
    if (isEnable)
        GameMessageManager::Instance().AddListener();
    else
        GameMessageManager::Instance().RemoveListener();
    if (GameUIBattleMessage* feed = m_GameUIBattleMessage.Get())
    {
        ClearGameMessage();
        feed->GetSceneObject()->SetActive(isEnable);
        return;
    }
    // One creation at a time: a second enable while the first is on its way waits for it.
    if (!isEnable || m_GameUIBattleMessageRef.empty() || _feedPending)
        return;
    _feedPending = true;
    Engine::Ref<GameUIManager> self(this);
    FrameWork::ResourceLoader::InstantiateAsync(
        m_GameUIBattleMessageRef,
        [self](Engine::SceneObject* created)
        {
            GameUIManager* ui = self.Get();
            if (ui == nullptr)
            {
                if (created != nullptr)
                    Engine::Object::Destroy(created);
                return;
            }
            ui->_feedPending = false;
            if (created == nullptr)
                return;
            ui->m_GameUIBattleMessage = created->GetComponent<GameUIBattleMessage>();
            if (GameUIBattleMessage* feed = ui->m_GameUIBattleMessage.Get())
            {
                feed->GetSceneObject()->SetActive(true);
                feed->GetTransform()->SetSiblingIndex(1);
            }
        },
        Engine::Vector3::Zero(), Engine::Quaternion::Identity(), GetTransform(), false);
}

void GameUIManager::DoHideGameMessage()
{
    _gameMessageTween.Kill();
    Engine::Ref<GameUIManager> self(this);
    _gameMessageTween = Engine::Tweens::DelayedCall(
        kMessageHideDelay,
        [self]()
        {
            if (GameUIManager* ui = self.Get())
                ui->SetGameMessageEnable(false);
        },
        true);
}

void GameUIManager::ClearGameMessage()
{
    if (GameUIBattleMessage* feed = m_GameUIBattleMessage.Get())
        feed->ClearMessage();
}

void GameUIManager::OnUpDatelevelTime()
{
    Show(_gameEndTimeText, false);
    _levelTime = 0;
}

void GameUIManager::OnExitGame()
{
    if (!GameEventAdapter::OnClientExitGame.Empty())
        GameEventAdapter::OnClientExitGame.Invoke();
}

} // namespace Wobbly
