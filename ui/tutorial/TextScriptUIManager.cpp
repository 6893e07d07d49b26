/*
 * Turns requests from the step script into visible interface state. A line number is looked up in
 * the loaded script asset, and the line's type picks the banner, a dialog box or a character's
 * bubble. Waiting taps share one queue and one listener on the tap zone. The move and jump hints
 * run as routines that watch the local character, while the item hint reacts to events. The move
 * and item hints hook callbacks into other objects, so their end calls and the presenter's
 * destruction must take those callbacks out again.
 */
#include "ui/tutorial/TextScriptUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/localization/LocalizeManager.h"
#include "items/ItemBase.h"
#include "match/GameFlowController.h"
#include "player/character/PlayerBase.h"
#include "player/items/GearItemType.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"
#include "ui/hud/DialogUI.h"
#include "ui/hud/GameUIManager.h"
#include "ui/hud/Joystick.h"
#include "ui/tutorial/NewbieSlideNew.h"
#include "ui/tutorial/NewbieTextLine.h"

namespace Wobbly
{
namespace
{
using FrameWork::Localization::LocalizeManager;

// A function-local static is built on first use, so the slot exists however early the first caller
// asks for it.
Engine::InstanceSlot<TextScriptUIManager>& Slot()
{
    static Engine::InstanceSlot<TextScriptUIManager> slot;
    return slot;
}

// Accepts a reference that was never set or whose object is gone, and then does nothing, so hint
// code needs no check of its own.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(active);
}

PlayerBase* LocalPlayer()
{
    GameFlowController* flow = GameFlowController::Instance();
    return flow != nullptr ? flow->LocalPlayer() : nullptr;
}

// Drops the height, so that distances are measured along the ground: a jump on the spot counts as
// no movement.
Engine::Vector3 Flat(Engine::Vector3 v)
{
    return {v.x, 0.0f, v.z};
}
} // namespace

TextScriptUIManager* TextScriptUIManager::singleton()
{
    return Slot().Get();
}

// The names are the keys under which the template stores its values, so renaming one here cuts it
// off from the stored data. The key "textScriptConfig" fills the address, not the loaded asset.
// The mask's animator and the bubble map are absent because they are filled at run time.
void TextScriptUIManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("textScriptConfig", textScriptConfigAddress);
    f.Field("leftDialog", leftDialog);
    f.Field("rightDialog", rightDialog);
    f.Field("banner", banner);
    f.Field("bannerText", bannerText);
    f.Field("bannerRichText", bannerRichText);
    f.Field("clickZone", clickZone);
    f.Field("blackMask", blackMask);
    f.Field("textLine", textLine);
    f.Field("guideAll", guideAll);
    f.Field("slide", slide);
    f.Field("moveFinger", moveFinger);
    f.Field("jumpArrow", jumpArrow);
    f.Field("attackArrow", attackArrow);
    f.Field("propArrow", propArrow);
    f.Field("bubbleUI", bubbleUI);
}

void TextScriptUIManager::OnCreated()
{
    // A config that is already set is kept; the address is used only when there is none.
    if (!textScriptConfig && !textScriptConfigAddress.empty())
        textScriptConfig = FrameWork::ResourceLoader::Load<TextScriptConfigData>(textScriptConfigAddress);
    Slot().Set(this);
    ITextScriptPresenter::SetInstance(this);
    // Gives a known start whatever the template left active: no banner, no dialog, no tap zone and
    // no remembered speaker.
    Clear();
    if (NewbieTextLine* line = textLine.Get())
        line->GetSceneObject()->SetActive(true);
}

// The stick handlers and the event subscriptions capture this object, so they must go before it
// does; the stick, the event and the character's input can outlive the presenter.
void TextScriptUIManager::OnDestroyed()
{
    Unsubscribe();
    if (Joystick* stick = _joystick.Get())
    {
        stick->MoveDown = nullptr;
        stick->MoveUp = nullptr;
    }
    // Cleared only if still held by this object. When a newer presenter has registered before the
    // old one is destroyed, the newer one stays in place.
    if (Slot().Get() == this)
        Slot().Set(nullptr);
    if (ITextScriptPresenter::instance() == this)
        ITextScriptPresenter::SetInstance(nullptr);
}

// --- lines ---

