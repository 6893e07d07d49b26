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
#include "items/ItemBase.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/common/ICameraBinding.h"
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/GameMessageManager.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/GameUIPanels.h"
#include "ui/hud/BattlePresentation.h"
#include "ui/hud/Joystick.h"
#include "ui/hud/LevelTarget.h"
#include "ui/hud/PlayerTeamInfo.h"
#include "ui/hud/PlayerTipUI.h"
#include "ui/toolkit/EventDelegate.h"
#include "ui/toolkit/IIgnoreUITween.h"
#include "ui/toolkit/Tweener.h"
#include "ui/toolkit/UIButton.h"

#include "framework/text/StringFormat.h"
#include <cmath>

namespace Wobbly
{

namespace
{
Engine::Ref<GameUIManager>& SingletonRef()
{
    static Engine::Ref<GameUIManager> live;
    return live;
}

void Show(Engine::SceneObject* object, bool shown)
{
    if (object != nullptr)
        object->SetActive(shown);
}

template <class T> void Show(const Engine::Ref<T>& component, bool shown)
{
    if (T* c = component.Get())
        c->GetSceneObject()->SetActive(shown);
}

void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    Show(object.Get(), shown);
}

template <class T> bool Shown(const Engine::Ref<T>& component)
{
    const T* c = component.Get();
    return c != nullptr && c->GetSceneObject()->ActiveSelf();
}

Engine::Vector2 Flat(Engine::Vector3 v)
{
    return {v.x, v.y};
}

Engine::Image* ImageOfChild(Engine::Transform* parent, std::string_view name)
{
    Engine::Transform* child = parent != nullptr ? parent->Find(name) : nullptr;
    return child != nullptr ? child->GetSceneObject()->GetComponent<Engine::Image>() : nullptr;
}

void SetLabel(const Engine::Ref<Engine::LabelBase>& label, std::string_view text)
{
    if (Engine::LabelBase* l = label.Get())
        l->SetText(text);
}

void SetLabel(const Engine::Ref<Engine::RichText>& label, std::string_view text)
{
    if (Engine::RichText* l = label.Get())
        l->SetText(text);
}

void SetIcon(const Engine::Ref<Engine::Image>& icon, std::shared_ptr<const Engine::Sprite> sprite)
{
    if (Engine::Image* i = icon.Get())
        i->SetSprite(std::move(sprite));
}

std::shared_ptr<const Engine::Sprite> IconOf(const Engine::Ref<Engine::Image>& icon)
{
    const Engine::Image* i = icon.Get();
    return i != nullptr ? i->GetSprite() : nullptr;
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

// A virtual float tween on the tween library's default easing.
Engine::Tween FloatTween(float from, float to, float duration, std::function<void(float)> update)
{
    auto value = std::make_shared<float>(from);
    return Engine::Tweens::To([value]() { return *value; },
                              [value, update = std::move(update)](float v)
                              {
                                  *value = v;
                                  update(v);
                              },
                              to, duration);
}

void KillWithCompletion(Engine::Tween& tween)
{
    if (tween.IsPlaying())
        tween.Kill(true);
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

// ---------------- jump and attack buttons ----------------

bool GameUIManager::EnableMove() const
{
    const Joystick* stick = Joystick::Instance();
    return stick != nullptr && stick->GetSceneObject()->ActiveSelf();
}

void GameUIManager::SetEnableMove(bool enable)
{
    if (Joystick* stick = Joystick::Instance())
        stick->GetSceneObject()->SetActive(enable);
}

bool GameUIManager::EnableJump() const
{
    return Shown(JumpButton);
}

void GameUIManager::SetEnableJump(bool enable)
{
    Show(JumpButton, enable);
    RefreshAttackJumpBtnBg();
}

bool GameUIManager::EnableAttack() const
{
    return Shown(AttackButton);
}

void GameUIManager::SetEnableAttack(bool enable)
{
    if (AttackButton.Get() == nullptr)
        return;
    Show(AttackButton, enable);
    if (Engine::Animator* group = BtnsAnimator.Get())
        group->Play(_itemEnable ? "btnprop01" : "Empty");
    RefreshAttackJumpBtnBg();
}

void GameUIManager::RefreshAttackJumpBtnBg()
{
    if (Engine::Transform* group = _attackAndJumpBtnGroup.Get())
        group->GetSceneObject()->SetActive(EnableAttack() || EnableJump());
}

void GameUIManager::SetJumpEnable(bool isEnable)
{
    if (Engine::Button* b = JumpButton.Get())
        b->SetInteractable(isEnable);
    _jumpEnable = isEnable;
}

void GameUIManager::SetAttackEnable(bool isEnable)
{
    if (Engine::Button* b = AttackButton.Get())
        b->SetInteractable(isEnable);
    _attackEnable = isEnable;
}

void GameUIManager::JumpStart()
{
    if (_jumpEnable)
        if (CharacterInput* input = _input())
            input->JumpStart();
}

void GameUIManager::JumpEnd()
{
    if (_jumpEnable)
        if (CharacterInput* input = _input())
            input->JumpEnd();
}

void GameUIManager::AttackStart()
{
    if (_attackEnable)
        if (CharacterInput* input = _input())
            input->AttackStart();
}

void GameUIManager::AttackEnd()
{
    if (_attackEnable)
        if (CharacterInput* input = _input())
            input->AttackEnd();
}

void GameUIManager::SetAttackCD(float cd)
{
    Engine::Image* overlay = AttackCdImage.Get();
    if (overlay == nullptr)
        return;
    if (_AttackCdTween.IsActive())
        KillWithCompletion(_AttackCdTween);
    overlay->GetSceneObject()->SetActive(cd > 0.0f);
    if (!(cd > 0.0f))
        return;
    SetAttackBtnTouchAble(false);
    Engine::Ref<Engine::Image> image(overlay);
    Engine::Ref<GameUIManager> self(this);
    _AttackCdTween = FloatTween(cd, 0.0f, cd,
                                [image, cd](float v)
                                {
                                    if (Engine::Image* i = image.Get())
                                        i->SetFillAmount(v / cd);
                                });
    _AttackCdTween.OnComplete(
        [image, self]()
        {
            Show(image, false);
            if (GameUIManager* ui = self.Get())
                ui->SetAttackBtnTouchAble(true);
        });
}

void GameUIManager::SetAttackBtnTouchAble(bool touchable)
{
    if (Engine::CanvasGroup* group = AttackButtonCanvasGroup.Get())
        group->blocksRaycasts = touchable;
}

void GameUIManager::PlayJumpAttackCD(float time)
{
    Engine::Image* overlay = _doubleJumpCdImg.Get();
    if (overlay == nullptr)
        return;
    if (_doubleJumpCdAniTween.IsPlaying())
    {
        _doubleJumpCdAniTween.Kill();
        _doubleJumpCdAniTween = {};
    }
    overlay->GetSceneObject()->SetActive(true);
    Engine::Ref<Engine::Image> image(overlay);
    _doubleJumpCdAniTween = FloatTween(1.0f, 0.0f, time,
                                       [image](float v)
                                       {
                                           if (Engine::Image* i = image.Get())
                                               i->SetFillAmount(v);
                                       });
    _doubleJumpCdAniTween.OnComplete([image]() { Show(image, false); });
}

Engine::Vector3 GameUIManager::JumpBtnPos() const
{
    const Engine::Button* b = JumpButton.Get();
    return b != nullptr ? b->GetTransform()->Position() : Engine::Vector3::Zero();
}

Engine::Vector3 GameUIManager::AttackBtnPos() const
{
    const Engine::Button* b = AttackButton.Get();
    return b != nullptr ? b->GetTransform()->Position() : Engine::Vector3::Zero();
}

void GameUIManager::PlayJumpBtnEffect(bool isPlay)
{
    if (Engine::Transform* effect = _jumpBtnEffect.Get())
        effect->GetSceneObject()->SetActive(isPlay);
}

void GameUIManager::PlayAttackBtnEffect(bool isPlay)
{
    if (Engine::Transform* effect = _attackBtnEffect.Get())
        effect->GetSceneObject()->SetActive(isPlay);
}

void GameUIManager::SetJumpSprite(std::shared_ptr<const Engine::Sprite> sprite)
{
    SetIcon(_jumpIcon, std::move(sprite));
}

void GameUIManager::SetAttackSprite(std::shared_ptr<const Engine::Sprite> sprite)
{
    SetIcon(_attackIcon, std::move(sprite));
}

void GameUIManager::SetJumpSpriteVisible(bool visible)
{
    if (Engine::Image* icon = _jumpIcon.Get())
        icon->SetEnabled(visible);
}

void GameUIManager::SetJumpSkillSprite(std::shared_ptr<const Engine::Sprite> sprite)
{
    SetIcon(_jumpSkillIcon, std::move(sprite));
}

void GameUIManager::SetAttackSkillSprite(std::shared_ptr<const Engine::Sprite> sprite)
{
    SetIcon(_attackSkillIcon, std::move(sprite));
}

void GameUIManager::SetJumpSkillIconVisible(bool visible)
{
    Show(_jumpSkillIcon, visible);
}

void GameUIManager::SetAttackSkillIconVisible(bool visible)
{
    Show(_attackSkillIcon, visible);
}

std::shared_ptr<const Engine::Sprite> GameUIManager::GetJumpSkillNormalSprite() const
{
    return IconOf(_jumpSkillIcon);
}

std::shared_ptr<const Engine::Sprite> GameUIManager::GetAttackSkillNormalSprite() const
{
    return IconOf(_attackSkillIcon);
}

void GameUIManager::JumpBtnCrossFadeAlpha(float alpha, float duration)
{
    Engine::Image* icon = _jumpSkillIcon.Get();
    if (icon == nullptr)
        return;
    if (_jumpSkillIconTween.IsPlaying())
        _jumpSkillIconTween.Kill();
    Engine::Color target = Engine::Color::White();
    target.a = alpha;
    if (duration <= 0.0f)
    {
        icon->SetColor(target);
        return;
    }
    Engine::Color from = Engine::Color::White();
    from.a = icon->GetColor().a;
    icon->SetColor(from);
    Engine::Ref<Engine::Image> image(icon);
    _jumpSkillIconTween = Engine::Tweens::To(
        [image]() { return image.Get() != nullptr ? image->GetColor() : Engine::Color::White(); },
        [image](Engine::Color c)
        {
            if (Engine::Image* i = image.Get())
                i->SetColor(c);
        },
        target, duration);
}

void GameUIManager::SetAttackImg(const std::string& address)
{
    if (Engine::Image* icon = _attackIcon.Get())
        FrameWork::AssetAddressExt::LoadSpriteAsync(icon, address, false);
}

void GameUIManager::OpenMedalUI(const std::string& image, const std::string& name,
                                const std::string& baseMapAnimation)
{
    if (Engine::SceneObject* popup = MedalUIObject.Get())
        if (MedalUI* medal = popup->GetComponent<MedalUI>())
            medal->OpenMedalUI(image, name, baseMapAnimation);
}

void GameUIManager::SetPerspectiveUI(bool isActive)
{
    Show(perspectiveUI, isActive);
    if (isActive)
        if (Engine::ClipAnimation* clip = perspectiveAnim.Get())
            clip->Play("EF_perspective");
}

// ---------------- item button and aiming ----------------

ItemBase* GameUIManager::CurrentItem() const
{
    return dynamic_cast<ItemBase*>(_curItem.Get());
}

void GameUIManager::SetItem(ItemBase* item)
{
    _curItem = item;
    const bool has = item != nullptr;
    if (_enableSetItemIcon)
        if (Engine::Image* icon = ItemImage.Get())
        {
            if (has && !item->Icon().empty())
                FrameWork::AssetAddressExt::LoadSpriteAsync(icon, item->Icon(), false);
            else
                icon->SetSprite(nullptr);
        }
    if (Engine::Image* icon = ItemImage.Get())
        icon->SetEnabled(has);
    if (has)
    {
        if (Engine::Image* centre = ItemImageBg.Get())
        {
            if (!item->Icon().empty())
                FrameWork::AssetAddressExt::LoadSpriteAsync(centre, item->Icon(), false);
            else
                centre->SetSprite(nullptr);
        }
        _itemEnable = true;
        _showItemDragSlider = item->ShowSlideBar();
    }
    else
    {
        if (Engine::Image* centre = ItemImageBg.Get())
            centre->SetSprite(nullptr);
        OnUseItemEnd();
        _itemEnable = false;
        _showItemDragSlider = false;
    }
    if (Engine::Animator* group = BtnsAnimator.Get())
        group->Play(has ? "btnprop01" : "Empty");
    if (Engine::SceneObject* knob = MoveButton.Get())
        knob->GetTransform()->SetPosition({_cachePosition.x, _cachePosition.y, 0.0f});
    _itemStartedPress = false;
    if (has && item->type == GearItemType::UnLtdBomb)
        _enableSetItemIcon = false;
}

void GameUIManager::UseItemStart()
{
    if (CharacterInput* input = _input())
        input->onItemStartPress.Invoke();
}

void GameUIManager::UseItemEnd()
{
    if (!_itemStartedPress)
        return;
    _showItemDragSlider = false;
    if (Engine::SceneObject* cancel = Cancel.Get())
        if (Engine::Vector2::Distance(Flat(cancel->GetTransform()->Position()), _tempVector2) < kCancelRadius)
        {
            _needReset = true;
            if (Engine::SceneObject* ring = ItemButtonBg.Get())
                _tempVector2 = Flat(ring->GetTransform()->Position());
        }
    if (CharacterInput* input = _input())
        input->onItemEndPress.Invoke();
}

void GameUIManager::OnUseItemStart()
{
    if (!_itemEnable)
        return;
    GameFlowController* controller = GameFlowController::Instance();
    PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    if (local == nullptr)
        return;
    // A character put together after its creation finds its walker now.
    const AdvancedWalkerController* walker = local->GetController();
    if (walker == nullptr)
        walker = local->GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || walker->isPlayerOutOfControl || walker->IsBlockInput())
        return;
    if (_showItemDragSlider)
    {
        _angle = 0.0f;
        // Aiming turns the follow camera; without one there is nothing to lock.
        if (ICameraBinding* camera = ICameraBinding::instance())
        {
            camera->SetLocked(true);
            camera->SetTargetYValue(0.5f);
        }
        Show(ItemButtonBg, true);
        if (Engine::Image* icon = ItemImage.Get())
            if (Engine::Transform* holder = icon->GetTransform()->GetParent())
                holder->GetSceneObject()->SetActive(false);
        Show(Cancel, true);
        const float span = _itemButtonOffsetLimitMax.y - _itemButtonOffsetLimitMin.y;
        // Equal limits leave no range to divide: the press starts at the bottom.
        _propButtonVerticalRatio = span != 0.0f ? -_itemButtonOffsetLimitMin.y / span : 0.0f;
    }
    _itemStartedPress = true;
}

void GameUIManager::OnUseItemEnd()
{
    if (Engine::Image* icon = ItemImage.Get())
        if (Engine::Transform* holder = icon->GetTransform()->GetParent())
            holder->GetSceneObject()->SetActive(true);
    Show(ItemButtonBg, false);
    _itemStartedPress = false;
    Show(Cancel, false);
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->SetLocked(false);
    Show(MoveButton, false);
}

void GameUIManager::OnItemButtonDragging(Engine::PointerEventData& eventData)
{
    if (!_showItemDragSlider || !_itemStartedPress)
        return;
    const Engine::Vector2 p = eventData.position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    _tempVector2 = p;
    Engine::Image* centre = ItemImageBg.Get();
    Engine::SceneObject* knob = MoveButton.Get();
    if (centre == nullptr || knob == nullptr)
        return;
    const Engine::Vector2 c = Flat(centre->GetTransform()->Position());
    _cachePosition = c;
    if (!(_maxDistance > 0.0f))
        return;
    if (dynamic_cast<CorvidGameFlowManager_CannonHunt_UnBalanceGroup*>(CorvidGameFlowManager::instance) !=
        nullptr)
    {
        if (ICameraBinding* camera = ICameraBinding::instance())
            camera->SetLocked(true);
        knob->SetActive(true);
        const float dx = p.x - c.x;
        float knobX = p.x;
        float base = dx;
        if (std::fabs(dx) > _maxDistance)
        {
            knobX = dx > 0.0f ? c.x + _maxDistance : c.x - _maxDistance;
            base = _maxDistance;
        }
        const Engine::Vector2 k(knobX, c.y);
        knob->GetTransform()->SetPosition({k.x, k.y, 0.0f});
        _propButtonVerticalRatio = Engine::Vector2::Distance(k, c) / _maxDistance;
        const float magnitude = std::fabs(base) * (90.0f / _maxDistance);
        _angle = knobX > c.x ? magnitude : -magnitude;
        return;
    }
    const float d = Engine::Vector2::Distance(c, p);
    const Engine::Vector2 k = d <= _maxDistance ? p : c + (p - c).Normalized() * _maxDistance;
    knob->SetActive(d >= kKnobShowDistance);
    knob->GetTransform()->SetPosition({k.x, k.y, 0.0f});
    _propButtonVerticalRatio = Engine::Vector2::Distance(k, c) / _maxDistance;
    const Engine::Vector2 offset = k - c;
    const float lengths = offset.Magnitude();
    float degrees = 0.0f;
    if (!(lengths < 1e-15f))
        degrees = std::acos(std::clamp(Engine::Vector2::Dot(Engine::Vector2::Up(), offset) / lengths, -1.0f,
                                       1.0f)) *
                  57.29578f;
    _angle = k.x > c.x ? degrees : -degrees;
}

void GameUIManager::SetItemCd(float cd, bool raycastTarget)
{
    if (_itemProgressTween.IsPlaying())
        _itemProgressTween.Kill();
    Engine::Image* overlay = ItemCdImage.Get();
    if (overlay == nullptr)
        return;
    overlay->SetFillAmount(1.0f);
    overlay->GetSceneObject()->SetActive(false);
    if (cd > 0.0f)
    {
        overlay->GetSceneObject()->SetActive(true);
        overlay->SetRaycastTarget(raycastTarget);
        ResetItemCD(cd);
    }
}

void GameUIManager::ResetItemCD(float cd)
{
    const ItemBase* held = CurrentItem();
    if (held != nullptr && _disableMutiUseItemSet.contains(held->type))
        SetItemButtonEnable(false);
    Engine::Image* overlay = ItemCdImage.Get();
    const float from = overlay != nullptr ? overlay->FillAmount() : 1.0f;
    Engine::Ref<GameUIManager> self(this);
    _itemProgressTween = FloatTween(from, 0.0f, cd,
                                    [self](float v)
                                    {
                                        if (GameUIManager* ui = self.Get())
                                            ui->SetItemModeProgress(v);
                                    });
    _itemProgressTween.SetUpdate(Engine::TweenUpdateType::Frame, true);
    _itemProgressTween.OnComplete(
        [self]()
        {
            GameUIManager* ui = self.Get();
            if (ui == nullptr)
                return;
            if (Engine::Image* o = ui->ItemCdImage.Get())
            {
                o->SetFillAmount(1.0f);
                o->GetSceneObject()->SetActive(false);
            }
            ui->SetItemButtonEnable(true);
        });
}

void GameUIManager::SetItemButtonEnable(bool enable)
{
    if (Engine::CanvasGroup* group = ItemButtonCanvasGroup.Get())
        group->blocksRaycasts = enable;
}

void GameUIManager::SetItemModeProgress(float value)
{
    if (Engine::Image* overlay = ItemCdImage.Get())
        overlay->SetFillAmount(value);
}

void GameUIManager::SetItemIconByUnLtdBombPower(std::shared_ptr<const Engine::Sprite> sprite)
{
    Engine::Image* icon = ItemImage.Get();
    if (icon != nullptr && sprite != nullptr)
        icon->SetSprite(std::move(sprite));
}

void GameUIManager::SetPropNum(int32_t num, int32_t maxNum)
{
    if (GameUIItemProgress* bar = _gameUIItemProgress.Get())
        bar->SetPropNum(num, maxNum);
}

float GameUIManager::CameraYaw() const
{
    const ICameraBinding* camera = ICameraBinding::instance();
    if (camera == nullptr)
        return 0.0f;
    const Engine::Vector3 forward = camera->GetCameraForward();
    return std::atan2(forward.x, forward.z) * Engine::Mathf::Rad2Deg;
}

// ---------------- clock ----------------

void GameUIManager::UpdateGameTime(int32_t gt)
{
    if (_levelTime < 1)
        _levelTime = gt;
    // A first value of 0 leaves no total to divide by: ring and hand wait for one above 0.
    if (_levelTime > 0)
    {
        const float share = static_cast<float>(gt) / static_cast<float>(_levelTime);
        if (Engine::Image* ring = _gameEndTimeImage.Get())
            ring->SetFillAmount(share);
        if (Engine::Image* hand = _pointerImage.Get())
            hand->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, (100.0f - share * 100.0f) * 3.6f});
    }
    const int32_t s = gt;
    SetLabel(_gameCountingTenDigitsSecond, FrameWork::Format("{0}", s / 600));
    SetLabel(_gameCountingSingleDigitSecond, FrameWork::Format("{0}", (s / 60) % 10));
    SetLabel(_gameCountingSingleDigitMin, FrameWork::Format("{0}", (s % 60) / 10));
    SetLabel(_gameCountingTenDigitsMin, FrameWork::Format("{0}", s % 10));
    SetLabel(_gameCountingTimeText, FrameWork::Format("{0}", s));
    SetLabel(_gameCountingDownText, FrameWork::Format("{0:00}:{1:00}", s / 60, s % 60));
    OnGameTime(gt);
}

