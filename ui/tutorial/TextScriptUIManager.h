#pragma once
// The tutorial's dialogue presenter: numbered script lines as a top banner, a portrait dialog or a
// speech bubble, a tap zone that waits for one tap, the black mask, the intro text and the control
// hints of the teaching steps. It keeps no step order; the step script tells it what to show.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "modes/tutorial/ITextScriptPresenter.h"
#include "ui/tutorial/TextScriptConfigData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Animator;
class Button;
class RichText;
class SceneObject;
class Text;
class Transform;
} // namespace Engine

class DialogUI;
class Joystick;

namespace Wobbly
{

class CharacterInput;
class ItemBase;
class NewbieSlideNew;
class NewbieTextLine;
class PlayerBase;

class TextScriptUIManager : public Engine::Component, public ITextScriptPresenter
{
public:
    // The presenter of the current tutorial scene, or null once its object is gone.
    static TextScriptUIManager* singleton();

    // Address of the script asset; loaded into textScriptConfig when the presenter is created.
    std::string textScriptConfigAddress;
    std::shared_ptr<const TextScriptConfigData> textScriptConfig;
    Engine::Ref<DialogUI> leftDialog;
    Engine::Ref<DialogUI> rightDialog;
    Engine::Ref<Engine::SceneObject> banner;
    Engine::Ref<Engine::Text> bannerText;
    Engine::Ref<Engine::RichText> bannerRichText;
    Engine::Ref<Engine::Button> clickZone;
    Engine::Ref<Engine::SceneObject> blackMask;
    Engine::Ref<Engine::Animator> blackMaskAnimator;
    Engine::Ref<NewbieTextLine> textLine;
    Engine::Ref<Engine::SceneObject> guideAll;
    Engine::Ref<NewbieSlideNew> slide;
    Engine::Ref<Engine::SceneObject> moveFinger;
    Engine::Ref<Engine::SceneObject> jumpArrow;
    Engine::Ref<Engine::SceneObject> attackArrow;
    Engine::Ref<Engine::SceneObject> propArrow;
    // Template address of the speech bubble.
    std::string bubbleUI;

    int32_t lastDialogCharIndex = -1;
    std::map<int32_t, Engine::Ref<Engine::SceneObject>> bubbles;
    bool moving = false;
    Engine::RoutineHandle jumpCo;

    void Show(int index) override;
    void ShowBanner(int index);
    void ShowDialog(int index);
    void ShowBubble(int index);
    void ClearBanner() override;
    void ClearDialog() override;
    void ClearBubble(int characterIndex) override;
    void Clear() override;

    void RegistOnce(std::function<void()> callback) override;
    void UnRegistAll();

    void ShowBlackMask() override;
    void ClearBlackMask() override;

    void TextStart() override;
    void TextHide();

    void ShowGuide(bool show);
    void SlideStart() override;
    void SlideEnd() override;
    bool SlideOver() const override;

    void MoveStart(bool check) override;
    void MoveEnd() override;
    void MoveUp();
    void MoveDown();

    void JumpStart() override;
    void JumpEnd() override;
    void AttackStart() override;
    void AttackEnd() override;
    void PropStart() override;
    void PropEnd() override;
    void PropGet(ItemBase* item);
    void PropDown();

    void RegistBubbleTransform(int32_t characterIndex, Engine::Transform* parent);

    // Line the boomerang pick-up shows.
    static constexpr int32_t kBoomerangLine = 15006;

    void Fields(Engine::FieldVisitor& f);
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Engine::Animator* MaskAnimator();
    Engine::Routine MoveCheck(Engine::Ref<PlayerBase> player);
    Engine::Routine JumpHint();
    void OnClickZone();
    // Drops the item-gain and item-press subscriptions.
    void Unsubscribe();

    // Tap callbacks waiting for the next tap of the click zone, in registration order.
    std::vector<std::function<void()>> _onceCallbacks;
    int _clickListener = 0;
    GameEvent<ItemBase*>::Subscription _getItem = 0;
    Engine::Ref<CharacterInput> _itemInput;
    int _itemPress = 0;
    Engine::Ref<::Joystick> _joystick;
};

// On a character model of the tutorial: gives the presenter the character's bubble anchor.
class TextScriptBubbleRegister : public Engine::Component
{
public:
    int32_t characterIndex = -1;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
};

} // namespace Wobbly
