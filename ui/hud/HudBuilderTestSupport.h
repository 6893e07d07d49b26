/*
 * Builds a battle screen from plain rects and components and wires it into a GameUIManager, so
 * tests can run without loading content. Small helpers make a rect, a rect with one component, a
 * label or a whole button; BuildHud combines them and returns pointers to the parts that tests
 * reach for. The names given to button children matter as much as the wiring, because they copy
 * the template's. The screen comes back switched off, and turning it on is left to the caller.
 */
#pragma once
// The battle screen built in code the way the "Gameplayui" template lays it out, for the interface's
// tests: buttons with their named children and event triggers, the stick under a show tweener, the item
// button with its ring (radius 100), knob and cancel mark, the waiting panel, the mask and the clock.
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITesting.h"
#include "ui/hud/GameUIManager.h"
#include "ui/hud/GameUIPanels.h"
#include "ui/hud/Joystick.h"
#include "ui/toolkit/TweenScale.h"
#include "ui/toolkit/UIButton.h"

namespace Wobbly::Testing
{

// Plain pointers that own nothing: the scene objects belong to the canvas tree, and these values
// are useless once the root is destroyed.
struct BuiltHud
{
    Engine::SceneObject* root = nullptr;
    GameUIManager* ui = nullptr;
    Joystick* stick = nullptr;
    FrameWork::Tween::TweenScale* stickTween = nullptr;
    Engine::SceneObject* buttonGroup = nullptr;
    Engine::SceneObject* iconHolder = nullptr;
    GameUIItemProgress* bar = nullptr;
    Engine::SceneObject* exitButton = nullptr;
};

// Places a rect from the parent's lower-left corner, so positions on the root read as points of a
// 1920 by 1080 screen. Parts that should sit in the middle of their parent call MakeRect with 0.5,
// 0.5 instead.
inline Engine::SceneObject* HudRect(Engine::SceneObject* parent, std::string_view name, Engine::Vector2 at,
                                    Engine::Vector2 size)
{
    return Engine::UITesting::MakeRect(parent, name, {0.0f, 0.0f}, at, size);
}

// Returns the new component, not its object, so the result can be assigned straight to a field;
// the object is still reachable through GetSceneObject.
template <class T>
inline T* HudWidget(Engine::SceneObject* parent, std::string_view name, Engine::Vector2 at,
                    Engine::Vector2 size)
{
    return HudRect(parent, name, at, size)->AddComponent<T>();
}

// A fixed 120 by 60 box is used for all labels, since tests read their text and not their layout.
inline Engine::RichText* HudLabel(Engine::SceneObject* parent, std::string_view name, Engine::Vector2 at)
{
    return HudWidget<Engine::RichText>(parent, name, at, {120.0f, 60.0f});
}

// A button with the "icon" > "skillicon" (> "doubleJumpCD") and "SlideOveref" children.
inline Engine::Button* HudButton(Engine::SceneObject* parent, std::string_view name, Engine::Vector2 at,
                                 bool doubleJump)
{
    // The button, its event trigger and its group sit on the same object, so input and fading act
    // on the button as a whole, icon included.
    Engine::SceneObject* o = HudRect(parent, name, at, {160.0f, 160.0f});
    o->AddComponent<Engine::Image>();
    Engine::Button* button = o->AddComponent<Engine::Button>();
    o->AddComponent<Engine::EventTrigger>();
    o->AddComponent<Engine::CanvasGroup>();
    Engine::SceneObject* icon = Engine::UITesting::MakeRect(o, "icon", {0.5f, 0.5f}, {}, {120.0f, 120.0f});
    icon->AddComponent<Engine::Image>();
    Engine::SceneObject* skill =
        Engine::UITesting::MakeRect(icon, "skillicon", {0.5f, 0.5f}, {}, {120.0f, 120.0f});
    skill->AddComponent<Engine::Image>();
    // Just the jump button asks for this overlay; for the others the child is absent, not hidden.
    if (doubleJump)
        Engine::UITesting::MakeRect(skill, "doubleJumpCD", {0.5f, 0.5f}, {}, {120.0f, 120.0f})
            ->AddComponent<Engine::Image>();
    // Starts inactive, so a test can tell when the interface turns it on.
    Engine::UITesting::MakeRect(o, "SlideOveref", {0.5f, 0.5f}, {}, {160.0f, 160.0f})->SetActive(false);
    return button;
}

inline BuiltHud BuildHud(Engine::SceneObject* canvas)
{
    BuiltHud h;
    h.root = Engine::UITesting::MakeRect(canvas, "Gameplayui", {0.5f, 0.5f}, {}, {1920.0f, 1080.0f});
    // The root is switched off before its first component is added and is not switched on again
    // here, so the fields below are filled while the screen is inactive.
    h.root->SetActive(false);
    GameUIManager* ui = h.root->AddComponent<GameUIManager>();
    h.ui = ui;

    // Covers the left half of the screen, 960 of 1920 wide and full height. The stick's base is
    // offset from the middle of that area by -200 and -300, which puts it at 280, 240 on the
    // screen.
    Engine::SceneObject* stick = HudRect(h.root, "Joystick", {480.0f, 540.0f}, {960.0f, 1080.0f});
    Engine::SceneObject* base =
        Engine::UITesting::MakeRect(stick, "Background", {0.5f, 0.5f}, {-200.0f, -300.0f}, {200.0f, 200.0f});
    base->AddComponent<Engine::Image>();
    Engine::SceneObject* knob = Engine::UITesting::MakeRect(base, "Handle", {0.5f, 0.5f}, {}, {80.0f, 80.0f});
    knob->AddComponent<Engine::Image>();
    h.stick = stick->AddComponent<Joystick>();
    h.stick->background = base->GetComponent<Engine::RectTransform>();
    h.stick->handle = knob->GetComponent<Engine::RectTransform>();
    // Grows the stick from nothing to full size in half a second. It is disabled at first, and a
    // pointer to it is returned so that tests can look at its state.
    h.stickTween = stick->AddComponent<FrameWork::Tween::TweenScale>();
    h.stickTween->Duration = 0.5f;
    h.stickTween->From = {0.0f, 0.0f, 1.0f};
    h.stickTween->To = {1.0f, 1.0f, 1.0f};
    h.stickTween->SetEnabled(false);

    // Button positions are relative to this group. Its lower-left corner is at 1350, 50, so the
    // jump button lands at 1700, 150 and the attack button at 1500, 300.
    h.buttonGroup = HudRect(h.root, "AttackAndJump", {1600.0f, 250.0f}, {500.0f, 400.0f});
    ui->JumpButton = HudButton(h.buttonGroup, "Jump", {350.0f, 100.0f}, true);
    ui->AttackButton = HudButton(h.buttonGroup, "Attack", {150.0f, 250.0f}, false);
    ui->AttackCdImage = HudWidget<Engine::Image>(h.root, "AttackCd", {1750.0f, 500.0f}, {160.0f, 160.0f});

    // The item button, the aim ring, the knob and the cooldown image share the centre 1500, 600,
    // so a drag measured from the ring starts at zero on the button.
    Engine::SceneObject* item = HudRect(h.root, "ItemButton", {1500.0f, 600.0f}, {160.0f, 160.0f});
    item->AddComponent<Engine::Image>();
    ui->ItemButton = item->AddComponent<FrameWork::UIButton>();
    item->AddComponent<Engine::EventTrigger>();
    item->AddComponent<Engine::CanvasGroup>();
    // The icon hangs under a holder of its own, so the holder can be checked or moved apart from
    // the button; its pointer is returned for that.
    h.iconHolder = Engine::UITesting::MakeRect(item, "IconHolder", {0.5f, 0.5f}, {}, {120.0f, 120.0f});
    ui->ItemImage = Engine::UITesting::MakeRect(h.iconHolder, "ItemImage", {0.5f, 0.5f}, {}, {120.0f, 120.0f})
                        ->AddComponent<Engine::Image>();
    Engine::SceneObject* aim = HudRect(h.root, "Aim", {1500.0f, 600.0f}, {200.0f, 200.0f});
    // The 200 by 200 size is what gives the ring its radius of 100. Change the size and the
    // distances used in drag tests change with it.
    Engine::SceneObject* ring = Engine::UITesting::MakeRect(aim, "Ring", {0.5f, 0.5f}, {}, {200.0f, 200.0f});
    ring->AddComponent<Engine::Image>();
    ui->ItemImageBg = Engine::UITesting::MakeRect(aim, "ItemImageBg", {0.5f, 0.5f}, {}, {100.0f, 100.0f})
                          ->AddComponent<Engine::Image>();
    ui->ItemButtonBg = aim;
    ui->MoveButton = HudRect(h.root, "MoveButton", {1500.0f, 600.0f}, {60.0f, 60.0f});
    ui->MoveButton->AddComponent<Engine::Image>();
    // The cancel mark sits up and to the left of the ring.
    ui->Cancel = HudRect(h.root, "Cancel", {1300.0f, 800.0f}, {80.0f, 80.0f});
    ui->Cancel->AddComponent<Engine::Image>();
    ui->ItemCdImage = HudWidget<Engine::Image>(h.root, "ItemCd", {1500.0f, 600.0f}, {160.0f, 160.0f});
    ui->_itemButtonOffsetLimitMin = {0.0f, -50.0f};
    ui->_itemButtonOffsetLimitMax = {0.0f, 150.0f};

    Engine::SceneObject* match = HudRect(h.root, "MatchObject", {960.0f, 900.0f}, {600.0f, 120.0f});
    ui->MatchObject = match;
    ui->matchingNumText = HudLabel(match, "MatchingNum", {100.0f, 60.0f});
    ui->_waitingText = HudLabel(match, "Waiting", {400.0f, 60.0f});
    Engine::SceneObject* mask = HudRect(h.root, "BlackMask", {960.0f, 540.0f}, {1920.0f, 1080.0f});
    mask->AddComponent<Engine::Image>()->SetColor(Engine::Color::Black());
    mask->AddComponent<Engine::Animator>();
    // The mask covers the whole screen, so it starts switched off; left on, it would lie over
    // everything built before it.
    mask->SetActive(false);
    ui->BlackMask = mask;
    ui->_systemGo = HudRect(h.root, "System", {100.0f, 1000.0f}, {200.0f, 100.0f});
    ui->_exitGame = HudButton(ui->_systemGo.Get(), "Exit", {100.0f, 50.0f}, false);
    h.exitButton = ui->_exitGame->GetSceneObject();

    Engine::SceneObject* clock = HudRect(h.root, "GameTime", {960.0f, 1000.0f}, {400.0f, 120.0f});
    ui->GameTimeGo = clock;
    ui->_gameCountingDownText = HudLabel(clock, "MainText", {200.0f, 60.0f});
    ui->_gameCountingTenDigitsSecond = HudLabel(clock, "D1", {40.0f, 60.0f});
    ui->_gameCountingSingleDigitSecond = HudLabel(clock, "D2", {80.0f, 60.0f});
    ui->_gameCountingDoc = HudLabel(clock, "Doc", {120.0f, 60.0f});
    ui->_gameCountingSingleDigitMin = HudLabel(clock, "D3", {160.0f, 60.0f});
    ui->_gameCountingTenDigitsMin = HudLabel(clock, "D4", {200.0f, 60.0f});
    ui->_gameCountingTimeText = HudLabel(clock, "Seconds", {300.0f, 60.0f});
    ui->_gateTime = HudRect(clock, "Gate", {350.0f, 60.0f}, {40.0f, 40.0f});
    // Put under the root and not under the clock, so hiding the clock does not hide the last
    // seconds.
    ui->_gameEndTimeText = HudLabel(h.root, "LastSeconds", {960.0f, 700.0f});
    ui->_gameEndTimeImage = HudWidget<Engine::Image>(clock, "Ring", {20.0f, 60.0f}, {60.0f, 60.0f});
    ui->_pointerImage = HudWidget<Engine::Image>(clock, "Hand", {20.0f, 60.0f}, {8.0f, 40.0f});

    Engine::SceneObject* barObject = HudRect(h.root, "ItemBar", {1500.0f, 800.0f}, {300.0f, 60.0f});
    // The bar's background and its denominator clip are left empty. SetPropNum and
    // RefreshProgressBg test those Refs and skip them, so counts and fill still work.
    h.bar = barObject->AddComponent<GameUIItemProgress>();
    h.bar->_textPropNum = HudLabel(barObject, "Num", {50.0f, 30.0f});
    h.bar->_textPropTmp = HudLabel(barObject, "Slash", {100.0f, 30.0f});
    h.bar->_textPropMaxNum = HudLabel(barObject, "Max", {150.0f, 30.0f});
    h.bar->_progressBar = HudWidget<Engine::Image>(barObject, "Bar", {150.0f, 10.0f}, {300.0f, 20.0f});
    h.bar->TextmoleculeAnimation = barObject->AddComponent<Engine::ClipAnimation>();
    ui->_gameUIItemProgress = h.bar;
    // Some parts that the content test checks, such as BtnsAnimator, MedalUIObject and InkImage,
    // are not built here; a test that needs one has to add it.
    return h;
}

} // namespace Wobbly::Testing
