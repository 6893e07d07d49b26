// The level utility objects on small fixtures.
#include "bots/BotTestSupport.h"
#include "bots/level/DispatchBoxLunch.h"
#include "bots/level/Floor.h"
#include "bots/level/FloorBrokenLevel15.h"
#include "bots/level/TimelineLoopSignal.h"
#include "bots/level/TrainStart.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Contact.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/time/Time.h"
#include "match/MatchTestSupport.h"
#include "match/common/GameEventAdapter.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

// Lets the tests feed contacts to a component by hand. Only the collider is filled in, as that is
// all the floor's OnContactStay reads.
class LevelObjectTest : public Testing::BotTest
{
protected:
    static Engine::Contact ContactWith(Engine::SceneObject& other)
    {
        Engine::Contact contact;
        contact.collider = other.GetComponent<Engine::Collider>();
        return contact;
    }
};

TEST_F(LevelObjectTest, TheLevel15FloorHoldsAtFirstAndBreaksAfterADefaultLayerContact)
{
    Engine::SceneObject* floorObject = Box({0, -0.5f, 0}, {4, 1, 4}, "Floor15");
    // The reference turns false once the object is destroyed, so the checks below never touch a
    // dead pointer.
    Engine::Ref<Engine::SceneObject> floor(floorObject);
    auto* breaking = floorObject->AddComponent<FloorBrokenLevel15>();
    Engine::SceneObject* crate = Box({0, 0.5f, 0}, {1, 1, 1}, "Crate");
    Engine::SceneObject* character = Box({1, 0.5f, 0}, {1, 1, 1}, "Character");
    // Any layer other than Default will do; this object must not set the floor off.
    character->SetLayer(8);
    // Ten steps of 0.02 s make 0.2 s, still short of the 0.3 s arm delay. The contact that follows
    // must be ignored, and the floor has to stand 1.2 s later, well beyond the break delay.
    Steps(10);
    breaking->OnContactStay(ContactWith(*crate));
    Steps(60);
    ASSERT_TRUE(floor);
    EXPECT_TRUE(breaking->play);
    breaking->OnContactStay(ContactWith(*character));
    Steps(60);
    ASSERT_TRUE(floor) << "only the Default layer breaks it";
    // Five touches in a row check that later ones don't push the end back. The floor must be gone
    // 46 steps, or 0.92 s, after the first touch; counted from the fifth, it would last until 0.98
    // s.
    for (int i = 0; i < 5; ++i)
    {
        breaking->OnContactStay(ContactWith(*crate));
        Steps(1);
    }
    Steps(38); // 0.86 s after the first touch
    EXPECT_TRUE(floor);
    Steps(3);
    EXPECT_FALSE(floor);
}

TEST_F(LevelObjectTest, TheGlowingFloorBrightensToTwoThenDimsToMinusTwo)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Glow");
    // Kept inactive while it is put together, because the floor fetches its material in
    // OnActivated and the renderer must have one by then.
    object->SetActive(false);
    auto* renderer = object->AddComponent<Engine::Renderer>();
    renderer->SetSharedMaterial(std::make_shared<Engine::Material>());
    auto* glow = object->AddComponent<Wobbly::Floor>();
    glow->DarkToLightSpeed = 4.0f;
    glow->LightToDarkSpeed = 2.0f;
    object->SetActive(true);
    renderer->GetMaterial()->SetFloat(Floor::kParameter, 0.0f);
    float highest = 0.0f;
    // The 300 frames cover 6 s. The rise from 0 to 2 at speed 4 takes about 0.5 s and the fall of
    // 4 units at speed 2 about 2 s, so the remaining time shows that the value stays down.
    for (int i = 0; i < 300; ++i)
    {
        Frames(1, 0.02f);
        highest = std::max(highest, renderer->GetMaterial()->GetFloat(Floor::kParameter));
    }
    EXPECT_GE(highest, 2.0f);
    // The overshoot is at most one step, 0.08 on the way up and 0.04 on the way down, so a margin
    // of 0.1 holds for both ends.
    EXPECT_LT(highest, 2.1f);
    EXPECT_TRUE(glow->lightToDark);
    const float end = renderer->GetMaterial()->GetFloat(Floor::kParameter);
    EXPECT_LE(end, -2.0f);
    EXPECT_GT(end, -2.1f);
}

TEST_F(LevelObjectTest, AGlowingFloorThatReachesItsPeakInAPausedFrameDoesNotHang)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Glow");
    object->SetActive(false);
    auto* renderer = object->AddComponent<Engine::Renderer>();
    renderer->SetSharedMaterial(std::make_shared<Engine::Material>());
    auto* glow = object->AddComponent<Wobbly::Floor>();
    object->SetActive(true);
    // A value already above the peak sends the first frame straight to the switch to dimming, here
    // with a frame time of zero, which is when the fixed repeat interval is used.
    renderer->GetMaterial()->SetFloat(Floor::kParameter, 2.5f);
    Engine::Time::SetTimeScale(0.0f);
    Frames(3, 0.02f);
    EXPECT_TRUE(glow->lightToDark);
    Engine::Time::SetTimeScale(1.0f);
    // From 2.5 down to -2 at speed 1 takes about 4.5 s, and 400 frames give 8 s.
    Frames(400, 0.02f);
    EXPECT_LE(renderer->GetMaterial()->GetFloat(Floor::kParameter), -2.0f);
}

