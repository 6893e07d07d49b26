/*
 * Two tests call the presentation through the static seams IItemBattlePresentation::Current() and
 * IBulbPresentation::Current() and compare the lines it hands to its output callback. The first
 * covers its lifetime as the current presentation and the writing of changes only. The second
 * assembles a small battle screen by hand and checks that calls reach it while the client's
 * presentation stays current. That second test also touches process-wide state (the runtime type,
 * the tweens, the engine runtime), which it resets at its end.
 */
#include "apps/client/HeadlessLevelPresentation.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "ui/hud/BattlePresentation.h"
#include "ui/hud/GameUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Wobbly
{
namespace
{

TEST(HeadlessLevelPresentation, IsTheLevelsPresentationWhileItLivesAndWritesOnlyChanges)
{
    // Lives outside the inner block because the callback holds it by reference and the lines are
    // compared after the presentation is gone.
    std::vector<std::string> lines;
    {
        HeadlessLevelPresentation presentation([&](const std::string& text) { lines.push_back(text); });
        ASSERT_EQ(IItemBattlePresentation::Current(), &presentation);
        ASSERT_EQ(IBulbPresentation::Current(), &presentation);
        // Three calls give two lines: 1/1 writes "bombs 1/1", its repeat writes nothing, and 1/2
        // writes "bombs 1/2".
        IItemBattlePresentation::Current()->SetItemNum(1, 1);
        IItemBattlePresentation::Current()->SetItemNum(1, 1);
        IItemBattlePresentation::Current()->SetItemNum(1, 2);
        IItemBattlePresentation::Current()->StartCoolDown(3.0f);
        IBulbPresentation::Current()->SetJumpAndAttackButtons(false);
        IBulbPresentation::Current()->SetJumpAndAttackButtons(false);
        // Reset forgets the state last written, so the same 1/2 and "off" come out a second time.
        // The cool-down count is not cleared by it: CoolDowns() still gives 1 afterwards.
        presentation.Reset();
        IItemBattlePresentation::Current()->SetItemNum(1, 2);
        IBulbPresentation::Current()->SetJumpAndAttackButtons(false);
        EXPECT_EQ(presentation.CoolDowns(), 1);
    }
    EXPECT_EQ(IItemBattlePresentation::Current(), nullptr);
    EXPECT_EQ(IBulbPresentation::Current(), nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"bombs 1/1", "bombs 1/2", "jump and attack off", "bombs 1/2",
                                               "jump and attack off"}))
        << "a new level writes the state again";
}

TEST(HeadlessLevelPresentation, KeepsItsSeamsAndHandsEachCallOnToTheBattleScreenWhileItIsUp)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
    std::vector<std::string> lines;
    HeadlessLevelPresentation presentation([&](const std::string& text) { lines.push_back(text); });
    Engine::SceneObject* root = Engine::SceneObject::Create("Gameplayui");
    // The root stays inactive until ItemCdImage and GameTimeGo are set, so the manager becomes
    // active with both fields filled.
    root->SetActive(false);
    GameUIManager* ui = root->AddComponent<GameUIManager>();
    Engine::SceneObject* coolDown = Engine::SceneObject::Create("ItemCd");
    coolDown->GetTransform()->SetParent(root->GetTransform(), false);
    ui->ItemCdImage = coolDown->AddComponent<Engine::Image>();
    Engine::SceneObject* clock = Engine::SceneObject::Create("GameTime");
    clock->GetTransform()->SetParent(root->GetTransform(), false);
    // Starts hidden, so the ActiveSelf check further down proves that ShowLevelTimer switched it
    // on.
    clock->SetActive(false);
    ui->GameTimeGo = clock;
    root->SetActive(true);
    ASSERT_NE(GameUIManager::ScreenPresentation(), nullptr);
    EXPECT_EQ(IItemBattlePresentation::Current(), &presentation);
    EXPECT_EQ(IBulbPresentation::Current(), &presentation);

    IItemBattlePresentation::Current()->StartCoolDown(2.0f);
    EXPECT_TRUE(coolDown->ActiveInHierarchy()) << "the screen's item button sweeps";
    EXPECT_FALSE(ui->ItemCdImage->RaycastTarget());
    IBulbPresentation::Current()->ShowLevelTimer();
    EXPECT_TRUE(clock->ActiveSelf());
    IItemBattlePresentation::Current()->SetItemNum(1, 2);
    // One line for three calls: the cool-down and the level timer write none.
    EXPECT_EQ(lines, std::vector<std::string>{"bombs 1/2"}) << "the client still writes its line";

    // Immediate, because the next line already expects the screen's presentation to be gone.
    Engine::Object::DestroyImmediate(root);
    EXPECT_EQ(GameUIManager::ScreenPresentation(), nullptr);
    EXPECT_EQ(IBulbPresentation::Current(), &presentation);
    Engine::Tweens::Reset();
    Engine::Runtime::Reset();
    // The runtime type is static and would otherwise stay on client for the tests that run later
    // in this process.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
}

} // namespace
} // namespace Wobbly
