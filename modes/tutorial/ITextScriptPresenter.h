#pragma once
// What the tutorial's step script asks of its dialogue presenter. The presenter belongs to the battle
// interface, a layer above the flows, so the script reaches it only through this seam. Absent on a
// dedicated server and before the interface is up: the script then skips its lines and hints.
#include <functional>

namespace Wobbly
{

class ITextScriptPresenter
{
public:
    virtual ~ITextScriptPresenter() = default;

    // Script line `index` as banner, dialogue or speech bubble, as the script asset says.
    virtual void Show(int index) = 0;
    // Shows the tap zone; the first tap hides it and runs `callback` once.
    virtual void RegistOnce(std::function<void()> callback) = 0;
    // Banner, both dialogue panels and the tap zone.
    virtual void Clear() = 0;
    virtual void ClearBubble(int characterIndex) = 0;
    virtual void ClearBanner() = 0;
    virtual void ClearDialog() = 0;
    virtual void ShowBlackMask() = 0;
    virtual void ClearBlackMask() = 0;
    // The intro text: shows its lines and starts typing them.
    virtual void TextStart() = 0;
    virtual void SlideStart() = 0;
    virtual void SlideEnd() = 0;
    // True once the player has dragged the slide hint, or when there is no hint.
    virtual bool SlideOver() const = 0;
    // With `check` the joystick hint hides itself once the player has moved.
    virtual void MoveStart(bool check) = 0;
    virtual void MoveEnd() = 0;
    virtual void JumpStart() = 0;
    virtual void JumpEnd() = 0;
    virtual void AttackStart() = 0;
    virtual void AttackEnd() = 0;
    virtual void PropStart() = 0;
    virtual void PropEnd() = 0;
    // Beyond the script's table, for the flow itself: hides the intro text without starting it (a
    // resumed tutorial) and shows or hides every control hint (around a lock).
    virtual void TextHide() {}
    virtual void ShowGuide(bool shown) { (void)shown; }

    // The presenter of the current tutorial scene, or null (also once its object is gone).
    static ITextScriptPresenter* instance();
    static void SetInstance(ITextScriptPresenter* presenter);
};

} // namespace Wobbly
