/*
 * Fills the component registry with the battle screen's types, pairing a type with the text key
 * that content uses to ask for it. Nothing is created here; the single function only makes the
 * types available by name, so it has to run before content that names them is built. The
 * spectating component takes its key from a constant on its interface, which lets the code that
 * adds it and this registration share one spelling.
 */
#include "ui/hud/BattleHudComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/camera/ObserveControl.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/GameUIManager.h"
#include "ui/hud/GameUIPanels.h"
#include "ui/hud/Joystick.h"
#include "ui/hud/LevelTarget.h"
#include "ui/hud/PlayerTeamInfo.h"
#include "ui/hud/PlayerTipUI.h"
#include "ui/hud/PropsTips.h"
#include "ui/hud/ScoreBoard.h"

namespace Wobbly
{

void RegisterBattleHudComponents()
{
    using Engine::ComponentRegistry;
    // The type and its key are independent: a class can be renamed in C++ while its string stays,
    // but a changed string no longer matches the templates and scenes that hold the old one. A new
    // component needs its own line here before content can name it.
    ComponentRegistry::Register<CommonFlagCom>("CommonFlagCom");
    ComponentRegistry::Register<GameUIBattleMessageCellView>("GameUIBattleMessageCellView");
    ComponentRegistry::Register<GameUIBattleMessage>("GameUIBattleMessage");
    ComponentRegistry::Register<ItemTeamList>("ItemTeamList");
    ComponentRegistry::Register<PlayerTeamInfo>("PlayerTeamInfo");
    ComponentRegistry::Register<PlayerTipUI>("PlayerTipUI");
    ComponentRegistry::Register<ScoreBoard>("ScoreBoard");
    ComponentRegistry::Register<CountDownUI>("CountDownUI");
    ComponentRegistry::Register<CountDownToDeathUI>("CountDownToDeathUI");
    ComponentRegistry::Register<MedalUI>("MedalUI");
    ComponentRegistry::Register<StageDistanceUI>("StageDistanceUI");
    // LevelTargetBase has a key of its own beside the more specific targets, so content can name
    // it directly.
    ComponentRegistry::Register<LevelTargetBase>("LevelTargetBase");
    ComponentRegistry::Register<LevelTargetBall>("LevelTargetBall");
    ComponentRegistry::Register<LevelTargetUnltd>("LevelTargetUnltd");
    ComponentRegistry::Register<LevelTargetGoal>("LevelTargetGoal");
    ComponentRegistry::Register<LevelTargetSurvive>("LevelTargetSurvive");
    ComponentRegistry::Register<LevelTargetHunt>("LevelTargetHunt");
    ComponentRegistry::Register<LevelTargetSnow>("LevelTargetSnow");
    ComponentRegistry::Register<LevelTargetFly>("LevelTargetFly");
    ComponentRegistry::Register<LevelTargetTeamScore>("LevelTargetTeamScore");
    ComponentRegistry::Register<LevelTargetTrafficLight>("LevelTargetTrafficLight");
    ComponentRegistry::Register<LevelEndUISnow>("LevelEndUISnow");
    ComponentRegistry::Register<PropsTips>("PropsTips");
    ComponentRegistry::Register<GameUIManager>("GameUIManager");
    ComponentRegistry::Register<Joystick>("Joystick");
    ComponentRegistry::Register<GameTime>("GameTime");
    ComponentRegistry::Register<GameUILevelInfo>("GameUILevelInfo");
    ComponentRegistry::Register<GameUIItemProgress>("GameUIItemProgress");
    ComponentRegistry::Register<GameUIScaleMove>("GameUIScaleMove");
    // Spectating, added by the level's rule object on clients.
    ComponentRegistry::Register<ObserveControl>(IObserveControl::kComponentName);
}

} // namespace Wobbly