void GameUIManager::OnGameTime(int32_t gt)
{
    LoadMaterial();
    const Template::ILevelMode* row = GetLevelConfig();
    if (row == nullptr)
    {
        Engine::Log::Error(kNoLevelRowLine);
        return;
    }
    const uint32_t show = row->ShowGameTime();
    if (gt == 60)
    {
        if (show == 2)
        {
            SetYellowTeamMaterials();
            if (PlayerTipUI* tip = PlayerTipUIRef.Get())
                tip->ShowTimeTip(row->CountDown());
            if (Engine::ClipAnimation* clip = clockg1Animation.Get())
                clip->Play("Clockrun002");
        }
        return;
    }
    if (gt == 30)
    {
        if (show == 3)
        {
            SetYellowTeamMaterials();
            if (PlayerTipUI* tip = PlayerTipUIRef.Get())
                tip->ShowTimeTip(row->CountDown());
            Show(GameTimeGo, true);
        }
        return;
    }
    if (gt > 10 || show == 1)
        return;
    if (gt == 0)
        Show(_gameEndTimeText, false);
    else if (gt == 9)
    {
        Show(_gateTime, false);
        Show(_gameEndTimeText, true);
    }
    else if (gt == 10)
        if (PlayerTipUI* tip = PlayerTipUIRef.Get())
            tip->ShowTimeTip(10);
    if (Engine::ClipAnimation* clip = clockg1Animation.Get())
        clip->Play("Clockrun002");
    if (Engine::ClipAnimation* clip = TimeCountTenDigitsMinAnimation.Get())
        clip->Play("heartbeat");
    SetLabel(_gameEndTimeText, FrameWork::Format("{0}", gt));
    if (Engine::ClipAnimation* clip = _gameEndTimeTextAnimation.Get())
        clip->Play("heartbeat");
}

