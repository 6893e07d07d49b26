#pragma once
// The phone's battle screen: one component on the root of the "Gameplayui" object, which the battle
// controller makes once per battle on a client and keeps across levels. It runs the waiting panel, the
// per-level phases (camera intro, count-down, play, level over, team-mate display, spectating), the
// show and hide of the whole interface, the jump and attack buttons with their cool-downs and skill
// icons, the item button with aiming and cool-downs, and the game clock. Everything below the interface
// reaches it through the interfaces it installs while it lives (aim input, the item button's state).
// Main thread only.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventData.h"
#include "items/ThrownItemSupport.h"
#include "match/common/GameEventAdapter.h"
#include "player/items/GearItemType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class Button;
class CanvasGroup;
class ClipAnimation;
class FieldVisitor;
class Image;
class LabelBase;
class ObjectTemplate;
class RectTransform;
class RichText;
class SceneObject;
class Sprite;
class Transform;
struct FontMaterial;
} // namespace Engine

namespace FrameWork
{
class UIButton;
namespace Tween
{
class Tweener;
}
} // namespace FrameWork

namespace Wobbly
{
namespace Template
{
class ILevelMode;
}
class CharacterInput;
class GameUIItemProgress;
class BattlePresentation;
class ItemBase;
} // namespace Wobbly

class GameUIBattleMessage;
class MedalUI;
class PlayerTipUI;

namespace Wobbly
{

class GameUIManager : public Engine::Component, public IItemAimInput
{
public:
    static constexpr float kWaitingFirstStep = 1.0f;
    static constexpr float ShowTimeWait = 0.8f;
    static constexpr float kMaskHideDelay = 30.0f;
    static constexpr float kMessageHideDelay = 2.0f;
    static constexpr float kCancelRadius = 41.0f;
    static constexpr float kKnobShowDistance = 50.0f;
    static constexpr const char* kWaitingKey = "UI_GAMEPLAY_PREPARE_Waiting";
    static constexpr const char* kEventSystemAddress = "EventSystem";
    static constexpr const char* kYellowMaterial = "TeamFontMaterial_yellowteam";
    static constexpr const char* kWarningMaterial = "TeamFontMaterial_wornning";
    static constexpr const char* kNoLevelRowLine =
        "LevelConfig is Null,if it's not Newbie level,Please check!!!";

    // The live interface, or null.
    static GameUIManager* singleton();

    GameUIManager();
    ~GameUIManager() override;

    // ---------------- set in the template ----------------
    Engine::Ref<Engine::Button> JumpButton;
    Engine::Ref<Engine::Button> AttackButton;
    Engine::Ref<FrameWork::UIButton> ItemButton;
    Engine::Ref<Engine::SceneObject> MoveButton;
    Engine::Ref<Engine::SceneObject> ItemButtonBg;
    Engine::Ref<Engine::Animator> BtnsAnimator;
    Engine::Ref<Engine::SceneObject> Cancel;
    Engine::Ref<Engine::SceneObject> BlackMask;
    Engine::Ref<Engine::SceneObject> MedalUIObject;
    Engine::Ref<Engine::Image> ItemCdImage;
    Engine::Ref<Engine::Image> AttackCdImage;
    Engine::Ref<Engine::Image> ItemImage;
    Engine::Ref<Engine::Image> ItemImageBg;
    Engine::Ref<Engine::Image> InkImage;
    std::string countTemplate;
    Engine::Ref<Engine::LabelBase> matchingNumText;
    Engine::Ref<Engine::SceneObject> MatchObject;
    Engine::Ref<PlayerTipUI> PlayerTipUIRef;
    Engine::Ref<Engine::ClipAnimation> TimeCountTenDigitsMinAnimation;
    Engine::Ref<Engine::ClipAnimation> clockg1Animation;
    Engine::Ref<Engine::ClipAnimation> zzallAnimation;
    Engine::Ref<Engine::SceneObject> GameTimeGo;
    Engine::Ref<Engine::SceneObject> _systemGo;
    Engine::Ref<Engine::Button> _exitGame;
    Engine::Ref<Engine::LabelBase> _waitingText;
    Engine::Ref<Engine::RichText> _gameCountingDownText;
    Engine::Ref<Engine::RichText> _gameCountingTenDigitsSecond;
    Engine::Ref<Engine::RichText> _gameCountingSingleDigitSecond;
    Engine::Ref<Engine::RichText> _gameCountingDoc;
    Engine::Ref<Engine::RichText> _gameCountingSingleDigitMin;
    Engine::Ref<Engine::RichText> _gameCountingTenDigitsMin;
    Engine::Ref<Engine::LabelBase> _gameCountingTimeText;
    Engine::Ref<Engine::SceneObject> _gateTime;
    Engine::Ref<Engine::LabelBase> _gameEndTimeText;
    Engine::Ref<Engine::ClipAnimation> _gameEndTimeTextAnimation;
    Engine::Ref<Engine::Image> _gameEndTimeImage;
    Engine::Ref<Engine::Image> _pointerImage;
    Engine::Ref<Engine::SceneObject> perspectiveUI;
    Engine::Ref<Engine::ClipAnimation> perspectiveAnim;
    std::string m_GameUIBattleMessageRef;
    Engine::Ref<GameUIItemProgress> _gameUIItemProgress;
    Engine::Vector2 _itemButtonOffsetLimitMax;
    Engine::Vector2 _itemButtonOffsetLimitMin;