TEST_F(LevelObjectTest, TheTimelineLoopJumpsBackToItsLoopFrame)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Timeline");
    auto* player = object->AddComponent<Engine::TimelinePlayer>();
    auto asset = std::make_shared<Engine::TimelineAsset>();
    asset->duration = 10.0f;
    player->SetAsset(asset);
    auto* loop = object->AddComponent<TimelineLoopSignal>();
    // 300 frames over the asset's 10 s are 30 per second, so loop frame 60 lies at 2 s, the time
    // expected after the signal.
    loop->totalFrame = 300.0f;
    loop->loopStartFrame = 60.0f;
    Steps(1);
    player->SetTime(9.5);
    EXPECT_TRUE(loop->OnSignal("OnEnd"));
    EXPECT_NEAR(player->Time(), 2.0, 1e-9);

    // Without a timeline player, or without frames, nothing happens.
    auto* bare = Engine::SceneObject::Create("Bare")->AddComponent<TimelineLoopSignal>();
    Steps(1);
    bare->OnEnd();
    loop->totalFrame = 0.0f;
    player->SetTime(5.0);
    loop->OnEnd();
    EXPECT_NEAR(player->Time(), 5.0, 1e-9);

    Engine::Ref<Engine::SceneObject> ending(Engine::SceneObject::Create("Ending"));
    ending->AddComponent<TimeLineEnd>()->OnSignal("OnEnd");
    // The destruction asked for by the signal takes effect by the end of this step.
    Steps(1);
    EXPECT_FALSE(ending);

    Engine::SceneObject* looker = Engine::SceneObject::Create("Looker");
    auto* look = looker->AddComponent<level14Timelinelook>();
    look->it = Box({5, 0, 0}, {1, 1, 1}, "Target");
    Steps(1);
    // A step without the signal must leave the direction alone. Only after "lookit" does the
    // looker turn to its target, which stands on the positive x axis.
    EXPECT_EQ(looker->GetTransform()->Forward(), Vector3::Forward());
    EXPECT_TRUE(look->OnSignal("lookit"));
    Steps(1);
    EXPECT_NEAR(looker->GetTransform()->Forward().x, 1.0f, 1e-4f);
}

// The first object of that name in a scene file's trees, or null.
const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& name)
{
    for (const nlohmann::json& o : objects)
    {
        // The search goes depth first: an object is tested before its children, and its whole
        // subtree before the next sibling. The result points into the caller's tree, which has to
        // outlive it.
        if (o.value("name", "") == name)
            return &o;
        if (const auto children = o.find("children"); children != o.end())
            if (const nlohmann::json* found = FindObject(*children, name))
                return found;
    }
    return nullptr;
}