void GameUIManager::LoadMaterial()
{
    if (m_MaterialYellowTeam == nullptr)
        m_MaterialYellowTeam = Engine::SharedFontMaterial(kYellowMaterial);
    if (m_MaterialWornning == nullptr)
        m_MaterialWornning = Engine::SharedFontMaterial(kWarningMaterial);
}

void GameUIManager::StyleClockTexts(const std::shared_ptr<Engine::FontMaterial>& material, bool withMainText,
                                    const Engine::Color* colour)
{
    auto style = [&](const Engine::Ref<Engine::RichText>& ref, bool coloured)
    {
        Engine::RichText* text = ref.Get();
        if (text == nullptr)
            return;
        if (coloured && colour != nullptr)
            text->SetColor(*colour);
        text->SetFontSharedMaterial(material);
    };
    style(_gameCountingDownText, withMainText);
    for (const Engine::Ref<Engine::RichText>* digit :
         {&_gameCountingTenDigitsSecond, &_gameCountingSingleDigitSecond, &_gameCountingSingleDigitMin,
          &_gameCountingTenDigitsMin, &_gameCountingDoc})
        style(*digit, true);
}

void GameUIManager::SetYellowTeamMaterials()
{
    if (m_MaterialYellowTeam == nullptr)
        return;
    if (_yellowCopy == nullptr)
        _yellowCopy = std::make_shared<Engine::FontMaterial>(*m_MaterialYellowTeam);
    const Engine::Color white = Engine::Color::White();
    StyleClockTexts(_yellowCopy, true, &white);
}

void GameUIManager::SetWornningMaterials()
{
    if (m_MaterialWornning == nullptr)
        return;
    if (_warningCopy == nullptr)
        _warningCopy = std::make_shared<Engine::FontMaterial>(*m_MaterialWornning);
    const Engine::Color red = Engine::Color::Red();
    StyleClockTexts(_warningCopy, false, &red);
}

} // namespace Wobbly
