#pragma once
// What the item battle shows on a phone or host, through the battle presentation, which installs it:
// the item button (count, cool-down sweep, power icon), the prop tip over the local character and the
// speed-up effect on any character. None on a dedicated server; absent, the calls are skipped.
#include <cstdint>
#include <string>

namespace Wobbly
{

class PlayerBase;

class IItemBattlePresentation
{
public:
    virtual ~IItemBattlePresentation() = default;

    // The item button's count display: bombs in stock over the stock's maximum.
    virtual void SetItemNum(int32_t stock, int32_t maximum) = 0;
    // The item button's cool-down sweep of that many seconds; the button stays pressable.
    virtual void StartCoolDown(float seconds) = 0;
    // The item button's icon.
    virtual void SetItemIcon(const std::string& icon) = 0;
    // The prop tip of that kind over the character, made from the template on first use and shown for
    // `duration` seconds.
    virtual void OpenPropTips(PlayerBase& character, const std::string& tipTemplate, int32_t propsType,
                              float duration) = 0;
    virtual void DestroyPropTips() = 0;
    virtual void SpawnSpeedUpEffect(PlayerBase& character) = 0;
    virtual void RemoveSpeedUpEffect(PlayerBase& character) = 0;

    static IItemBattlePresentation* Current();
    static void SetCurrent(IItemBattlePresentation* presentation);
};

} // namespace Wobbly
