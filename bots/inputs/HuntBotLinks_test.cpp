// The hunt bot input as the hunt flows reach it: through the bots' link among its character's
// components, its warning radius and its time between hunt decisions.
#include "bots/BotTestSupport.h"
#include "bots/inputs/NpcCharacterInputHunt.h"
#include "bots/navigation/WarningArea.h"
#include "engine/physics/SphereCollider.h"
#include "match/HuntBotLinks.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

class HuntBotLinkTest : public Testing::BotTest
{
};

TEST_F(HuntBotLinkTest, TheFlowReadsAndWritesTheWarningRadiusAndSetsTheAttackInterval)
{
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f}, false);
    Engine::SceneObject* volume = Engine::SceneObject::Create("WarningArea");
    volume->GetTransform()->SetParent(bot.object->GetTransform(), false);
    volume->AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);
    auto* warning = volume->AddComponent<WarningArea>();
    auto* input = bot.object->AddComponent<NpcCharacterInputHunt>();
    bot.walker->SetInput(input);
    Steps(1);
    IHuntBotInput* link = bot.object->GetComponent<IHuntBotInput>();
    ASSERT_EQ(link, static_cast<IHuntBotInput*>(input));
    EXPECT_FLOAT_EQ(link->WarningRadius(), NpcCharacterInputHunt::kStartWarningRadius);
    link->SetWarningRadius(link->WarningRadius() * 1.2f);
    EXPECT_FLOAT_EQ(warning->Radius(), NpcCharacterInputHunt::kStartWarningRadius * 1.2f);
    link->SetAttackInterval(6.0f);
    EXPECT_FLOAT_EQ(input->attackInterval, 6.0f);
}

} // namespace
} // namespace Wobbly