void TextScriptUIManager::Show(int index)
{
    const TextScriptConfigData* config = textScriptConfig.get();
    if (config == nullptr)
        return;
    // An unknown number ends here and leaves the screen as it was; in particular, an earlier
    // dialog is not hidden.
    const IndexScript* line = config->Find(index);
    if (line == nullptr)
        return;
    switch (line->type)
    {
    case TextScriptType::Banner:
        ShowBanner(index);
        break;
    case TextScriptType::Dialog:
        ShowDialog(index);
        break;
    case TextScriptType::Bubble:
        ShowBubble(index);
        break;
    }
}

void TextScriptUIManager::ShowBanner(int index)
{
    Engine::SceneObject* bannerObject = banner.Get();
    const TextScriptConfigData* config = textScriptConfig.get();
    if (bannerObject == nullptr || config == nullptr || config->scripts.empty())
        return;
    // The labels are looked up under the banner on first need and then kept. Either kind is
    // enough, and if both exist both get the same text.
    if (bannerText.Get() == nullptr)
        bannerText = bannerObject->GetComponentInChildren<Engine::Text>(true);
    if (bannerRichText.Get() == nullptr)
        bannerRichText = bannerObject->GetComponentInChildren<Engine::RichText>(true);
    if (bannerText.Get() == nullptr && bannerRichText.Get() == nullptr)
        return;
    const IndexScript* line = config->Find(index);
    const std::string shown = LocalizeManager::GetLang(line != nullptr ? line->text : std::string());
    if (Engine::Text* label = bannerText.Get())
        label->SetText(shown);
    if (Engine::RichText* label = bannerRichText.Get())
        label->SetText(shown);
    bannerObject->SetActive(true);
}

void TextScriptUIManager::ShowDialog(int index)
{
    // Hides both boxes before the line is checked, so a switch of sides never leaves two speakers
    // up, and a line that fails a check below leaves no dialog at all.
    ClearDialog();
    const TextScriptConfigData* config = textScriptConfig.get();
    if (config == nullptr || config->scripts.empty() || config->characters.empty())
        return;
    const IndexScript* line = config->Find(index);
    if (line == nullptr || line->characterIndex < 0 ||
        static_cast<std::size_t>(line->characterIndex) >= config->characters.size())
        return;
    DialogUI* box = line->isRight ? rightDialog.Get() : leftDialog.Get();
    if (box == nullptr)
        return;
    const CharacterDialog& speaker = config->characters[static_cast<std::size_t>(line->characterIndex)];
    box->SetText(LocalizeManager::GetLang(line->text));
    box->SetName(LocalizeManager::GetLang(speaker.name));
    // A photo index outside the speaker's list skips only the portrait, which the box then keeps
    // from before; text and name are still updated.
    if (line->photoIndex >= 0 && static_cast<std::size_t>(line->photoIndex) < speaker.photos.size())
        box->SetPhoto(FrameWork::ResourceLoader::Load<Engine::Sprite>(
            speaker.photos[static_cast<std::size_t>(line->photoIndex)]));
    box->GetSceneObject()->SetActive(true);
    Engine::Transform* boxTransform = box->GetTransform();
    // The appear animation sits on the box's second child and plays only when the speaker changes.
    // Speakers 0, 0, 1, 0 play it on the first, third and fourth line. The speaker is remembered
    // only inside this branch, so a box without exactly two children never updates it.
    if (line->characterIndex != lastDialogCharIndex && boxTransform->ChildCount() == 2)
        if (Engine::Transform* second = boxTransform->GetChild(1))
        {
            if (auto* appear = second->GetSceneObject()->GetComponent<Engine::Animator>())
                appear->Play("DialogAppear");
            lastDialogCharIndex = line->characterIndex;
        }
}

// The line's character index has to be valid in the config and also have a registered, living
// bubble. The remembered dialog speaker is not touched.
void TextScriptUIManager::ShowBubble(int index)
{
    const TextScriptConfigData* config = textScriptConfig.get();
    if (bubbles.empty() || config == nullptr || config->scripts.empty() || config->characters.empty())
        return;
    const IndexScript* line = config->Find(index);
    if (line == nullptr || line->characterIndex < 0 ||
        static_cast<std::size_t>(line->characterIndex) >= config->characters.size())
        return;
    const auto it = bubbles.find(line->characterIndex);
    Engine::SceneObject* bubble = it != bubbles.end() ? it->second.Get() : nullptr;
    if (bubble == nullptr)
        return;
    if (auto* label = bubble->GetComponentInChildren<Engine::LabelBase>(true))
        label->SetText(LocalizeManager::GetLang(line->text));
    bubble->SetActive(true);
}

