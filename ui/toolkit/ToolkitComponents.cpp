/*
 * Fills the engine's component registry with one name per component class, so that data can refer
 * to a component by a string. Tweens, localization, widgets and a few battle interface pieces are
 * registered here directly; larger groups are handed to functions that register their own. It has
 * to run before anything looks these components up by name. The string is independent of the C++
 * name: renaming a class leaves existing data working, while changing its string breaks the data
 * that uses it.
 */
#include "ui/toolkit/ToolkitComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/localization/Localize.h"
#include "framework/localization/RichLabelLocalize.h"
#include "framework/localization/SpriteLocalize.h"
#include "ui/hud/ArrowDevider.h"
#include "ui/hud/DialogUI.h"
#include "ui/hud/ImageLerpBlur.h"
#include "ui/hud/MVPPanelAniEventAdapter.h"
#include "ui/hud/MaskPanelAutoClose.h"
#include "ui/hud/TouchSelectableCallBack.h"
#include "ui/hud/BattleHudComponents.h"
#include "ui/stages/EliminationStages.h"
#include "ui/toolkit/ChildrenList.h"
#include "ui/toolkit/CircleUIImage.h"
#include "ui/toolkit/CustomerAnimationEvent.h"
#include "ui/toolkit/DynamicScrollRect.h"
#include "ui/toolkit/InterfaceComponents.h"
#include "ui/toolkit/RandomSprite.h"
#include "ui/toolkit/ScreenAdapters.h"
#include "ui/toolkit/SkewedImage.h"
#include "ui/toolkit/TweenBase.h"
#include "ui/toolkit/TweenColor.h"
#include "ui/toolkit/TweenPath.h"
#include "ui/toolkit/TweenPosition.h"
#include "ui/toolkit/TweenRotation.h"
#include "ui/toolkit/TweenScale.h"
#include "ui/toolkit/TweenShake.h"
#include "ui/toolkit/TweenVolume.h"
#include "ui/toolkit/UIButton.h"
#include "ui/toolkit/UIImage.h"
#include "ui/toolkit/UISlider.h"
#include "ui/toolkit/UITweenAlpha.h"
#include "ui/toolkit/UITweenAnchorPosition.h"
#include "ui/toolkit/UITweenSizeDeltaHeight.h"
#include "ui/toolkit/UITweenSizeDeltaWidth.h"
#include "ui/toolkit/UITweenSlider.h"
#include "ui/toolkit/WebViewManager.h"
#include "ui/tutorial/TutorialComponents.h"

namespace FrameWork::UI
{

void RegisterToolkitComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Tween::UI::UITweenAlpha>("UITweenAlpha");
    ComponentRegistry::Register<Tween::UI::UITweenAnchorPosition>("UITweenAnchorPosition");
    ComponentRegistry::Register<Tween::UI::UITweenSizeDeltaHeight>("UITweenSizeDeltaHeight");
    ComponentRegistry::Register<Tween::UI::UITweenSizeDeltaWidth>("UITweenSizeDeltaWidth");
    ComponentRegistry::Register<Tween::UI::UITweenSlider>("UITweenSlider");
    ComponentRegistry::Register<Tween::TweenColor>("TweenColor");
    ComponentRegistry::Register<Tween::TweenPath>("TweenPath");
    ComponentRegistry::Register<Tween::TweenPosition>("TweenPosition");
    ComponentRegistry::Register<Tween::TweenRotation>("TweenRotation");
    ComponentRegistry::Register<Tween::TweenScale>("TweenScale");
    ComponentRegistry::Register<Tween::TweenShake>("TweenShake");
    ComponentRegistry::Register<Tween::TweenVolume>("TweenVolume");
    // TweenValue has no header of its own in the list above; it comes with TweenBase.h. TweenBase,
    // FloatToTween and TweenVector3 get no name here.
    ComponentRegistry::Register<Tween::TweenValue>("TweenValue");
    ComponentRegistry::Register<Localization::Localize>("Localize");
    ComponentRegistry::Register<Localization::RichLabelLocalize>("RichLabelLocalize");
    ComponentRegistry::Register<Localization::SpriteLocalize>("SpriteLocalize");
    // The leading :: is needed. Inside FrameWork::UI a plain UI means this namespace, not the
    // global UI that holds SkewedImage.
    ComponentRegistry::Register<::UI::SkewedImage>("SkewedImage");
    ComponentRegistry::Register<UIImage>("UIImage");
    ComponentRegistry::Register<CircleUIImage>("CircleUIImage");
    ComponentRegistry::Register<DynamicScrollRect>("DynamicScrollRect");
    ComponentRegistry::Register<ChildrenList>("ChildrenList");
    ComponentRegistry::Register<UISlider>("UISlider");
    ComponentRegistry::Register<FrameWork::UIButton>("UIButton");
    // Framework with a small w is a different namespace from FrameWork, and C++ tells them apart
    // by case.
    ComponentRegistry::Register<Framework::RandomSprite>("RandomSprite");
    ComponentRegistry::Register<FrameWork::CustomerAnimationEvent>("CustomerAnimationEvent");
    ComponentRegistry::Register<FrameWork::WebViewManager>("WebViewManager");
    ComponentRegistry::Register<ArrowDevider>("ArrowDevider");
    ComponentRegistry::Register<DialogUI>("DialogUI");
    ComponentRegistry::Register<MVPPanelAniEventAdapter>("MVPPanelAniEventAdapter");
    ComponentRegistry::Register<MaskPanelAutoClose>("MaskPanelAutoClose");
    ComponentRegistry::Register<ImageLerpBlur>("ImageLerpBlur");
    // Registered without its namespace, whereas RegisterScreenAdapters uses the prefixed
    // "Game.DynamicResolution". The form of a name follows no common rule, so check the data
    // before changing one.
    ComponentRegistry::Register<Game::TouchSelectableCallBack>("TouchSelectableCallBack");
    // From here on each call registers a whole group. A new component of such a group belongs in
    // its own function, not in the list above.
    Wobbly::RegisterBattleHudComponents();
    RegisterInterfaceComponents();
    Game::RegisterScreenAdapters();
    Wobbly::RegisterStageComponents();
    Wobbly::RegisterTutorialComponents();
}

} // namespace FrameWork::UI
