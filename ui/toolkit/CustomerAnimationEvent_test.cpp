/*
 * Drives CustomerAnimationEvent through scene objects, a template written to a temporary folder
 * and frames stepped by hand. The fixture builds Model, Hand and Finger as a chain with three
 * effect entries; the tests fire names, advance time with Frames and then look for the clone under
 * its expected parent. The list returned by Routines serves as evidence of what is still
 * scheduled. The loader and the routine manager are reached through static calls, so both are put
 * back between tests.
 */
#include "ui/toolkit/CustomerAnimationEvent.h"

#include "engine/assets/AssetStore.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Transform.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/routine/RoutineManager.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace FrameWork;

namespace
{
class CustomerAnimationEventTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Engine::RegisterRenderingComponents();
        RoutineManager::Reset();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        _folder = std::filesystem::temp_directory_path() / ("effects_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder / "templates");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the store opens the folder. With playOnAwake off, a playing system
        // shows that the component started it.
        std::ofstream(_folder / "templates" / "Spark.json")
            << R"({"root": {"id": 1, "name": "Spark", "children": [
                   {"id": 2, "name": "Particles", "components": [{"type": "ParticleSystem", "id": 3, "fields": {"playOnAwake": false}}]}]}})";
        store = std::make_unique<Engine::AssetStore>(_folder.string());
        ResourceLoader::SetAssetStore(store.get());

        model = Engine::SceneObject::Create("Model");
        hand = Engine::SceneObject::Create("Hand");
        hand->GetTransform()->SetParent(model->GetTransform(), false);
        Engine::SceneObject* finger = Engine::SceneObject::Create("Finger");
        finger->GetTransform()->SetParent(hand->GetTransform(), false);
        // A distinctive layer shows that the effect took over its parent's.
        finger->SetLayer(7);
        events = model->AddComponent<CustomerAnimationEvent>();
        // The second "Hit" must lose to the first and names a template that is not written here.
        // No object is called "Nobody".
        events->EventList = {{"Hit", "templates/Spark", 0.5f, "Finger", 2.0f},
                             {"Hit", "templates/Other", 0.0f, "", 0.0f},
                             {"Jump", "templates/Spark", 0.0f, "Nobody", 0.0f}};
    }
    void TearDown() override
    {
        Engine::Runtime::Reset();
        // The loader holds a raw pointer to the store, so it is detached before the store is
        // deleted.
        ResourceLoader::SetAssetStore(nullptr);
        store.reset();
        std::filesystem::remove_all(_folder);
        RoutineManager::Reset();
        ToolkitTest::TearDown();
    }
    // Looks at direct children only, so a clone placed any deeper gives null.
    Engine::SceneObject* Effect(Engine::SceneObject* under, std::string_view name = "Spark(Clone)")
    {
        for (int i = 0; i < under->GetTransform()->ChildCount(); ++i)
            if (under->GetTransform()->GetChild(i)->GetName() == name)
                return under->GetTransform()->GetChild(i)->GetSceneObject();
        return nullptr;
    }
    std::filesystem::path _folder;
    std::unique_ptr<Engine::AssetStore> store;
    Engine::SceneObject* model = nullptr;
    Engine::SceneObject* hand = nullptr;
    CustomerAnimationEvent* events = nullptr;
};
} // namespace

TEST_F(CustomerAnimationEventTest, TheFirstEntryOfTheNameIsPlacedUnderItsDescendantThenPlayedAndReleased)
{
    events->FireEvent("Hit");
    events->FireEvent("hit"); // names match exactly
    Engine::SceneObject* finger = hand->GetTransform()->GetChild(0)->GetSceneObject();
    // The effect does not appear within the call; it arrives in a later frame.
    EXPECT_EQ(Effect(finger), nullptr);
    Frames(1, 0.1f);
    Engine::SceneObject* spark = Effect(finger);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetLayer(), 7);
    EXPECT_EQ(spark->GetTransform()->LocalPosition(), Engine::Vector3::Zero());
    EXPECT_EQ(spark->GetTransform()->LocalScale(), Engine::Vector3::One());
    auto* particles = spark->GetComponentInChildren<Engine::ParticleSystem>(true);
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->IsPlaying());
    // Six frames of 0.1 s carry the clock past the 0.5 s delay.
    Frames(6, 0.1f);
    EXPECT_TRUE(particles->IsPlaying());
    // One call plays and one releases; "hit" added neither.
    EXPECT_EQ(events->Routines().size(), 2u);
    Frames(20, 0.1f);
    EXPECT_EQ(Effect(finger), nullptr); // released after 2 s
}

TEST_F(CustomerAnimationEventTest, AnUnknownDescendantPutsTheEffectUnderTheModel)
{
    events->FireEvent("Jump");
    Frames(2);
    EXPECT_NE(Effect(model), nullptr);
    events->FireEvent("Nothing");
    Frames(2);
    // "Jump" has no release time, so it leaves a single handle, and the unknown name adds none.
    EXPECT_EQ(events->Routines().size(), 1u);
}

TEST_F(CustomerAnimationEventTest, AnEffectArrivingAfterTheOwnerWasDestroyedIsReleased)
{
    events->FireEvent("Jump");
    // Destroyed before any frame has run, so the effect arrives without an owner.
    Engine::Object::Destroy(model);
    Frames(1);
    Frames(2);
    EXPECT_EQ(Engine::SceneObject::Find("Spark(Clone)"), nullptr);
}

TEST_F(CustomerAnimationEventTest, DestroyingStopsTheScheduledCalls)
{
    events->FireEvent("Hit");
    Frames(1, 0.1f);
    ASSERT_EQ(events->Routines().size(), 2u);
    // A copy, because the component and the list it returns by reference are gone after the next
    // line.
    const auto calls = events->Routines();
    Engine::Object::DestroyImmediate(events);
    for (const auto& h : calls)
        EXPECT_FALSE(h.IsRunning());
}

TEST_F(CustomerAnimationEventTest, AModelFiringAllBattleKeepsOnlyItsPendingCalls)
{
    for (int i = 0; i < 5; ++i)
    {
        events->FireEvent("Hit");
        // Three seconds outlast the 2 s release. Five firings would pile up ten handles if
        // finished ones were kept.
        Frames(30, 0.1f); // played and released before the next one
    }
    EXPECT_LE(events->Routines().size(), 2u);
}