void TextScriptUIManager::ClearBanner()
{
    SetActive(banner, false);
}

void TextScriptUIManager::ClearDialog()
{
    if (DialogUI* box = leftDialog.Get())
        box->GetSceneObject()->SetActive(false);
    if (DialogUI* box = rightDialog.Get())
        box->GetSceneObject()->SetActive(false);
}

void TextScriptUIManager::ClearBubble(int characterIndex)
{
    const auto it = bubbles.find(characterIndex);
    if (it != bubbles.end())
        SetActive(it->second, false);
}

// Bubbles, black mask and hints are left alone; a bubble needs ClearBubble with its character.
// Forgetting the speaker makes the next dialog play its appear animation again, even for the same
// character.
void TextScriptUIManager::Clear()
{
    ClearBanner();
    ClearDialog();
    if (Engine::Button* zone = clickZone.Get())
        zone->GetSceneObject()->SetActive(false);
    lastDialogCharIndex = -1;
}

// Keeps one bubble per character: registering index 0 twice destroys the first bubble and stores
// the second. With no template address the whole map is emptied.
void TextScriptUIManager::RegistBubbleTransform(int32_t characterIndex, Engine::Transform* parent)
{
    if (bubbleUI.empty())
    {
        bubbles.clear();
        return;
    }
    const auto it = bubbles.find(characterIndex);
    if (it != bubbles.end())
        if (Engine::SceneObject* old = it->second.Get())
            Engine::Object::Destroy(old);
    Engine::SceneObject* made = FrameWork::ResourceLoader::Instantiate(bubbleUI);
    if (made == nullptr)
    {
        // The old bubble is already on its way out, so its entry must not stay behind when no new
        // one could be made.
        bubbles.erase(characterIndex);
        return;
    }
    if (parent != nullptr)
        made->GetTransform()->SetParent(parent, false);
    bubbles[characterIndex] = made;
    made->SetActive(false);
}

// --- tap zone ---

// One listener on the zone runs every waiting callback: a callback registered by a callback (the
// intro text registers its next skip from inside the tap) waits for the next tap instead of being
// dropped by the tap that is running.
void TextScriptUIManager::RegistOnce(std::function<void()> callback)
{
    Engine::Button* zone = clickZone.Get();
    if (zone == nullptr)
        return;
    zone->GetSceneObject()->SetActive(true);
    // Zero means no listener yet. A second listener would call OnClickZone twice per tap, and the
    // second call would at once run what the first one's callbacks had just queued.
    if (_clickListener == 0)
        _clickListener = zone->onClick.AddListener([this] { OnClickZone(); });
    _onceCallbacks.push_back(std::move(callback));
}

void TextScriptUIManager::OnClickZone()
{
    // Hidden before the callbacks run, because a callback may call RegistOnce, which shows the
    // zone again; hiding it afterwards would leave that new callback untappable.
    if (Engine::Button* zone = clickZone.Get())
        zone->GetSceneObject()->SetActive(false);
    std::vector<std::function<void()>> due;
    // The loop walks a local list, since a callback that registers another one would otherwise
    // grow the vector being iterated and invalidate the loop. Empty functions are skipped because
    // calling one throws.
    due.swap(_onceCallbacks);
    for (std::function<void()>& call : due)
        if (call)
            call();
}

void TextScriptUIManager::UnRegistAll()
{
    _onceCallbacks.clear();
    Engine::Button* zone = clickZone.Get();
    if (zone == nullptr)
        return;
    zone->onClick.RemoveAllListeners();
    // The listener went with RemoveAllListeners, so the id must return to zero or the next
    // RegistOnce would add none and its callback would never run.
    _clickListener = 0;
    zone->GetSceneObject()->SetActive(false);
}

// --- black mask ---

