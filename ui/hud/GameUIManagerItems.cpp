/*
 * Runs the item button: which item it holds, the press, the aim with its cancel mark, and the
 * cool-down. SetItem fills or empties the button. UseItemStart and UseItemEnd raise events on
 * CharacterInput, while OnUseItemStart and OnUseItemEnd do the screen work; drags in between
 * update _angle and _propButtonVerticalRatio. _itemStartedPress ties these together: an accepted
 * press sets it, and without it a drag or a release is ignored.
 */
#include "ui/hud/GameUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/loading/AssetAddressExt.h"
#include "items/ItemBase.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/common/ICameraBinding.h"
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"
#include "ui/hud/GameUIManagerParts.h"
#include "ui/hud/GameUIPanels.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using namespace GameUIManagerParts;

namespace
{
Engine::Vector2 Flat(Engine::Vector3 v)
{
    return {v.x, v.y};
}
} // namespace

// ---------------- item button and aiming ----------------

ItemBase* GameUIManager::CurrentItem() const
{
    return dynamic_cast<ItemBase*>(_curItem.Get());
}

// Null empties the button and also ends an aim in progress through OnUseItemEnd, which unlocks the
// camera. Either way the knob returns to the last ring centre a drag saw, and a press under way is
// dropped, so its release does nothing.
void GameUIManager::SetItem(ItemBase* item)
{
    _curItem = item;
    const bool has = item != nullptr;
    if (_enableSetItemIcon)
        if (Engine::Image* icon = ItemImage.Get())
        {
            if (has && !item->Icon().empty())
                FrameWork::AssetAddressExt::LoadSpriteAsync(icon, item->Icon(), false);
            else
                icon->SetSprite(nullptr);
        }
    if (Engine::Image* icon = ItemImage.Get())
        icon->SetEnabled(has);
    if (has)
    {
        if (Engine::Image* centre = ItemImageBg.Get())
        {
            if (!item->Icon().empty())
                FrameWork::AssetAddressExt::LoadSpriteAsync(centre, item->Icon(), false);
            else
                centre->SetSprite(nullptr);
        }
        _itemEnable = true;
        _showItemDragSlider = item->ShowSlideBar();
    }
    else
    {
        if (Engine::Image* centre = ItemImageBg.Get())
            centre->SetSprite(nullptr);
        OnUseItemEnd();
        _itemEnable = false;
        _showItemDragSlider = false;
    }
    if (Engine::Animator* group = BtnsAnimator.Get())
        group->Play(has ? "btnprop01" : "Empty");
    if (Engine::SceneObject* knob = MoveButton.Get())
        knob->GetTransform()->SetPosition({_cachePosition.x, _cachePosition.y, 0.0f});
    _itemStartedPress = false;
    // Once this type's icon has been requested, SetItem leaves the sprite of ItemImage alone while
    // the flag is off, so it does not overwrite the sprites given to SetItemIconByUnLtdBombPower.
    if (has && item->type == GearItemType::UnLtdBomb)
        _enableSetItemIcon = false;
}

void GameUIManager::UseItemStart()
{
    // The press is not recorded here, because OnUseItemStart may still refuse it.
    if (CharacterInput* input = _input())
        input->onItemStartPress.Invoke();
}

// A release within kCancelRadius of the cancel mark sets _needReset, but the release event is
// raised in both cases; the flag is what tells them apart.
void GameUIManager::UseItemEnd()
{
    if (!_itemStartedPress)
        return;
    _showItemDragSlider = false;
    if (Engine::SceneObject* cancel = Cancel.Get())
        if (Engine::Vector2::Distance(Flat(cancel->GetTransform()->Position()), _tempVector2) < kCancelRadius)
        {
            _needReset = true;
            // Moves the remembered finger back to the ring. A later tap without a drag would
            // otherwise still be measured at the cancel mark and count as cancelled.
            if (Engine::SceneObject* ring = ItemButtonBg.Get())
                _tempVector2 = Flat(ring->GetTransform()->Position());
        }
    if (CharacterInput* input = _input())
        input->onItemEndPress.Invoke();
}

