// What the battle programs' start-up registers: a served gear component made from a template with a
// networked object becomes a packed component with its class's record.
#include "apps/common/BattleComponents.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "gear/core/StageSelector.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/NetObject.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

// The network facade's state belongs to the process and would outlive a test, so it is reset on
// both sides of each one. The resets run inside the engine's lifetime: after the base SetUp and
// before the base TearDown.
class BattleComponentsTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Corvid::Network::CorvidNetwork::ResetProcessState();
    }
    void TearDown() override
    {
        Corvid::Network::CorvidNetwork::ResetProcessState();
        EngineTest::TearDown();
    }
};

TEST_F(BattleComponentsTest, AServedGearComponentOfATemplateGetsItsPackingRecord)
{
    RegisterBattleComponents();
    // One object carries a view, the served gear component and the NetObject that collects
    // records. The type strings must match registered names, and each id is distinct within the
    // document.
    const nlohmann::json document = {{"root",
                                      {{"id", 1},
                                       {"name", "Selector"},
                                       {"components",
                                        {{{"type", "CorvidNetworkView"}, {"id", 2}},
                                         {{"type", "StageSelector"}, {"id", 3}},
                                         {{"type", "NetObject"}, {"id", 4}}}}}}};
    Engine::LoadErrors errors("Selector");
    const auto selectorTemplate = Engine::ObjectTemplate::Parse(document, "Selector", errors);
    ASSERT_NE(selectorTemplate, nullptr);
    Engine::SceneObject* object = selectorTemplate->Instantiate();
    ASSERT_NE(object, nullptr);
    auto* netObject = object->GetComponent<Corvid::Network::NetObject>();
    ASSERT_NE(netObject, nullptr);
    // Of the three components only StageSelector yields a record. The assertion stops the test
    // before the index below could read an empty list.
    ASSERT_EQ(netObject->PackObjects().size(), 1u);
    const auto& record = netObject->PackObjects()[0];
    EXPECT_EQ(record.component, object->GetComponent<StageSelector>());
    // Pointers are compared, so the record must refer to the database's own entry for the class,
    // not to an equal copy.
    EXPECT_EQ(record.info, Corvid::Network::PackObjectDatabase::GetPackObjectInfo(typeid(StageSelector)));
    // This count follows StageSelector's packed fields and changes with them.
    EXPECT_EQ(record.info->fieldCount, 3);
    // The frames must exist straight after Instantiate, as the test runs no tick.
    EXPECT_FALSE(record.packFrames.empty());
}

} // namespace
} // namespace Wobbly