Engine::Animator* TextScriptUIManager::MaskAnimator()
{
    Engine::SceneObject* mask = blackMask.Get();
    if (mask == nullptr)
        return nullptr;
    // Found once and cached. A non-null result also means that blackMask is alive, which
    // ShowBlackMask relies on when it activates the mask.
    if (blackMaskAnimator.Get() == nullptr)
        blackMaskAnimator = mask->GetComponentInChildren<Engine::Animator>(true);
    return blackMaskAnimator.Get();
}

void TextScriptUIManager::ShowBlackMask()
{
    Engine::Animator* animator = MaskAnimator();
    if (animator == nullptr)
        return;
    // The sign of BackPlay sets the playing direction. Fading in runs forwards from time 0.
    animator->SetFloat("BackPlay", 1.0f);
    animator->Play("BlackMask", 0, 0.0f);
    blackMask->SetActive(true);
}

void TextScriptUIManager::ClearBlackMask()
{
    Engine::Animator* animator = MaskAnimator();
    if (animator == nullptr)
        return;
    // The same state runs backwards from its end, 1.0. The mask is not deactivated here, as that
    // would cut the fade short.
    animator->SetFloat("BackPlay", -1.0f);
    animator->Play("BlackMask", 0, 1.0f);
}

// --- intro text ---

void TextScriptUIManager::TextStart()
{
    NewbieTextLine* line = textLine.Get();
    if (line == nullptr)
        return;
    line->GetSceneObject()->SetActive(true);
    line->StartRead();
}

void TextScriptUIManager::TextHide()
{
    if (NewbieTextLine* line = textLine.Get())
        line->GetSceneObject()->SetActive(false);
}

// --- hints ---

void TextScriptUIManager::ShowGuide(bool show)
{
    SetActive(guideAll, show);
}

void TextScriptUIManager::SlideStart()
{
    if (NewbieSlideNew* hint = slide.Get())
        hint->GetSceneObject()->SetActive(true);
}

void TextScriptUIManager::SlideEnd()
{
    if (NewbieSlideNew* hint = slide.Get())
        hint->GetSceneObject()->SetActive(false);
}

bool TextScriptUIManager::SlideOver() const
{
    const NewbieSlideNew* hint = slide.Get();
    // A missing hint counts as finished, so that a step waiting for the drag can go on.
    return hint == nullptr || hint->Dragged();
}

void TextScriptUIManager::MoveStart(bool check)
{
    moving = true;
    MoveUp();
    if (Joystick* stick = Joystick::Instance())
    {
        // Holding the stick hides the finger and letting go shows it again, until MoveEnd removes
        // both handlers.
        stick->MoveDown = [this] { MoveDown(); };
        stick->MoveUp = [this] { MoveUp(); };
        stick->canPress = true;
        _joystick = stick;
    }
    if (check)
        StartRoutine("MoveCheck", MoveCheck(Engine::Ref<PlayerBase>(LocalPlayer())));
}

// Ends the move hint once the character is more than 0.05 from its start on the ground. An offset
// of 0.03 in x and z is about 0.042 and not enough; 0.06 along one axis is. Without a character at
// the start it returns at once, and the hint stays until MoveEnd is called.
Engine::Routine TextScriptUIManager::MoveCheck(Engine::Ref<PlayerBase> player)
{
    if (player.Get() == nullptr)
        co_return;
    const Engine::Vector3 start = Flat(player->GetTransform()->Position());
    for (;;)
    {
        co_yield {};
        if (!moving || player.Get() == nullptr ||
            (Flat(player->GetTransform()->Position()) - start).Magnitude() > 0.05f)
            break;
    }
    MoveEnd();
}

void TextScriptUIManager::MoveEnd()
{
    moving = false;
    // Only the handlers this presenter gave.
    if (Joystick* stick = _joystick.Get())
    {
        stick->MoveDown = nullptr;
        stick->MoveUp = nullptr;
    }
    // Forgetting the stick keeps a later MoveEnd or OnDestroyed from clearing handlers that
    // someone else has set since.
    _joystick = nullptr;
    MoveDown();
}

void TextScriptUIManager::MoveUp()
{
    SetActive(moveFinger, true);
}

void TextScriptUIManager::MoveDown()
{
    SetActive(moveFinger, false);
}

void TextScriptUIManager::JumpStart()
{
    // Stops an earlier loop first, so two of them never drive the same arrow.
    jumpCo.Stop();
    jumpCo = StartRoutine(JumpHint());
}

