/*
 * Turns the remaining seconds into the HUD clock: a ring, a hand, digit labels and the warnings
 * near the end. UpdateGameTime takes each new value; it draws the numbers and then calls
 * OnGameTime, which reads the level row and picks tips, animations and text styles from it. The
 * first positive value becomes the total that later ones are measured against. Font materials are
 * loaded on demand and copied before the clock texts use them.
 */
#include "ui/hud/GameUIManager.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/tables/ILevelMode.h"
#include "framework/text/StringFormat.h"
#include "ui/hud/GameUIManagerParts.h"
#include "ui/hud/PlayerTipUI.h"

namespace Wobbly
{

using namespace GameUIManagerParts;

// ---------------- clock ----------------

void GameUIManager::UpdateGameTime(int32_t gt)
{
    if (_levelTime < 1)
        _levelTime = gt;
    // A first value of 0 leaves no total to divide by: ring and hand wait for one above 0.
    if (_levelTime > 0)
    {
        // With a total of 120 and 30 left, share is 0.25: the ring is a quarter full and the hand
        // has turned (100 - 25) * 3.6 = 270 degrees.
        const float share = static_cast<float>(gt) / static_cast<float>(_levelTime);
        if (Engine::Image* ring = _gameEndTimeImage.Get())
            ring->SetFillAmount(share);
        if (Engine::Image* hand = _pointerImage.Get())
            hand->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, (100.0f - share * 100.0f) * 3.6f});
    }
    const int32_t s = gt;
    // The field names run against what they show: the two Second labels take the minutes, the two
    // Min labels the seconds. 754 gives 1, 2, 3 and 4, read as 12:34.
    SetLabel(_gameCountingTenDigitsSecond, FrameWork::Format("{0}", s / 600));
    SetLabel(_gameCountingSingleDigitSecond, FrameWork::Format("{0}", (s / 60) % 10));
    SetLabel(_gameCountingSingleDigitMin, FrameWork::Format("{0}", (s % 60) / 10));
    // s % 10 is already the last digit of the seconds, because 60 is a multiple of 10.
    SetLabel(_gameCountingTenDigitsMin, FrameWork::Format("{0}", s % 10));
    SetLabel(_gameCountingTimeText, FrameWork::Format("{0}", s));
    SetLabel(_gameCountingDownText, FrameWork::Format("{0:00}:{1:00}", s / 60, s % 60));
    // Called last, so a level without a row still gets its labels drawn.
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
    // 60 and 30 are matched exactly, each acting for a single ShowGameTime value, and both return
    // before the last ten seconds are handled.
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
    // At 9 the end text replaces _gateTime, so 10 has the tip and the animations but not yet the
    // number. At 0 the text is hidden, though its label is still written further down.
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

// The main countdown text takes the material in any case, but its colour changes only with
// withMainText; the digits and _gameCountingDoc get both. A null colour changes the material
// alone.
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
    // The copy is made once and reused, so the texts are given it and not the shared material
    // itself.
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
