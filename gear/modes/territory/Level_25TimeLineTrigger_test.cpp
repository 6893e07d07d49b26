// The intro cells of the territory level and the colour blocks of a floor.
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/GearTestSupport.h"
#include "gear/modes/territory/Level_25TimeLineTrigger.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class IntroCellTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        Engine::MaterialLibrary::Clear();
        red = Actor("RedActor");
        blue = Actor("BlueActor");
    }
    void TearDown() override
    {
        Engine::MaterialLibrary::Clear();
        GearTest::TearDown();
    }
    Engine::Collider* Actor(const std::string& name)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        return object->AddComponent<Engine::BoxCollider>();
    }
    // A cell as the intro scene holds it: its overlay under the cell root's "PR_root/IceSurface", the
    // trigger two levels below the root.
    Level_25TimeLineTrigger* Cell(const std::string& name, bool base = false)
    {
        Engine::SceneObject* root = Engine::SceneObject::Create(name);
        Engine::SceneObject* pr = Engine::SceneObject::Create("PR_root");
        pr->GetTransform()->SetParent(root->GetTransform());
        Engine::SceneObject* surface = Engine::SceneObject::Create("IceSurface");
        surface->GetTransform()->SetParent(pr->GetTransform());
        surface->AddComponent<Engine::MeshRenderer>()->SetEnabled(false);
        Engine::SceneObject* holder = Engine::SceneObject::Create("Trigger");
        holder->GetTransform()->SetParent(root->GetTransform());
        Engine::SceneObject* trigger = Engine::SceneObject::Create("Collider");
        trigger->GetTransform()->SetParent(holder->GetTransform());
        auto* cell = trigger->AddComponent<Level_25TimeLineTrigger>();
        cell->blueTeamName = "BlueActor";
        cell->redTeamName = "RedActor";
        cell->floorType =
            base ? FloorPropertyLevel25::FloorType::Permanent : FloorPropertyLevel25::FloorType::None;
        cell->redTempMaterial = Engine::MaterialLibrary::Get("intro_red_temp");
        cell->redOccupyMaterial = Engine::MaterialLibrary::Get("intro_red_occupy");
        cell->blueTempMaterial = Engine::MaterialLibrary::Get("intro_blue_temp");
        cell->blueOccupyMaterial = Engine::MaterialLibrary::Get("intro_blue_occupy");
        return cell;
    }
    static std::string Look(const Level_25TimeLineTrigger* cell)
    {
        const Engine::MeshRenderer* overlay = cell->colorMesh.Get();
        if (overlay == nullptr)
            return "no overlay";
        if (!overlay->Enabled())
            return "hidden";
        const auto material = overlay->GetSharedMaterial();
        return material ? material->name : "none";
    }
    static std::vector<Engine::Ref<Level_25TimeLineTrigger>>
    Refs(std::initializer_list<Level_25TimeLineTrigger*> cells)
    {
        std::vector<Engine::Ref<Level_25TimeLineTrigger>> refs;
        for (Level_25TimeLineTrigger* each : cells)
            refs.emplace_back(each);
        return refs;
    }

    Engine::Collider* red = nullptr;
    Engine::Collider* blue = nullptr;
};

TEST_F(IntroCellTest, ARedActorReachingBaseBeforeAnyPlainCellFillsNothingAndAfterOneFillsItsCells)
{
    Level_25TimeLineTrigger* plain = Cell("Plain");
    Level_25TimeLineTrigger* inside = Cell("Inside");
    Level_25TimeLineTrigger* base = Cell("Base", true);
    ASSERT_NE(plain->colorMesh.Get(), nullptr) << "the overlay is found from the cell root";
    base->ToRedOccupy = Refs({plain, inside});
    base->OnTriggerEnter(*red);
    EXPECT_EQ(Look(inside), "hidden");
    EXPECT_FALSE(Level_25TimeLineTrigger::redOut);
    plain->OnTriggerEnter(*red);
    EXPECT_EQ(Look(plain), "intro_red_temp");
    base->OnTriggerEnter(*red);
    EXPECT_EQ(Look(plain), "intro_red_occupy");
    EXPECT_EQ(Look(inside), "intro_red_occupy");
    // Another collider changes nothing.
    Level_25TimeLineTrigger* untouched = Cell("Untouched");
    untouched->OnTriggerEnter(*Actor("Stranger"));
    EXPECT_EQ(Look(untouched), "hidden");
    EXPECT_FALSE(Level_25TimeLineTrigger::redOut) << "a new cell resets the flags";
}

