#pragma once
// Test support for the prop boxes, box fields and spawners: the items' server fixture with the item
// battle's flow double as the level's rule object, the box templates of the content in the network's
// template pool, a record of the gear's calls to the clients, and a double of the flight race's charges.
#include "engine/physics/PhysicsComponents.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/GearComponents.h"
#include "gear/modes/FlightCharges.h"
#include "items/ItemBattleTestSupport.h"
#include "items/ItemTestSupport.h"
#include "items/PropBox.h"

#include <utility>
#include <vector>

namespace Wobbly::Testing
{

// The flight race as its count boxes see it: the charges it was asked to add, by view.
class FlightChargesDouble : public FlowDouble<IFlightCharges>
{
public:
    int32_t GetItemNum(PlayerBase&) const override { return 0; }
    void UpdateItemNum(int32_t viewId, int32_t change) override { updates.emplace_back(viewId, change); }
    int32_t ContinuousDuty(PlayerBase&) const override { return 0; }
    void SetContinuousDuty(PlayerBase&, int32_t) override {}

    std::vector<std::pair<int32_t, int32_t>> updates;
};

class ItemBattleBoxTest : public ItemsTest
{
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        Engine::RegisterRenderingComponents();
        Engine::RegisterPhysicsComponents();
        RegisterGearComponents();
        for (const char* name : {PropBoxBase::kRiseTemplate, "AddPower", "AddNum", "AddSpeed", "AddShield"})
        {
            auto loaded = ContentTemplate(name);
            ASSERT_NE(loaded, nullptr) << name;
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, loaded);
        }
    }
    void TearDown() override
    {
        CorvidGameFlowManager::instance = nullptr;
        ItemsTest::TearDown();
    }

    // A rule object double, the level's flow from now on.
    template <class F> F* Flow()
    {
        F* flow = Engine::SceneObject::Create("LevelFlow")->AddComponent<F>();
        CorvidGameFlowManager::instance = flow;
        return flow;
    }

    // A box with its view, a physics root and a visual, optionally under a parent.
    template <class B>
    B* MakeBox(const std::string& name, Engine::Vector3 position = {}, Engine::Transform* parent = nullptr)
    {
        B* box = MakeGear<B>(name, position);
        Engine::SceneObject* object = box->GetSceneObject();
        if (parent != nullptr)
            object->GetTransform()->SetParent(parent, true);
        GiveView(*object);
        Engine::SceneObject* physics = Engine::SceneObject::Create("PY_root");
        physics->GetTransform()->SetParent(object->GetTransform(), false);
        Engine::SceneObject* visual = Engine::SceneObject::Create("PR_root");
        visual->GetTransform()->SetParent(object->GetTransform(), false);
        visual->AddComponent<Engine::MeshRenderer>();
        box->PY_root = physics;
        box->PR_root = visual;
        return box;
    }

    CallLog calls;
};

} // namespace Wobbly::Testing
