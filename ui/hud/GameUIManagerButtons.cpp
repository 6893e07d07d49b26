/*
 * Drives the jump and attack buttons, the stick's visibility, the skill icons, the cool-down
 * overlays and two popups. A button's visibility, its press flag and, for attack, its touchability
 * are separate switches: the press flag gates the calls into CharacterInput, and the attack
 * cool-down takes touches away when it starts and gives them back when its tween completes.
 * Widgets are looked up through Ref fields on each call, so a missing one turns the call into a
 * no-op or a default value.
 */
#include "ui/hud/GameUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/loading/AssetAddressExt.h"
#include "player/walker/CharacterInput.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/GameUIManagerParts.h"
#include "ui/hud/Joystick.h"

namespace Wobbly
{

using namespace GameUIManagerParts;

namespace
{
// Reads the object's own active flag, not its parents', so a button still counts as shown while
// something above it is hidden. A missing component counts as hidden.
template <class T> bool Shown(const Engine::Ref<T>& component)
{
    const T* c = component.Get();
    return c != nullptr && c->GetSceneObject()->ActiveSelf();
}

void SetIcon(const Engine::Ref<Engine::Image>& icon, std::shared_ptr<const Engine::Sprite> sprite)
{
    if (Engine::Image* i = icon.Get())
        i->SetSprite(std::move(sprite));
}

// Null means either that the image is missing or that it has no sprite; callers cannot tell which.
std::shared_ptr<const Engine::Sprite> IconOf(const Engine::Ref<Engine::Image>& icon)
{
    const Engine::Image* i = icon.Get();
    return i != nullptr ? i->GetSprite() : nullptr;
}
} // namespace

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
    // The animation depends on the held item, not on enable, and is picked from the same two
    // states as in SetItem.
    if (Engine::Animator* group = BtnsAnimator.Get())
        group->Play(_itemEnable ? "btnprop01" : "Empty");
    RefreshAttackJumpBtnBg();
}

// Must run after a button's visibility changes, since it derives the group's state from the
// buttons' own flags: jump hidden with attack shown keeps the group, both hidden removes it.
void GameUIManager::RefreshAttackJumpBtnBg()
{
    if (Engine::Transform* group = _attackAndJumpBtnGroup.Get())
        group->GetSceneObject()->SetActive(EnableAttack() || EnableJump());
}

void GameUIManager::SetJumpEnable(bool isEnable)
{
    if (Engine::Button* b = JumpButton.Get())
        b->SetInteractable(isEnable);
    // The flag is recorded even without a button, because JumpStart and JumpEnd test it rather
    // than the button's interactable state.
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

// Starts, restarts or ends the attack cool-down of cd seconds. A cd of 0 or below just ends a
// running one, and so does NaN, for which !(cd > 0) is also true.
void GameUIManager::SetAttackCD(float cd)
{
    Engine::Image* overlay = AttackCdImage.Get();
    if (overlay == nullptr)
        return;
    // Finishing the old tween must come first: its completion hides the overlay and gives touches
    // back, which would undo the lines below if it ran after them.
    if (_AttackCdTween.IsActive())
        KillWithCompletion(_AttackCdTween);
    overlay->GetSceneObject()->SetActive(cd > 0.0f);
    if (!(cd > 0.0f))
        return;
    SetAttackBtnTouchAble(false);
    Engine::Ref<Engine::Image> image(overlay);
    Engine::Ref<GameUIManager> self(this);
    // The value falls from cd to 0 and is divided by cd for the fill: with cd 2, a value of 0.5
    // fills a quarter of the overlay.
    _AttackCdTween = FloatTween(cd, 0.0f, cd,
                                [image, cd](float v)
                                {
                                    if (Engine::Image* i = image.Get())
                                        i->SetFillAmount(v / cd);
                                });
    // The callbacks keep Refs and test them on each run, since the tween can outlast the screen
    // that started it.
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
    // Unlike the attack cool-down, this one is killed without its completion: the overlay is shown
    // again right below, and no touch state depends on it.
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

// A missing button gives the zero vector, the same answer as a button placed at the origin.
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

// Switches the Image component alone, while SetJumpSkillIconVisible switches the whole scene
// object.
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

// Fades the jump skill icon to alpha over duration seconds, with its colour forced to white. A new
// fade starts from the alpha the killed one had reached: at 0.8, a call with 0.25 runs from 0.8 to
// 0.25.
void GameUIManager::JumpBtnCrossFadeAlpha(float alpha, float duration)
{
    Engine::Image* icon = _jumpSkillIcon.Get();
    if (icon == nullptr)
        return;
    if (_jumpSkillIconTween.IsPlaying())
        _jumpSkillIconTween.Kill();
    Engine::Color target = Engine::Color::White();
    target.a = alpha;
    // Sets the colour directly, so no tween is started with a zero or negative length.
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
    // The clip is played after the overlay has been shown; hiding starts no animation.
    if (isActive)
        if (Engine::ClipAnimation* clip = perspectiveAnim.Get())
            clip->Play("EF_perspective");
}

} // namespace Wobbly