Engine::Routine TextScriptUIManager::JumpHint()
{
    // Both conditions are also true for a vanished walker, so the wait ends instead of hanging;
    // the check after each wait then leaves the loop.
    auto grounded = [](Engine::Ref<AdvancedWalkerController>& walker)
    { return walker.Get() == nullptr || walker->IsGrounded(); };
    auto airborne = [](Engine::Ref<AdvancedWalkerController>& walker)
    { return walker.Get() == nullptr || !walker->IsGrounded(); };
    for (;;)
    {
        if (Engine::SceneObject* arrow = jumpArrow.Get())
        {
            if (GameUIManager* hud = GameUIManager::singleton())
                arrow->GetTransform()->SetPosition(hud->JumpBtnPos());
            arrow->SetActive(true);
        }
        PlayerBase* player = LocalPlayer();
        Engine::Ref<AdvancedWalkerController> walker(player != nullptr ? player->GetController() : nullptr);
        if (walker.Get() != nullptr)
            co_await Engine::WaitUntil(airborne, walker);
        // With no walker the arrow stays visible until JumpEnd. If the walker is lost during the
        // later wait for landing, the arrow is already hidden.
        if (walker.Get() == nullptr)
            break;
        SetActive(jumpArrow, false);
        co_await Engine::WaitUntil(grounded, walker);
        if (walker.Get() == nullptr)
            break;
    }
    jumpCo = {};
}

void TextScriptUIManager::JumpEnd()
{
    // The loop has to stop before the arrow is hidden, or it would show the arrow again at the
    // next landing.
    jumpCo.Stop();
    jumpCo = {};
    SetActive(jumpArrow, false);
}

void TextScriptUIManager::AttackStart()
{
    Engine::SceneObject* arrow = attackArrow.Get();
    if (arrow == nullptr)
        return;
    if (GameUIManager* hud = GameUIManager::singleton())
        arrow->GetTransform()->SetPosition(hud->AttackBtnPos());
    arrow->SetActive(true);
}

void TextScriptUIManager::AttackEnd()
{
    SetActive(attackArrow, false);
}

void TextScriptUIManager::PropStart()
{
    // Makes a repeated start safe to count on one subscription of each kind, not two.
    Unsubscribe();
    _getItem = GameEventAdapter::OnGetItem.Add([this](ItemBase* item) { PropGet(item); });
    PlayerBase* player = LocalPlayer();
    // Without a local character or its input only the pick-up is followed, and the arrow then
    // stays until PropEnd.
    if (CharacterInput* input = player != nullptr ? player->GetComponent<CharacterInput>() : nullptr)
    {
        _itemInput = input;
        _itemPress = input->onItemStartPress.Add([this] { PropDown(); });
    }
}

void TextScriptUIManager::PropGet(ItemBase* item)
{
    if (item == nullptr)
        return;
    SetActive(propArrow, true);
    if (item->type == GearItemType::Boomerang)
        Show(kBoomerangLine);
}

void TextScriptUIManager::PropDown()
{
    // Only the arrow goes; a line shown by the pick-up stays until it is cleared.
    SetActive(propArrow, false);
}

void TextScriptUIManager::PropEnd()
{
    Unsubscribe();
    SetActive(propArrow, false);
}

void TextScriptUIManager::Unsubscribe()
{
    // Zero marks no subscription, and resetting the ids and the input makes a second call do
    // nothing. The input is reached through a reference because its character may already be gone.
    if (_getItem != 0)
        GameEventAdapter::OnGetItem.Remove(_getItem);
    _getItem = 0;
    if (CharacterInput* input = _itemInput.Get())
        input->onItemStartPress.Remove(_itemPress);
    _itemInput = nullptr;
    _itemPress = 0;
}

// --- bubble anchor ---

void TextScriptBubbleRegister::Fields(Engine::FieldVisitor& f)
{
    f.Field("characterIndex", characterIndex);
}

void TextScriptBubbleRegister::OnBegin()
{
    // The presenter must exist by now: if it does not, this character gets no bubble, as the
    // registration is not tried again here.
    if (TextScriptUIManager* presenter = TextScriptUIManager::singleton())
        presenter->RegistBubbleTransform(characterIndex, GetTransform());
}

} // namespace Wobbly