// Accepts a press only with an item, a local player, and a walker that is under control with its
// input open. An item without the slide bar skips the aiming part but is still marked as pressed.
void GameUIManager::OnUseItemStart()
{
    if (!_itemEnable)
        return;
    GameFlowController* controller = GameFlowController::Instance();
    PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    if (local == nullptr)
        return;
    // A character put together after its creation finds its walker now.
    const AdvancedWalkerController* walker = local->GetController();
    if (walker == nullptr)
        walker = local->GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || walker->isPlayerOutOfControl || walker->IsBlockInput())
        return;
    if (_showItemDragSlider)
    {
        _angle = 0.0f;
        // Aiming turns the follow camera; without one there is nothing to lock.
        if (ICameraBinding* camera = ICameraBinding::instance())
        {
            camera->SetLocked(true);
            camera->SetTargetYValue(0.5f);
        }
        Show(ItemButtonBg, true);
        if (Engine::Image* icon = ItemImage.Get())
            if (Engine::Transform* holder = icon->GetTransform()->GetParent())
                holder->GetSceneObject()->SetActive(false);
        Show(Cancel, true);
        // With limits of -50 and 150 the span is 200, and the press starts at 50 / 200 = 0.25.
        const float span = _itemButtonOffsetLimitMax.y - _itemButtonOffsetLimitMin.y;
        // Equal limits leave no range to divide: the press starts at the bottom.
        _propButtonVerticalRatio = span != 0.0f ? -_itemButtonOffsetLimitMin.y / span : 0.0f;
    }
    _itemStartedPress = true;
}

// Undoes what OnUseItemStart showed and locked. It checks no state, so it also runs when no aim
// was started, as it can from SetItem with null.
void GameUIManager::OnUseItemEnd()
{
    if (Engine::Image* icon = ItemImage.Get())
        if (Engine::Transform* holder = icon->GetTransform()->GetParent())
            holder->GetSceneObject()->SetActive(true);
    Show(ItemButtonBg, false);
    _itemStartedPress = false;
    Show(Cancel, false);
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->SetLocked(false);
    Show(MoveButton, false);
}

void GameUIManager::OnItemButtonDragging(Engine::PointerEventData& eventData)
{
    if (!_showItemDragSlider || !_itemStartedPress)
        return;
    const Engine::Vector2 p = eventData.position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    // Stored before the widget checks, because UseItemEnd needs the last finger position even when
    // the ring or the knob is missing.
    _tempVector2 = p;
    Engine::Image* centre = ItemImageBg.Get();
    Engine::SceneObject* knob = MoveButton.Get();
    if (centre == nullptr || knob == nullptr)
        return;
    const Engine::Vector2 c = Flat(centre->GetTransform()->Position());
    _cachePosition = c;
    // _maxDistance is a divisor below, so zero, negative and NaN values stop here.
    if (!(_maxDistance > 0.0f))
        return;
    // This mode aims sideways: the knob keeps the ring's height and the angle grows linearly to 90
    // at the edge. With _maxDistance 100, a finger 50 to the right gives 45; one 250 to the left
    // is cut to 100 and gives -90, the sign coming from the knob's side because base is positive
    // after the cut.
    if (dynamic_cast<CorvidGameFlowManager_CannonHunt_UnBalanceGroup*>(CorvidGameFlowManager::instance) !=
        nullptr)
    {
        if (ICameraBinding* camera = ICameraBinding::instance())
            camera->SetLocked(true);
        knob->SetActive(true);
        const float dx = p.x - c.x;
        float knobX = p.x;
        float base = dx;
        if (std::fabs(dx) > _maxDistance)
        {
            knobX = dx > 0.0f ? c.x + _maxDistance : c.x - _maxDistance;
            base = _maxDistance;
        }
        const Engine::Vector2 k(knobX, c.y);
        knob->GetTransform()->SetPosition({k.x, k.y, 0.0f});
        _propButtonVerticalRatio = Engine::Vector2::Distance(k, c) / _maxDistance;
        const float magnitude = std::fabs(base) * (90.0f / _maxDistance);
        _angle = knobX > c.x ? magnitude : -magnitude;
        return;
    }
    const float d = Engine::Vector2::Distance(c, p);
    // Inside the ring the knob sits under the finger; outside it stays on the edge in the finger's
    // direction.
    const Engine::Vector2 k = d <= _maxDistance ? p : c + (p - c).Normalized() * _maxDistance;
    knob->SetActive(d >= kKnobShowDistance);
    knob->GetTransform()->SetPosition({k.x, k.y, 0.0f});
    _propButtonVerticalRatio = Engine::Vector2::Distance(k, c) / _maxDistance;
    const Engine::Vector2 offset = k - c;
    const float lengths = offset.Magnitude();
    float degrees = 0.0f;
    // The angle is measured from straight up: an offset of (80, 0) has a dot product of 0 and
    // gives 90. A knob on the centre has no direction and keeps 0. The clamp is needed because
    // rounding can push the quotient just past 1, where acos returns NaN.
    if (!(lengths < 1e-15f))
        degrees = std::acos(std::clamp(Engine::Vector2::Dot(Engine::Vector2::Up(), offset) / lengths, -1.0f,
                                       1.0f)) *
                  57.29578f;
    _angle = k.x > c.x ? degrees : -degrees;
}

