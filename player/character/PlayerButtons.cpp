// Player: the button art of the local player.
#include "player/character/Player.h"

#include "engine/services/Log.h"
#include "player/character/CharacterServices.h"
#include "player/roster/PlayerWrapper.h"

namespace Wobbly
{

// ---------------------------------------------------------------------------------------------
// Button art of the local player

std::string Player::ButtonSkinName(const std::string& skin)
{
    // Only the duckling's art goes by another name: "duckling" leads to "btnhit_duck", while
    // "fish" stays "btnhit_fish".
    return skin == "duckling" ? "duck" : skin;
}

Engine::Routine Player::ChangeAttackButton()
{
    // The record and its profile arrive at an unknown time, so both are tested anew each frame.
    // The skin is read only after that wait.
    while (!PlayerWrap() || !PlayerWrap()->BasicInfo())
        co_await Engine::NextFrame();
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->SetAttackImg("btnhit_" + ButtonSkinName(skinType));
}

Engine::Routine Player::TriggerAttackBtnSpecialEffect()
{
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->PlayAttackBtnEffect(true);
    // The service is fetched again after the wait, since the one that started the effect may no
    // longer be current.
    co_await Engine::WaitForSeconds(0.2f);
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->PlayAttackBtnEffect(false);
}

Engine::Routine Player::TriggerJumpBtnSpecialEffect()
{
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->PlayJumpBtnEffect(true);
    co_await Engine::WaitForSeconds(0.2f);
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->PlayJumpBtnEffect(false);
}

void Player::SetAttackButtonToSpecial()
{
    ICharacterPresentation* p = ICharacterPresentation::Current();
    // A repeated call stops at the flag, so the sprite is not set and the effect not started a
    // second time.
    if (!isLocalPlayer() || !isAttackButtonNormal || p == nullptr)
        return;
    const std::string normal = p->GetAttackSkillNormalSprite();
    // Leaving here changes no state, so the next call tries the whole switch again.
    if (normal.empty())
    {
        Engine::Log::Error("Failed to Get Attack Image");
        return;
    }
    // The normal sprite is remembered before the special one replaces it, because
    // SetAttackButtonToNormal restores from this copy.
    if (attackNormalSprite.empty())
        attackNormalSprite = normal;
    // The special art is loaded at the first switch and reused by later ones.
    if (attackSpecialSprite.empty())
        attackSpecialSprite = p->LoadIconSp("btnskill_" + ButtonSkinName(skinType));
    p->SetAttackSkillSprite(attackSpecialSprite);
    p->SetAttackSkillIconVisible(true);
    isAttackButtonNormal = false;
    StartRoutine(TriggerAttackBtnSpecialEffect());
}

void Player::SetAttackButtonToNormal()
{
    ICharacterPresentation* p = ICharacterPresentation::Current();
    if (!isLocalPlayer() || isAttackButtonNormal || p == nullptr)
        return;
    const std::string normal = p->GetAttackSkillNormalSprite();
    if (normal.empty())
    {
        Engine::Log::Error("Failed to Get Attack Image");
        return;
    }
    // After a switch to special the copy is already filled and is kept; this covers only a copy
    // that is still empty.
    if (attackNormalSprite.empty())
        attackNormalSprite = normal;
    p->SetAttackSkillSprite(attackNormalSprite);
    p->SetAttackSkillIconVisible(false);
    isAttackButtonNormal = true;
}

void Player::SetJumpButtonToSpecial()
{
    ICharacterPresentation* p = ICharacterPresentation::Current();
    if (!isLocalPlayer() || !isJumpButtonNormal || p == nullptr)
        return;
    const std::string normal = p->GetJumpSkillNormalSprite();
    if (normal.empty())
    {
        Engine::Log::Error("Failed to Get Jump Image");
        return;
    }
    if (jumpNormalSprite.empty())
        jumpNormalSprite = normal;
    if (jumpSpecialSprite.empty())
        jumpSpecialSprite = p->LoadIconSp("btnskill_" + ButtonSkinName(skinType));
    p->SetJumpSkillSprite(jumpSpecialSprite);
    // For the fish the button is first set to full alpha at once, so that the fade to 0 over 3
    // seconds starts from a known value, and the normal sprite is hidden.
    if (skinType == "fish")
    {
        p->JumpBtnCrossFadeAlpha(1.0f, 0.0f);
        p->SetJumpSpriteVisible(false);
        p->JumpBtnCrossFadeAlpha(0.0f, 3.0f);
    }
    p->SetJumpSkillIconVisible(true);
    isJumpButtonNormal = false;
    StartRoutine(TriggerJumpBtnSpecialEffect());
}

void Player::SetJumpButtonToNormal()
{
    ICharacterPresentation* p = ICharacterPresentation::Current();
    if (!isLocalPlayer() || isJumpButtonNormal || p == nullptr)
        return;
    p->SetJumpSkillIconVisible(false);
    // The fish's hidden sprite and faded alpha are undone for every skin, so no skin test is
    // needed here. The zero duration replaces a fade that may still be running.
    p->SetJumpSpriteVisible(true);
    p->JumpBtnCrossFadeAlpha(1.0f, 0.0f);
    isJumpButtonNormal = true;
}

} // namespace Wobbly