    void Fields(Engine::FieldVisitor& f);

    // ---------------- life cycle ----------------
    void OnCreated() override;
    void OnBegin() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // ---------------- the interface and its phases ----------------
    void SetGameUIManagerEnable(bool enable);
    // The last show or hide asked of the whole interface.
    bool InterfaceShown() const { return _shown; }
    void SetExitBtnEnable(bool enable);
    void UpdateMatchingNum(int32_t num);
    Engine::Routine UpdateWaitingObject();
    void Register();
    void GetTweeners();
    const std::vector<Engine::Ref<FrameWork::Tween::Tweener>>& Tweeners() const { return _tweeners; }
    const Template::ILevelMode* GetLevelConfig() const;
    void SetLevelTarget();
    void CountDown();
    void SetGameMessageEnable(bool isEnable);
    void DoHideGameMessage();
    void ClearGameMessage();
    void OnUpDatelevelTime();
    void OnExitGame();
    void OnClientCameraAnimation();
    void OnClientCount();
    void OnClientGameStart();
    void OnClientLevelOver(const std::string& data);
    void OnDisplayTeamMates();
    void OnClientEnterObserve();
    void OnClientStopObserve();
    GameUIBattleMessage* BattleMessageFeed() const;
    // What the lower folders reach of this screen (none on a dedicated server). A stand-in that keeps a
    // seam of its own hands the screen's part of each call on through it.
    BattlePresentation* Presentation() const { return _presentation.get(); }
    // The live screen's presentation, or null.
    static BattlePresentation* ScreenPresentation();
    bool WaitingRunning() const { return _waitingRoutine.IsRunning(); }
    // The count-down display made at the last count, while it is up.
    Engine::SceneObject* CountDisplay() const { return _countDisplay.Get(); }

    // ---------------- jump and attack buttons ----------------
    bool EnableMove() const;
    void SetEnableMove(bool enable);
    bool EnableJump() const;
    void SetEnableJump(bool enable);
    bool EnableAttack() const;
    void SetEnableAttack(bool enable);
    void RefreshAttackJumpBtnBg();
    void SetJumpEnable(bool isEnable);
    void SetAttackEnable(bool isEnable);
    void JumpStart();
    void JumpEnd();
    void AttackStart();
    void AttackEnd();
    void SetAttackCD(float cd);
    void SetAttackBtnTouchAble(bool touchable);
    void PlayJumpAttackCD(float time);
    Engine::Vector3 JumpBtnPos() const;
    Engine::Vector3 AttackBtnPos() const;
    void PlayJumpBtnEffect(bool isPlay);
    void PlayAttackBtnEffect(bool isPlay);
    void SetJumpSprite(std::shared_ptr<const Engine::Sprite> sprite);
    void SetAttackSprite(std::shared_ptr<const Engine::Sprite> sprite);
    void SetJumpSpriteVisible(bool visible);
    void SetJumpSkillSprite(std::shared_ptr<const Engine::Sprite> sprite);
    void SetAttackSkillSprite(std::shared_ptr<const Engine::Sprite> sprite);
    void SetJumpSkillIconVisible(bool visible);
    void SetAttackSkillIconVisible(bool visible);
    std::shared_ptr<const Engine::Sprite> GetJumpSkillNormalSprite() const;
    std::shared_ptr<const Engine::Sprite> GetAttackSkillNormalSprite() const;
    void JumpBtnCrossFadeAlpha(float alpha, float duration);
    void SetAttackImg(const std::string& address);
    void OpenMedalUI(const std::string& image, const std::string& name, const std::string& baseMapAnimation);
    void SetPerspectiveUI(bool isActive);
    bool AttackCdRunning() const { return _AttackCdTween.IsPlaying(); }