// A cool-down still running is stopped without its completion, then the overlay is filled and
// hidden; a positive cd shows it again. The fill of 1 is where ResetItemCD starts from.
void GameUIManager::SetItemCd(float cd, bool raycastTarget)
{
    if (_itemProgressTween.IsPlaying())
        _itemProgressTween.Kill();
    Engine::Image* overlay = ItemCdImage.Get();
    if (overlay == nullptr)
        return;
    overlay->SetFillAmount(1.0f);
    overlay->GetSceneObject()->SetActive(false);
    if (cd > 0.0f)
    {
        overlay->GetSceneObject()->SetActive(true);
        overlay->SetRaycastTarget(raycastTarget);
        ResetItemCD(cd);
    }
}

// Drains the overlay from its present fill: at 0.4 with cd 2 it runs from 0.4 to 0 in two seconds.
// Item types in _disableMutiUseItemSet also make the button untouchable until the tween completes.
void GameUIManager::ResetItemCD(float cd)
{
    const ItemBase* held = CurrentItem();
    if (held != nullptr && _disableMutiUseItemSet.contains(held->type))
        SetItemButtonEnable(false);
    Engine::Image* overlay = ItemCdImage.Get();
    const float from = overlay != nullptr ? overlay->FillAmount() : 1.0f;
    Engine::Ref<GameUIManager> self(this);
    _itemProgressTween = FloatTween(from, 0.0f, cd,
                                    [self](float v)
                                    {
                                        if (GameUIManager* ui = self.Get())
                                            ui->SetItemModeProgress(v);
                                    });
    _itemProgressTween.SetUpdate(Engine::TweenUpdateType::Frame, true);
    _itemProgressTween.OnComplete(
        [self]()
        {
            GameUIManager* ui = self.Get();
            if (ui == nullptr)
                return;
            if (Engine::Image* o = ui->ItemCdImage.Get())
            {
                o->SetFillAmount(1.0f);
                o->GetSceneObject()->SetActive(false);
            }
            ui->SetItemButtonEnable(true);
        });
}

void GameUIManager::SetItemButtonEnable(bool enable)
{
    if (Engine::CanvasGroup* group = ItemButtonCanvasGroup.Get())
        group->blocksRaycasts = enable;
}

void GameUIManager::SetItemModeProgress(float value)
{
    if (Engine::Image* overlay = ItemCdImage.Get())
        overlay->SetFillAmount(value);
}

void GameUIManager::SetItemIconByUnLtdBombPower(std::shared_ptr<const Engine::Sprite> sprite)
{
    Engine::Image* icon = ItemImage.Get();
    if (icon != nullptr && sprite != nullptr)
        icon->SetSprite(std::move(sprite));
}

void GameUIManager::SetPropNum(int32_t num, int32_t maxNum)
{
    if (GameUIItemProgress* bar = _gameUIItemProgress.Get())
        bar->SetPropNum(num, maxNum);
}

// Heading in degrees about the vertical axis: a forward of (0, 0, 1) gives 0, (1, 0, 0) gives 90
// and (-1, 0, 0) gives -90. Without a camera it is 0.
float GameUIManager::CameraYaw() const
{
    const ICameraBinding* camera = ICameraBinding::instance();
    if (camera == nullptr)
        return 0.0f;
    const Engine::Vector3 forward = camera->GetCameraForward();
    return std::atan2(forward.x, forward.z) * Engine::Mathf::Rad2Deg;
}

} // namespace Wobbly