TEST_F(IntroCellTest, ABlueCrossingWipesTheRedTrailOnlyWhereFlaggedAndFillsOnlyOnceArmed)
{
    Level_25TimeLineTrigger* redA = Cell("RedA");
    Level_25TimeLineTrigger* redB = Cell("RedB");
    Level_25TimeLineTrigger* crossing = Cell("Crossing");
    Level_25TimeLineTrigger* wiping = Cell("Wiping");
    Level_25TimeLineTrigger* arming = Cell("Arming");
    Level_25TimeLineTrigger* blueBase = Cell("BlueBase", true);
    crossing->ToRedDestory = Refs({redA, redB});
    wiping->isTriggerToDistory = true;
    wiping->ToRedDestory = Refs({redA});
    arming->isTriggerBlueTeamCanOccupy = true;
    blueBase->ToBlueOccupy = Refs({crossing, wiping});
    redA->OnTriggerEnter(*red);
    redB->OnTriggerEnter(*red);
    crossing->OnTriggerEnter(*blue);
    EXPECT_EQ(Look(redA), "intro_red_temp") << "an unflagged crossing wipes nothing";
    EXPECT_EQ(Look(crossing), "intro_blue_temp");
    wiping->OnTriggerEnter(*blue);
    EXPECT_EQ(Look(redA), "hidden");
    EXPECT_EQ(Look(redB), "intro_red_temp");
    blueBase->OnTriggerEnter(*blue);
    EXPECT_EQ(Look(crossing), "intro_blue_temp") << "not armed yet";
    arming->OnTriggerEnter(*blue);
    blueBase->OnTriggerEnter(*blue);
    EXPECT_EQ(Look(crossing), "intro_blue_occupy");
    EXPECT_EQ(Look(wiping), "intro_blue_occupy");
}

TEST_F(IntroCellTest, TheColourBlockGivesEveryRendererUnderTheObjectTheMaterialsTwoColours)
{
    auto source = Engine::MaterialLibrary::Get("floor_source");
    source->SetColor("_BaseColor", Engine::Color(0.2f, 0.4f, 0.6f));
    source->SetColor("_FresnelColor", Engine::Color(1.0f, 0.5f, 0.0f));
    Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
    auto* own = floor->AddComponent<Engine::MeshRenderer>();
    Engine::SceneObject* child = Engine::SceneObject::Create("Tile");
    child->GetTransform()->SetParent(floor->GetTransform());
    auto* tile = child->AddComponent<Engine::MeshRenderer>();
    auto* block = floor->AddComponent<FloorMaterialPropertyBlock>();
    block->ColorName = "_BaseColor";
    block->FresnalColorName = "_FresnelColor";
    block->material = source;
    Steps(1);
    for (Engine::MeshRenderer* renderer : {own, tile})
    {
        const auto material = renderer->GetSharedMaterial();
        ASSERT_TRUE(material);
        EXPECT_EQ(material->GetColor("_BaseColor"), Engine::Color(0.2f, 0.4f, 0.6f));
        EXPECT_EQ(material->GetColor("_FresnelColor"), Engine::Color(1.0f, 0.5f, 0.0f));
    }
    EXPECT_EQ(own->GetSharedMaterial(), tile->GetSharedMaterial()) << "one shared block";
}

} // namespace
} // namespace Wobbly::Testing