// The tutorial's second guard timeline, as its scene has it (room 2's middle camera point 1): it runs
// to its last frame, whose signal loops it back to its first, and plays on until it is switched off.
TEST_F(LevelObjectTest, TheTutorialsGuardTimelineLoopsOnItsLastFrameUntilSwitchedOff)
{
    // The component types must be registered before the template is parsed, since the scene data
    // names them by string.
    Engine::RegisterTimelineComponents();
    Engine::ComponentRegistry::Register<Engine::VirtualCamera>("VirtualCamera");
    Engine::ComponentRegistry::Register<TimelineLoopSignal>("TimelineLoopSignal");
    // Without the variable the content is looked up from the working directory.
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    std::ifstream file(std::string(root != nullptr ? root : ".") + "/content/scenes/Level_20_art.json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    const nlohmann::json* point = FindObject(scene.at("objects"), "CameraMiddle_1");
    ASSERT_NE(point, nullptr);
    Engine::LoadErrors errors{"Level_20_art"};
    // The object found is wrapped as the root of a template of its own, so the rest of the scene
    // isn't built.
    const auto made = Engine::ObjectTemplate::Parse({{"root", *point}}, "Level_20_art", errors);
    ASSERT_TRUE(made && errors.Empty());
    Engine::SceneObject* object = made->Instantiate();
    ASSERT_NE(object, nullptr);
    auto* player = object->GetComponent<Engine::TimelinePlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(object->GetComponent<TimelineLoopSignal>(), nullptr);
    const double length = player->Duration();
    EXPECT_GT(length, 2.0);
    object->SetActive(true);
    player->Play();
    // Stops about 0.1 s before the end: a length of 5 s would give 245 frames, or 4.9 s. The count
    // is rounded down, hence the wider margin of 0.2 in the check.
    Frames(static_cast<int>((length - 0.1) / 0.02), 0.02f);
    EXPECT_GT(player->Time(), length - 0.2);
    // Ten more frames are 0.2 s, which carries the timeline over its end by roughly 0.1 s. A
    // looped one therefore reads a small time, while one that had ended would no longer be
    // playing.
    Frames(10, 0.02f);
    EXPECT_EQ(player->State(), Engine::TimelinePlayer::PlayState::Playing) << "looped, not ended";
    EXPECT_LT(player->Time(), 0.3);
    // Another full length passes the last frame a second time, so the loop can't be a one-off.
    Frames(static_cast<int>(length / 0.02), 0.02f);
    EXPECT_EQ(player->State(), Engine::TimelinePlayer::PlayState::Playing) << "and again";
    object->SetActive(false);
    EXPECT_EQ(player->State(), Engine::TimelinePlayer::PlayState::Paused);
}

class TrainLevelTest : public LevelObjectTest
{
protected:
    // Builds a train whose animator knows just the game start flag, the one parameter Started
    // reads. The animator gets its controller before InitGearServer runs, so the train is complete
    // when it subscribes.
    TrainStart* Train()
    {
        auto controller = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorControllerParameter start;
        start.name = TrainStart::kGameStartParameter;
        start.type = Engine::AnimatorControllerParameterType::Bool;
        controller->parameters.push_back(start);
        Engine::LoadErrors errors("train");
        EXPECT_TRUE(controller->Prepare(errors));
        Engine::SceneObject* object = Engine::SceneObject::Create("Train");
        object->AddComponent<Engine::Animator>()->SetController(controller);
        auto* train = object->AddComponent<TrainStart>();
        train->InitGearServer();
        return train;
    }
    static bool Started(const TrainStart& train)
    {
        return train.GetComponent<Engine::Animator>()->GetBool(TrainStart::kGameStartParameter);
    }
};

TEST_F(TrainLevelTest, TheTrainStartsAtTheServersGameStartAndASecondLevelsTrainAfterTheFirstWentToo)
{
    TrainStart* first = Train();
    EXPECT_TRUE(first->IsSubscribed());
    // A repeated set-up on a subscribed train must neither start it nor do harm.
    first->InitGearServer();
    EXPECT_FALSE(Started(*first));
    GameEventAdapter::OnServerGameStart.Invoke();
    EXPECT_TRUE(Started(*first));

    // The next level: the first train is destroyed with its scene, the second one starts.
    Engine::Object::Destroy(first->GetSceneObject());
    Steps(1);
    // The game start event is shared by all levels. If the destroyed first train were still
    // subscribed, the next start would reach it and show up here as a logged exception.
    Testing::LogRecorder exceptions(Engine::LogKind::Exception);
    TrainStart* second = Train();
    GameEventAdapter::OnServerGameStart.Invoke();
    EXPECT_TRUE(Started(*second));
    EXPECT_TRUE(exceptions.Lines().empty());
    // The second train is removed as well, so that no subscription is carried over into later
    // tests.
    Engine::Object::Destroy(second->GetSceneObject());
    Steps(1);
}

TEST_F(LevelObjectTest, TheDispatcherCollectsThePlayingBotsOnTheServerAfterItsDelay)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Dispatch");
    auto* dispatcher = object->AddComponent<DispatchBoxLunch>();
    // The instance is set while the component is being created, so no step is needed before this
    // check.
    EXPECT_EQ(DispatchBoxLunch::Instance, dispatcher);
    Bot a = MakeBot({0, 50, 0});
    Bot b = MakeBot({0, 50, 5});
    Bot human = MakeBot({0, 50, 10}, false);
    uint64_t uid = 300;
    for (const Bot* bot : {&a, &b, &human})
    {
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid++;
        // The roster hands the dispatcher only playing characters, so all three get this state.
        // The human is then left out solely because it has no bot input.
        profile->State = PlayerState::Playing;
        bot->character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        bot->character->AINr = static_cast<int32_t>(profile->UID);
        roster->OnScenePlayerStart(*bot->character);
    }
    dispatcher->StartRoutine(dispatcher->PickOneToDie(0.5f));
    // Twenty steps are 0.4 s, short of the 0.5 s delay; the six further steps below bring it to
    // 0.52 s.
    Steps(20);
    EXPECT_TRUE(dispatcher->AIs.empty());
    Steps(6);
    ASSERT_EQ(dispatcher->AIs.size(), 2u);
    EXPECT_EQ(dispatcher->AIs[0].Get(), a.input);
    dispatcher->DoPickOne();
    EXPECT_EQ(dispatcher->AIs.size(), 4u) << "appended, never emptied";
    // Immediate destruction runs OnDestroyed on the spot, so the cleared instance can be checked
    // without another step.
    Engine::Object::DestroyImmediate(object);
    EXPECT_EQ(DispatchBoxLunch::Instance, nullptr);
}

} // namespace
} // namespace Wobbly
