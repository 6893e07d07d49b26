#pragma once
// What the characters, the item slot, the items, the level flows and the level grid reach of the battle
// screen while it lives: the effects (PlayerEffectSeams), the jump, attack and item buttons with their
// icons and cool-downs, the item count bar, the medal popup, the ink overlay, the follow camera
// (ICameraBinding, when the process has one) and the sounds. GameUIManager makes one for its life on a
// client or host, never on a dedicated server. Each seam is taken only while no presentation holds it:
// the headless client's own stand-ins (its scripted thumbs, its line-writing level presentation) outlive
// the screen, so they keep their seams and nothing is left pointing at a destroyed one. Main thread only.
#include "engine/tween/Tween.h"
#include "modes/team/CorvidGameFlowManager_Bulb.h"
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "modes/tutorial/TutorialServices.h"
#include "player/walker/WalkerHooks.h"
#include "ui/avatar/PlayerEffectSeams.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Wobbly
{

class GameUIManager;

class BattlePresentation final : public PlayerEffectSeams,
                                 public IWalkerPresentation,
                                 public IHuntPresentation,
                                 public ICannonHuntPresentation,
                                 public IBulbPresentation,
                                 public INewbiePresentation
{
public:
    // Takes every seam that is empty; a dedicated server's process takes none.
    explicit BattlePresentation(GameUIManager& ui);
    // Gives back the seams it took.
    ~BattlePresentation() override;
    BattlePresentation(const BattlePresentation&) = delete;
    BattlePresentation& operator=(const BattlePresentation&) = delete;

    // ---- ICharacterPresentation ----
    void SetAttackImg(const std::string& address) override;
    std::string GetAttackSkillNormalSprite() override;
    std::string GetJumpSkillNormalSprite() override;
    void SetAttackSkillSprite(const std::string& image) override;
    void SetJumpSkillSprite(const std::string& image) override;
    void SetAttackSkillIconVisible(bool visible) override;
    void SetJumpSkillIconVisible(bool visible) override;
    void SetJumpSpriteVisible(bool visible) override;
    void JumpBtnCrossFadeAlpha(float alpha, float duration) override;
    void PlayAttackBtnEffect(bool on) override;
    void PlayJumpBtnEffect(bool on) override;
    void ShowInkImage(bool visible) override;
    std::string InkSkinMaterial() override;
    void CleanInkImage(float cleanTime) override;
    void OpenMedalUI(const std::string& image, const std::string& name, const std::string& baseMap) override;
    std::string LoadIconSp(const std::string& address) override;
    void ResetCamera(Engine::Transform* target) override;
    void PlayBornSound(Engine::Transform* follow) override;
    // The debug overlay is a development tool; the battle screen has none.
    void SetDebugTimeText(const std::string&) override {}

    // ---- IItemSlotPresentation ----
    bool NeedReset() const override;
    void ClearNeedReset() override;
    // The tank's gun camera belongs to the tank gear, which the screen does not reach.
    void BeginTankCannonAim(Engine::SceneObject&) override {}
    void EndTankCannonAim(Engine::SceneObject&) override {}

    // ---- IItemPresentation ----
    void SetItemCd(float seconds, bool blockTouch) override;

    // ---- IStatusItemPresentation ----
    void SetPerspectiveUI(bool shown) override;
    // The headless screen draws no renderer passes.
    bool SetRenderPassActive(const std::string&, bool) override { return false; }

    // ---- IItemBattlePresentation ----
    void SetItemNum(int32_t stock, int32_t maximum) override;
    void StartCoolDown(float seconds) override;
    void SetItemIcon(const std::string& icon) override;
    void OpenPropTips(PlayerBase&, const std::string&, int32_t, float) override {}
    void DestroyPropTips() override {}

    // ---- IRacePresentation ----
    void PlayVictory() override;
    void SetPropNum(int32_t current, int32_t maximum) override;

    // ---- IWalkerPresentation ----
    Engine::Transform* MainCameraTransform() override;
    IJoystick* Joystick() override;
    bool HasFollowCamera() override;
    void SetCameraControllable(bool controllable) override;
    void EnableFollowCamera() override;
    void FollowWithWorldUp() override;
    void DeadZoneOut() override;
    void DeadZoneIn() override;
    void SetAttackCD(float seconds) override;
    void PlayJumpAttackCD(float seconds) override;
    void HideInkOverlay() override;
    void PlaySound(WalkerSound sound, Engine::Transform* follow) override;
    void PlaySoundAt(WalkerSound sound, Engine::Vector3 position) override;
    void PlaySound(std::string_view soundTypeName, Engine::Transform* follow) override;

    // ---- IHuntPresentation ----
    void SetAttackEnable(bool enabled) override;

    // ---- ICannonHuntPresentation, IBulbPresentation ----
    // The orbit limits, heights and aim offsets are the level camera's own rig settings, which
    // ICameraBinding does not reach: the screen locks the follow camera and leaves the rig.
    void LimitOrbit(float, float) override {}
    void LockCannonCamera(float top, float middle, float bottom, Engine::Vector3 aimOffset) override;
    void SetJumpAndAttackButtons(bool enabled) override;
    void FollowLocalCharacter() override;
    void ShowLevelTimer() override;

    // ---- INewbiePresentation ----
    bool EnableMove() const override;
    void SetEnableMove(bool enable) override;
    bool EnableJump() const override;
    void SetEnableJump(bool enable) override;
    bool EnableAttack() const override;
    void SetEnableAttack(bool enable) override;

private:
    // One bit per seam taken.
    enum Seam : uint32_t
    {
        Character = 1u << 0,
        ItemSlot = 1u << 1,
        Item = 1u << 2,
        StatusItem = 1u << 3,
        ItemBattle = 1u << 4,
        Race = 1u << 5,
        Territory = 1u << 6,
        Walker = 1u << 7,
        Hunt = 1u << 8,
        CannonHunt = 1u << 9,
        Bulb = 1u << 10,
        Newbie = 1u << 11,
    };

    GameUIManager& _ui;
    uint32_t _taken = 0;
    Engine::Tween _inkTween;
};

} // namespace Wobbly