    // ---------------- item button and aiming ----------------
    void SetItem(ItemBase* item);
    void UseItemStart();
    void UseItemEnd();
    void OnUseItemStart();
    void OnUseItemEnd();
    void OnItemButtonDragging(Engine::PointerEventData& eventData);
    void SetItemCd(float cd, bool raycastTarget);
    void ResetItemCD(float cd);
    void SetItemButtonEnable(bool enable);
    void SetItemModeProgress(float value);
    void SetModifyItemIcon(bool enable) { _enableSetItemIcon = enable; }
    void SetItemIconByUnLtdBombPower(std::shared_ptr<const Engine::Sprite> sprite);
    void SetPropNum(int32_t num, int32_t maxNum);
    float Angle() const { return _angle; }
    bool NeedReset() const { return _needReset; }
    void SetNeedReset(bool value) { _needReset = value; }
    bool ItemHeld() const { return _itemEnable; }
    bool ItemPressed() const { return _itemStartedPress; }
    ItemBase* CurrentItem() const;
    float MaxDistance() const { return _maxDistance; }

    // ---- IItemAimInput ----
    float CameraYaw() const override;
    float ItemDragAngle() const override { return _angle; }
    float PropButtonVerticalRatio() const override { return _propButtonVerticalRatio; }

    // ---------------- clock ----------------
    void UpdateGameTime(int32_t gt);
    void OnGameTime(int32_t gt);
    void LoadMaterial();
    void SetYellowTeamMaterials();
    void SetWornningMaterials();
    void ShowTimeInfo(int32_t) {}
    int32_t LevelTime() const { return _levelTime; }

private:
    void EventTriggerRegister(Engine::Button* button, bool pointerDown, std::function<void()> action);
    void StyleClockTexts(const std::shared_ptr<Engine::FontMaterial>& material, bool withMainText,
                         const Engine::Color* colour);

    CharacterInput* _input() const;
    Engine::Ref<CharacterInput> m_characterInput;
    int _itemStartListener = -1;
    int _itemEndListener = -1;
    Engine::Ref<Engine::Transform> _jumpBtnEffect;
    Engine::Ref<Engine::Transform> _attackBtnEffect;
    Engine::Ref<Engine::Image> _attackIcon;
    Engine::Ref<Engine::Image> _attackSkillIcon;
    Engine::Ref<Engine::Image> _jumpIcon;
    Engine::Ref<Engine::Image> _jumpSkillIcon;
    Engine::Ref<Engine::Image> _doubleJumpCdImg;
    Engine::Ref<Engine::Transform> _attackAndJumpBtnGroup;
    Engine::Ref<Engine::CanvasGroup> AttackButtonCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> ItemButtonCanvasGroup;
    Engine::Tween _doubleJumpCdAniTween;
    Engine::Tween _AttackCdTween;
    Engine::Tween _gameMessageTween;
    Engine::Tween _jumpSkillIconTween;
    Engine::Tween _itemProgressTween;
    std::vector<Engine::Ref<FrameWork::Tween::Tweener>> _tweeners;
    Engine::Ref<GameUIBattleMessage> m_GameUIBattleMessage;
    bool _feedPending = false;
    std::string _defaultWaitingText;
    Engine::RoutineHandle _waitingRoutine;
    int32_t _levelTime = 0;
    std::set<GearItemType> _disableMutiUseItemSet{GearItemType::UnLtdAcceleratedShoe,
                                                  GearItemType::AcceleratedShoe};
    Engine::Ref<Engine::RectTransform> _cachedRectTransform;
    Engine::Vector2 _cachePosition;
    Engine::Vector2 _tempVector2;
    float _maxDistance = 0.0f;
    float _angle = 0.0f;
    float _propButtonVerticalRatio = 0.0f;
    bool _needReset = false;
    bool _itemEnable = false;
    Engine::Ref<Engine::Component> _curItem;
    bool _showItemDragSlider = false;
    bool _itemStartedPress = false;
    bool _enableSetItemIcon = true;
    bool _shown = false;
    Engine::Ref<Engine::SceneObject> _countDisplay;
    bool _jumpEnable = true;
    bool _attackEnable = true;
    std::shared_ptr<Engine::FontMaterial> m_MaterialYellowTeam;
    std::shared_ptr<Engine::FontMaterial> m_MaterialWornning;
    // One copy of each warning look, made at its first use and shared by the clock texts after.
    std::shared_ptr<Engine::FontMaterial> _yellowCopy;
    std::shared_ptr<Engine::FontMaterial> _warningCopy;
    EventSubscriptions _hub;
    std::unique_ptr<BattlePresentation> _presentation;
};

} // namespace Wobbly
