// What the level flows of the item battle and the bulb levels show on a phone, as the headless client
// shows it: one output line when the item button's count, icon or prop tip, or the jump and attack
// buttons change. It is the process's item-battle and bulb presentation while it lives; while the
// battle screen is up each call also goes on to the screen (and the speed-up to the effect spawner).
// Main thread only.
#pragma once
#include "modes/field/ItemBattlePresentation.h"
#include "modes/team/CorvidGameFlowManager_Bulb.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Wobbly
{

class HeadlessLevelPresentation final : public IItemBattlePresentation, public IBulbPresentation
{
public:
    using Output = std::function<void(const std::string& text)>;

    // Becomes the current item-battle and bulb presentation.
    explicit HeadlessLevelPresentation(Output output);
    ~HeadlessLevelPresentation() override;
    HeadlessLevelPresentation(const HeadlessLevelPresentation&) = delete;
    HeadlessLevelPresentation& operator=(const HeadlessLevelPresentation&) = delete;

    // A new level: the next count and button state are written again.
    void Reset();

    // ---- item battle ----
    void SetItemNum(int32_t stock, int32_t maximum) override;
    void StartCoolDown(float seconds) override;
    void SetItemIcon(const std::string& icon) override;
    void OpenPropTips(PlayerBase& character, const std::string& tipTemplate, int32_t propsType,
                      float duration) override;
    void DestroyPropTips() override;
    void SpawnSpeedUpEffect(PlayerBase& character) override;
    void RemoveSpeedUpEffect(PlayerBase& character) override;

    // ---- bulb levels ----
    void SetJumpAndAttackButtons(bool enabled) override;
    void FollowLocalCharacter() override;
    void ShowLevelTimer() override;

    int32_t CoolDowns() const { return _coolDowns; }
    int32_t SpeedUps() const { return _speedUps; }

private:
    Output _output;
    int32_t _stock = -1;
    int32_t _maximum = -1;
    // -1 not told yet, else 0 off, 1 on.
    int32_t _buttons = -1;
    int32_t _coolDowns = 0;
    int32_t _speedUps = 0;
};

} // namespace Wobbly
