/*
 * Passes what the level flows want shown on to the battle screen, when there is one, and turns
 * part of it into text lines or counters. Item count and button state are remembered, so a
 * repeated value writes no second line; icons and prop tips are written on each call. Cool-downs
 * and speed-ups are only counted, and the last three methods only forward.
 */
#include "apps/client/HeadlessLevelPresentation.h"

#include "ui/hud/BattlePresentation.h"
#include "ui/hud/GameUIManager.h"

#include <utility>

namespace Wobbly
{

HeadlessLevelPresentation::HeadlessLevelPresentation(Output output) : _output(std::move(output))
{
    IItemBattlePresentation::SetCurrent(this);
    IBulbPresentation::SetCurrent(this);
}

HeadlessLevelPresentation::~HeadlessLevelPresentation()
{
    // Each slot is cleared only if it still holds this object, so a presentation set later stays
    // in place.
    if (IItemBattlePresentation::Current() == this)
        IItemBattlePresentation::SetCurrent(nullptr);
    if (IBulbPresentation::Current() == this)
        IBulbPresentation::SetCurrent(nullptr);
}

void HeadlessLevelPresentation::Reset()
{
    // Real states differ from -1, so an unchanged 3/5 is written again after this. The cool-down
    // and speed-up counters keep running.
    _stock = -1;
    _maximum = -1;
    _buttons = -1;
}

void HeadlessLevelPresentation::SetItemNum(int32_t stock, int32_t maximum)
{
    // Forwarded before the duplicate check, so the screen also gets repeated values.
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->SetItemNum(stock, maximum);
    if (stock == _stock && maximum == _maximum)
        return;
    // Remembered even when no output is set.
    _stock = stock;
    _maximum = maximum;
    if (_output)
        _output("bombs " + std::to_string(stock) + "/" + std::to_string(maximum));
}

void HeadlessLevelPresentation::StartCoolDown(float seconds)
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->StartCoolDown(seconds);
    ++_coolDowns;
}

void HeadlessLevelPresentation::SetItemIcon(const std::string& icon)
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->SetItemIcon(icon);
    if (_output)
        _output("item icon " + icon);
}

void HeadlessLevelPresentation::OpenPropTips(PlayerBase& character, const std::string& tipTemplate,
                                             int32_t propsType, float duration)
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->OpenPropTips(character, tipTemplate, propsType, duration);
    if (_output)
        _output("prop tip " + std::to_string(propsType));
}

void HeadlessLevelPresentation::SpawnSpeedUpEffect(PlayerBase& character)
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->SpawnSpeedUpEffect(character);
    ++_speedUps;
}

void HeadlessLevelPresentation::RemoveSpeedUpEffect(PlayerBase& character)
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->RemoveSpeedUpEffect(character);
    // A balance, not a total: two spawns and one removal leave 1.
    --_speedUps;
}

void HeadlessLevelPresentation::SetJumpAndAttackButtons(bool enabled)
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->SetJumpAndAttackButtons(enabled);
    // Mapped to 0 or 1 so that the first call differs from -1 and is written, even for off.
    const int32_t state = enabled ? 1 : 0;
    if (state == _buttons)
        return;
    _buttons = state;
    if (_output)
        _output(std::string("jump and attack ") + (enabled ? "on" : "off"));
}

void HeadlessLevelPresentation::DestroyPropTips()
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->DestroyPropTips();
}

void HeadlessLevelPresentation::FollowLocalCharacter()
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->FollowLocalCharacter();
}

void HeadlessLevelPresentation::ShowLevelTimer()
{
    if (BattlePresentation* screen = GameUIManager::ScreenPresentation())
        screen->ShowLevelTimer();
}

} // namespace Wobbly
