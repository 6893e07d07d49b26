/*
 * Puts one object behind a set of global presentation seats, through which gameplay code drives
 * the battle screen. Construction claims the seats that are free and notes each in a bit mask;
 * destruction goes through the same mask to free them. In between, requests about buttons, icons
 * and items are passed on to GameUIManager, camera requests to ICameraBinding or the engine's main
 * camera, and sounds to GameSoundPlayer. Besides the mask, the only state kept here is the ink
 * fade tween, which has to be ended before the overlay is shown, hidden or faded again.
 */
#include "ui/hud/BattlePresentation.h"

#include "engine/camera/Camera.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/loading/ResourceLoader.h"
#include "match/common/ICameraBinding.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/PlayerBase.h"
#include "ui/hud/GameUIManager.h"
#include "ui/hud/Joystick.h"

namespace Wobbly
{

namespace
{

// Claims a seat for self only while nobody holds it, and reports whether it did. The caller has to
// keep that answer, because a refused claim leaves the earlier holder in place.
template <typename Seat> bool TakeIfEmpty(Seat* self)
{
    if (Seat::Current() != nullptr)
        return false;
    Seat::SetCurrent(self);
    return true;
}

// Clears the seat only if self is still the holder. A presentation set since then stays, where a
// plain reset to null would cut it off.
template <typename Seat> void GiveBack(Seat* self)
{
    if (Seat::Current() == self)
        Seat::SetCurrent(nullptr);
}

// An empty address yields null without asking the loader, and the setters below hand that null on
// to GameUIManager.
std::shared_ptr<const Engine::Sprite> SpriteAt(const std::string& address)
{
    return address.empty() ? nullptr : FrameWork::ResourceLoader::Load<Engine::Sprite>(address);
}

// A missing sprite becomes an empty string, so the two getters below need no null check of their
// own.
std::string NameOf(const std::shared_ptr<const Engine::Sprite>& sprite)
{
    return sprite != nullptr ? sprite->name : std::string();
}

} // namespace

BattlePresentation::BattlePresentation(GameUIManager& ui) : _ui(ui)
{
    // A server process leaves here with _taken at 0, so the destructor has no seat to give back.
    if (Corvid::Network::NetworkBehaviorAdapter::RuntimeType == RuntimeType::server)
        return;
    // Records a bit only for a claim that succeeded. If ItemSlot and Race were the only free
    // seats, _taken would end as (1 << 1) | (1 << 5) = 34.
    auto take = [this](bool taken, Seam seam)
    {
        if (taken)
            _taken |= seam;
    };
    // The template argument is spelled out so that this converts to the matching base pointer. A
    // further interface needs a bit in Seam, a line here and its counterpart in the destructor.
    take(TakeIfEmpty<ICharacterPresentation>(this), Character);
    take(TakeIfEmpty<IItemSlotPresentation>(this), ItemSlot);
    take(TakeIfEmpty<IItemPresentation>(this), Item);
    take(TakeIfEmpty<IStatusItemPresentation>(this), StatusItem);
    take(TakeIfEmpty<IItemBattlePresentation>(this), ItemBattle);
    take(TakeIfEmpty<IRacePresentation>(this), Race);
    take(TakeIfEmpty<ITerritoryEffects>(this), Territory);
    take(TakeIfEmpty<IWalkerPresentation>(this), Walker);
    take(TakeIfEmpty<IHuntPresentation>(this), Hunt);
    take(TakeIfEmpty<ICannonHuntPresentation>(this), CannonHunt);
    take(TakeIfEmpty<IBulbPresentation>(this), Bulb);
    take(TakeIfEmpty<INewbiePresentation>(this), Newbie);
}

BattlePresentation::~BattlePresentation()
{
    // The fade's callbacks hold a Ref to the image and a copied colour, not this object; the tween
    // is stopped here so that it does not run on past the presentation.
    _inkTween.Kill();
    // A seat refused at construction has no bit and is skipped; for the others GiveBack still
    // checks who holds the seat now.
    if (_taken & Character)
        GiveBack<ICharacterPresentation>(this);
    if (_taken & ItemSlot)
        GiveBack<IItemSlotPresentation>(this);
    if (_taken & Item)
        GiveBack<IItemPresentation>(this);
    if (_taken & StatusItem)
        GiveBack<IStatusItemPresentation>(this);
    if (_taken & ItemBattle)
        GiveBack<IItemBattlePresentation>(this);
    if (_taken & Race)
        GiveBack<IRacePresentation>(this);
    if (_taken & Territory)
        GiveBack<ITerritoryEffects>(this);
    if (_taken & Walker)
        GiveBack<IWalkerPresentation>(this);
    if (_taken & Hunt)
        GiveBack<IHuntPresentation>(this);
    if (_taken & CannonHunt)
        GiveBack<ICannonHuntPresentation>(this);
    if (_taken & Bulb)
        GiveBack<IBulbPresentation>(this);
    if (_taken & Newbie)
        GiveBack<INewbiePresentation>(this);
}

// ---------------- buttons, icons and popups ----------------

void BattlePresentation::SetAttackImg(const std::string& address)
{
    _ui.SetAttackImg(address);
}

// Gives the sprite's name rather than the sprite, or an empty string when there is none.
std::string BattlePresentation::GetAttackSkillNormalSprite()
{
    return NameOf(_ui.GetAttackSkillNormalSprite());
}

std::string BattlePresentation::GetJumpSkillNormalSprite()
{
    return NameOf(_ui.GetJumpSkillNormalSprite());
}

// Loads the sprite here from its address, unlike SetAttackImg, which passes the address itself on.
void BattlePresentation::SetAttackSkillSprite(const std::string& image)
{
    _ui.SetAttackSkillSprite(SpriteAt(image));
}

void BattlePresentation::SetJumpSkillSprite(const std::string& image)
{
    _ui.SetJumpSkillSprite(SpriteAt(image));
}

void BattlePresentation::SetAttackSkillIconVisible(bool visible)
{
    _ui.SetAttackSkillIconVisible(visible);
}

void BattlePresentation::SetJumpSkillIconVisible(bool visible)
{
    _ui.SetJumpSkillIconVisible(visible);
}

void BattlePresentation::SetJumpSpriteVisible(bool visible)
{
    _ui.SetJumpSpriteVisible(visible);
}

void BattlePresentation::JumpBtnCrossFadeAlpha(float alpha, float duration)
{
    _ui.JumpBtnCrossFadeAlpha(alpha, duration);
}

void BattlePresentation::PlayAttackBtnEffect(bool on)
{
    _ui.PlayAttackBtnEffect(on);
}

void BattlePresentation::PlayJumpBtnEffect(bool on)
{
    _ui.PlayJumpBtnEffect(on);
}

void BattlePresentation::OpenMedalUI(const std::string& image, const std::string& name,
                                     const std::string& baseMap)
{
    _ui.OpenMedalUI(image, name, baseMap);
}

// Loads the sprite only to learn whether it can be had: the address comes back unchanged on
// success, and an empty string means there is no such icon.
std::string BattlePresentation::LoadIconSp(const std::string& address)
{
    return SpriteAt(address) != nullptr ? address : std::string();
}

void BattlePresentation::SetAttackEnable(bool enabled)
{
    _ui.SetAttackEnable(enabled);
}

// Puts both buttons in the same state; SetEnableJump and SetEnableAttack change one alone.
void BattlePresentation::SetJumpAndAttackButtons(bool enabled)
{
    _ui.SetEnableJump(enabled);
    _ui.SetEnableAttack(enabled);
}

bool BattlePresentation::EnableMove() const
{
    return _ui.EnableMove();
}

void BattlePresentation::SetEnableMove(bool enable)
{
    _ui.SetEnableMove(enable);
}

bool BattlePresentation::EnableJump() const
{
    return _ui.EnableJump();
}

void BattlePresentation::SetEnableJump(bool enable)
{
    _ui.SetEnableJump(enable);
}

bool BattlePresentation::EnableAttack() const
{
    return _ui.EnableAttack();
}

void BattlePresentation::SetEnableAttack(bool enable)
{
    _ui.SetEnableAttack(enable);
}

void BattlePresentation::ShowLevelTimer()
{
    if (Engine::SceneObject* clock = _ui.GameTimeGo.Get())
        clock->SetActive(true);
}

void BattlePresentation::SetPerspectiveUI(bool shown)
{
    _ui.SetPerspectiveUI(shown);
}

void BattlePresentation::SetAttackCD(float seconds)
{
    _ui.SetAttackCD(seconds);
}

void BattlePresentation::PlayJumpAttackCD(float seconds)
{
    _ui.PlayJumpAttackCD(seconds);
}

// ---------------- ink overlay ----------------

void BattlePresentation::ShowInkImage(bool visible)
{
    Engine::Image* ink = _ui.InkImage.Get();
    if (ink == nullptr)
        return;
    // A fade under way ends first, giving the overlay its own colour back.
    _inkTween.Kill(true);
    // Has to follow the Kill: completing a fade switches the image off, so the requested state
    // must be applied last to win.
    ink->GetSceneObject()->SetActive(visible);
}

// Walks from the match to the local player to its effect spawner; a gap at any step gives an empty
// string.
std::string BattlePresentation::InkSkinMaterial()
{
    ICharacterMatch* match = ICharacterMatch::Current();
    PlayerBase* local = match != nullptr ? match->LocalPlayer() : nullptr;
    PlayerEffectSpawn* spawner = local != nullptr ? SpawnerOf(*local) : nullptr;
    return spawner != nullptr ? spawner->InkSkinMat() : std::string();
}

void BattlePresentation::CleanInkImage(float cleanTime)
{
    Engine::Image* ink = _ui.InkImage.Get();
    if (ink == nullptr)
        return;
    // Ending an earlier fade first makes the colour read below the full one. Taken halfway through
    // a fade from alpha 0.8, it could be 0.4, and that would then be restored as the overlay's own
    // colour.
    _inkTween.Kill(true);
    // Written as a negation so that NaN, as well as zero and negative times, hides the overlay at
    // once instead of starting a tween.
    if (!(cleanTime > 0.0f))
    {
        ink->GetSceneObject()->SetActive(false);
        return;
    }
    // The overlay fades out over the cleaning time, then goes with its own colour kept for next time.
    const Engine::Color own = ink->GetColor();
    Engine::Color clear = own;
    clear.a = 0.0f;
    // The callbacks run on later frames, when the image may be gone, so they look it up through a
    // Ref each time.
    Engine::Ref<Engine::Image> image(ink);
    _inkTween = Engine::Tweens::To(
        [image]() { return image.Get() != nullptr ? image->GetColor() : Engine::Color::White(); },
        [image](Engine::Color c)
        {
            if (Engine::Image* i = image.Get())
                i->SetColor(c);
        },
        clear, cleanTime);
    _inkTween.OnComplete(
        [image, own]()
        {
            if (Engine::Image* i = image.Get())
            {
                // Switched off before the colour returns, so the restored ink is not left on an
                // active image.
                i->GetSceneObject()->SetActive(false);
                i->SetColor(own);
            }
        });
}

void BattlePresentation::HideInkOverlay()
{
    ShowInkImage(false);
}

// ---------------- item button ----------------

bool BattlePresentation::NeedReset() const
{
    return _ui.NeedReset();
}

void BattlePresentation::ClearNeedReset()
{
    _ui.SetNeedReset(false);
}

void BattlePresentation::SetItemCd(float seconds, bool blockTouch)
{
    // A cool-down overlay that catches touches keeps them from the button below it.
    _ui.SetItemCd(seconds, blockTouch);
}

// Feeds the same count display as SetPropNum, so the later of the two calls decides what it shows.
void BattlePresentation::SetItemNum(int32_t stock, int32_t maximum)
{
    _ui.SetPropNum(stock, maximum);
}

// The same cool-down as SetItemCd, with touch blocking fixed to off.
void BattlePresentation::StartCoolDown(float seconds)
{
    _ui.SetItemCd(seconds, false);
}

void BattlePresentation::SetItemIcon(const std::string& icon)
{
    _ui.SetItemIconByUnLtdBombPower(SpriteAt(icon));
}

void BattlePresentation::SetPropNum(int32_t current, int32_t maximum)
{
    _ui.SetPropNum(current, maximum);
}

// ---------------- camera ----------------

void BattlePresentation::ResetCamera(Engine::Transform* target)
{
    ICameraBinding* camera = ICameraBinding::instance();
    if (camera == nullptr)
        return;
    // The target is passed by reference, so null has to take the overload without one.
    if (target != nullptr)
        camera->ResetCamera(*target);
    else
        camera->ResetCamera();
}

void BattlePresentation::LockCannonCamera(float, float, float, Engine::Vector3)
{
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->LockCamera();
}

void BattlePresentation::FollowLocalCharacter()
{
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->FollowAndLookAtPlayer();
}

// Reads the engine's main camera and not ICameraBinding, so its result is independent of
// HasFollowCamera. Callers must allow for null.
Engine::Transform* BattlePresentation::MainCameraTransform()
{
    Engine::Camera* camera = Engine::Camera::Main();
    return camera != nullptr ? camera->GetTransform() : nullptr;
}

IJoystick* BattlePresentation::Joystick()
{
    // The leading :: picks the class at global scope, which shares its name with this method.
    return ::Joystick::Instance();
}

bool BattlePresentation::HasFollowCamera()
{
    return ICameraBinding::instance() != nullptr;
}

void BattlePresentation::SetCameraControllable(bool controllable)
{
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->EnableCameraControl(controllable);
}

void BattlePresentation::EnableFollowCamera()
{
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->EnableFollowRig();
}

void BattlePresentation::FollowWithWorldUp()
{
    EnableFollowCamera();
}

void BattlePresentation::DeadZoneOut()
{
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->DeadZoneOut();
}

void BattlePresentation::DeadZoneIn()
{
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->DeadZoneIn();
}

// ---------------- sounds ----------------

void BattlePresentation::PlayBornSound(Engine::Transform* follow)
{
    GameSoundPlayer::Play(SoundType::Born, follow);
}

void BattlePresentation::PlayVictory()
{
    GameSoundPlayer::Play(SoundType::Victory);
}

// The cast carries the number over unchanged, so each WalkerSound needs the same value as its
// SoundType; renumbering one enum alone would play a different sound.
void BattlePresentation::PlaySound(WalkerSound sound, Engine::Transform* follow)
{
    GameSoundPlayer::Play(static_cast<SoundType>(sound), follow);
}

void BattlePresentation::PlaySoundAt(WalkerSound sound, Engine::Vector3 position)
{
    GameSoundPlayer::Play(static_cast<SoundType>(sound), position);
}

// Only a position is passed on, read once at the call, so the sound cannot track a moving
// transform as the overload above can. Without a transform the position is the world origin.
void BattlePresentation::PlaySound(std::string_view soundTypeName, Engine::Transform* follow)
{
    GameSoundPlayer::PlayNamed(soundTypeName,
                               follow != nullptr ? follow->Position() : Engine::Vector3::Zero());
}

} // namespace Wobbly
