#pragma once
// What items show beyond the character effects the item slot already reaches (IItemSlotPresentation):
// the speed-up effect and the item button's cool-down. A phone's presentation registers itself; a
// battle server has none and the calls are skipped.
namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class IItemPresentation
{
public:
    virtual ~IItemPresentation() = default;
    virtual void SpawnSpeedUpEffect(Engine::SceneObject& character) = 0;
    virtual void DestroySpeedUpEffect(Engine::SceneObject& character) = 0;
    // The item button's cool-down: filled from full to empty over `seconds`; `blockTouch` blocks the
    // button meanwhile (the speed shoes also disable it).
    virtual void SetItemCd(float seconds, bool blockTouch) = 0;

    static IItemPresentation* Current();
    static void SetCurrent(IItemPresentation* presentation);
};

} // namespace Wobbly
