/*
 * Lets tutorial tests run a flow with no network, real screen or real camera. NewbieFixture's
 * SetUp puts the recorders and the creation hooks into process-wide statics, MakeFlow then builds
 * the rooms and activates a flow over them, and the test reads back what the recorders stored. The
 * statics hold plain pointers and lambdas that point into the fixture, so TearDown has to clear
 * them before the fixture goes away. A derived fixture has to call both SetUp and TearDown of this
 * one.
 */
#pragma once
// Test support of the tutorial: a presenter and a battle screen that record what the script asks of
// them, a flow whose local player is a plain object, rooms made in code (a model renderer, a player start
// point group, guide road points) and a guide made by the creation hook instead of the network.
#include "engine/animation/TimelineAsset.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/loop/EngineTest.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/LevelUtilities.h"
#include "match/common/ICameraBinding.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/GuideCharacterInput.h"
#include "modes/tutorial/ITextScriptPresenter.h"
#include "modes/tutorial/NewbieRoom.h"
#include "modes/tutorial/TutorialServices.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Wobbly::Testing
{

// Calls are kept as text in the order they were made. Show keeps its index and ShowGuide its flag,
// but ClearBubble and MoveStart drop their argument, so a test cannot tell from the log which
// value was passed.
class RecordingPresenter : public ITextScriptPresenter
{
public:
    void Show(int index) override { calls.push_back("Show " + std::to_string(index)); }
    // The callback is only stored here; nothing runs until the test calls Tap.
    void RegistOnce(std::function<void()> callback) override { taps.push_back(std::move(callback)); }
    void Clear() override { calls.push_back("Clear"); }
    void ClearBubble(int) override { calls.push_back("ClearBubble"); }
    void ClearBanner() override { calls.push_back("ClearBanner"); }
    void ClearDialog() override { calls.push_back("ClearDialog"); }
    void ShowBlackMask() override { calls.push_back("ShowBlackMask"); }
    void ClearBlackMask() override { calls.push_back("ClearBlackMask"); }
    void TextStart() override { calls.push_back("TextStart"); }
    void TextHide() override { calls.push_back("TextHide"); }
    void ShowGuide(bool shown) override { calls.push_back(shown ? "ShowGuide on" : "ShowGuide off"); }
    void SlideStart() override { calls.push_back("SlideStart"); }
    void SlideEnd() override { calls.push_back("SlideEnd"); }
    bool SlideOver() const override { return slideOver; }
    void MoveStart(bool) override { calls.push_back("MoveStart"); }
    void MoveEnd() override { calls.push_back("MoveEnd"); }
    void JumpStart() override { calls.push_back("JumpStart"); }
    void JumpEnd() override { calls.push_back("JumpEnd"); }
    void AttackStart() override { calls.push_back("AttackStart"); }
    void AttackEnd() override { calls.push_back("AttackEnd"); }
    void PropStart() override { calls.push_back("PropStart"); }
    void PropEnd() override { calls.push_back("PropEnd"); }

    // The player's tap: every registered callback runs once.
    void Tap()
    {
        // The list is moved out before anything runs, because a callback may call RegistOnce again
        // and growing the vector under the loop would invalidate it. With two callbacks stored,
        // the first of which registers a third, this tap runs two and the third waits for the next
        // tap.
        std::vector<std::function<void()>> due = std::move(taps);
        taps.clear();
        for (auto& callback : due)
            callback();
    }
    // Compares the whole text: after Show(3), Called("Show 3") is true and Called("Show") is
    // false. It says nothing of how often or in which order a call was made; read `calls` for
    // that.
    bool Called(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }

    // Not emptied by Clear or Tap, so a test that wants only the calls of a later phase has to
    // clear it itself.
    std::vector<std::string> calls;
    std::vector<std::function<void()>> taps;
    // True from the start, so SlideOver reports a finished slide unless the test sets this to
    // false.
    bool slideOver = true;
};

// Each getter returns what its setter last stored. All three switches start off, so a switch found
// on was turned on during the test.
class RecordingHud : public INewbiePresentation
{
public:
    bool EnableMove() const override { return move; }
    void SetEnableMove(bool enable) override { move = enable; }
    bool EnableJump() const override { return jump; }
    void SetEnableJump(bool enable) override { jump = enable; }
    bool EnableAttack() const override { return attack; }
    void SetEnableAttack(bool enable) override { attack = enable; }
    void SetLevelCamerasActive(bool active) override { cameras.push_back(active); }

    bool move = false;
    bool jump = false;
    bool attack = false;
    // Every request in order, not just the last state; empty means the cameras were never
    // switched.
    std::vector<bool> cameras;
};

// The level camera's follow camera, recording what the tutorial sets.
class RecordingCamera : public Engine::Component, public ICameraBinding
{
public:
    // The calls from here to ResetCamera leave no trace; only the axis locks and the horizontal
    // orbit are recorded.
    void Rotate(Engine::Vector2) override {}
    void SetUpdateMode(int) override {}
    void setWorldUp(Engine::Transform*) override {}
    void setTargetRadius(float) override {}
    void resetRadius() override {}
    bool targetRadiusModified() const override { return false; }
    void ResetCamera() override {}
    // Keeps the last pair only, x first and y second.
    void SetAxisLocks(CameraLock x, CameraLock y) override { locks = {x, y}; }
    void SetHorizontalOrbit(float degrees) override { orbit = degrees; }
    std::pair<CameraLock, CameraLock> locks{CameraLock::None, CameraLock::None};
    // The negative start value lets a test tell an orbit that was never set from one set to 0
    // degrees.
    float orbit = -1.0f;
};

// Gives the flow a local scene object but no local PlayerBase, so code under test that asks for
// the character has to cope with null.
class TestNewbieFlow : public CorvidGameFlowManager_Newbie
{
public:
    PlayerBase* LocalCharacter() const override { return nullptr; }
    Engine::SceneObject* LocalObject() const override { return local.Get(); }
    // Filled by MakeFlow, and left unset when withLocal is false.
    Engine::Ref<Engine::SceneObject> local;
};

// The presenter and the HUD are members of the fixture, while the scene objects are made through
// Engine::SceneObject::Create. Frames, used by the tests to advance time, is inherited.
class NewbieFixture : public Engine::EngineTest
{
protected:
    // One frame at 60 per second, about 0.0167 s.
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        EngineTest::SetUp();
        INewbiePresentation::SetCurrent(&hud);
        camera = Engine::SceneObject::Create("LevelCamera")->AddComponent<RecordingCamera>();
        ICameraBinding::SetInstance(camera);
        // The lambda captures the fixture, so it must not outlive it; NewbieNetwork::Reset in
        // TearDown replaces it.
        NewbieNetwork::Instantiate =
            [this](const std::string& name, Engine::Vector3 at, Engine::Quaternion rotation)
        {
            // Recorded before the name is checked, so a request for any other template also shows
            // in `created`, although it is answered with null.
            created.push_back(name);
            // The cast on the null result is needed: both returns of the lambda must have the same
            // type, and a bare nullptr would not match the SceneObject pointer below.
            if (name != CorvidGameFlowManager_Newbie::kGuideTemplate)
                return static_cast<Engine::SceneObject*>(nullptr);
            Engine::SceneObject* guide = Engine::SceneObject::Create(name);
            guide->GetTransform()->SetPositionAndRotation(at, rotation);
            // This guide has the input component but neither a PlayerBase nor a network view. A
            // test that sends a guide through the gate has to build a fuller one.
            guide->AddComponent<GuideCharacterInput>();
            return guide;
        };
        NewbieNetwork::Destroy = [](Engine::SceneObject* object) { Engine::Object::Destroy(object); };
        // The step arrives as text and is parsed to a number; std::stoi throws if it does not
        // begin with one. The first argument is ignored.
        CorvidGameFlowManager_Newbie::OnStepReported = [this](int32_t, const std::string& step)
        { steps.push_back(std::stoi(step)); };
    }
    void TearDown() override
    {
        ITextScriptPresenter::SetInstance(nullptr);
        INewbiePresentation::SetCurrent(nullptr);
        ICameraBinding::SetInstance(nullptr);
        NewbieNetwork::Reset();
        CorvidGameFlowManager_Newbie::OnStepReported = nullptr;
        // SetUp does not set this hook, but a test may, so it is cleared here too.
        CorvidGameFlowManager_Newbie::OnFinishReported = nullptr;
        EngineTest::TearDown();
        // Cleared after the engine's tear-down, so the instance is still set while that runs.
        CorvidGameFlowManager::instance = nullptr;
    }

    // A room with a model renderer, a player start group with one child and `roadPoints` guide points
    // 10 apart along x, the room's origin at `origin`.
    NewbieRoom* MakeRoom(Engine::Vector3 origin, int roadPoints = 3)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Room");
        object->GetTransform()->SetPosition(origin);
        auto* room = object->AddComponent<NewbieRoom>();
        // The model, the start group and the road points are not parented to the room, so moving
        // the room object afterwards does not move them.
        Engine::SceneObject* model = Engine::SceneObject::Create("Model");
        model->AddComponent<Engine::MeshRenderer>();
        room->roomModel = Engine::Ref<Engine::SceneObject>(model);
        Engine::SceneObject* start = Engine::SceneObject::Create("PlayerStart");
        start->GetTransform()->SetPosition(origin);
        room->playerStartPoint = Engine::Ref<PointGroup>(start->AddComponent<PointGroup>());
        Engine::SceneObject* child = Engine::SceneObject::Create("Point");
        child->GetTransform()->SetParent(start->GetTransform(), false);
        for (int i = 0; i < roadPoints; ++i)
        {
            Engine::SceneObject* point = Engine::SceneObject::Create("Road");
            // With origin x = 100 and three points the road lies at x = 100, 110 and 120, so a
            // position's x tells which point was used.
            point->GetTransform()->SetPosition(origin + Engine::Vector3(10.0f * static_cast<float>(i), 0, 0));
            room->guidePoints.emplace_back(point->GetTransform());
        }
        return room;
    }

    // Looks up the renderer through its base type, which finds the MeshRenderer added by MakeRoom.
    // The room must have a model with a renderer, as neither is checked for null.
    static bool Visible(const NewbieRoom& room)
    {
        return room.roomModel.Get()->GetComponent<Engine::Renderer>()->Enabled();
    }

    // A timeline player of `seconds` on a new object.
    static Engine::SceneObject* Timeline(float seconds, const char* name = "Timeline")
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        // The asset carries nothing but a duration, enough for code that waits for a timeline to
        // end.
        auto asset = std::make_shared<Engine::TimelineAsset>();
        asset->duration = seconds;
        object->AddComponent<Engine::TimelinePlayer>()->SetAsset(asset);
        return object;
    }

    // The flow over `roomCount` rooms, with or without a local player and the presenter.
    TestNewbieFlow* MakeFlow(int roomCount, bool withLocal = true, bool withPresenter = true)
    {
        // Rooms start 100 apart and their default road is 20 long: room 0 covers x = 0 to 20 and
        // room 1 covers x = 100 to 120. The list is never emptied, so a second MakeFlow in one
        // test would hand the earlier rooms to the new flow as well.
        for (int i = 0; i < roomCount; ++i)
            rooms.push_back(MakeRoom(Engine::Vector3(100.0f * static_cast<float>(i), 0, 0)));
        if (withPresenter)
            ITextScriptPresenter::SetInstance(&presenter);
        Engine::SceneObject* object = Engine::SceneObject::Create("LevelFlow");
        // The object stays inactive while the flow is added and filled in, so that rooms, local
        // object, flow type and the global instance are all in place when it is activated at the
        // end.
        object->SetActive(false);
        flow = object->AddComponent<TestNewbieFlow>();
        flow->FlowType = GameFlowType::Newbie;
        for (NewbieRoom* room : rooms)
            flow->rooms.emplace_back(room);
        if (withLocal)
            flow->local = Engine::Ref<Engine::SceneObject>(Engine::SceneObject::Create("Local"));
        CorvidGameFlowManager::instance = flow;
        object->SetActive(true);
        return flow;
    }

    // Needs a flow from MakeFlow; `flow` is null before that.
    GuideCharacterInput* GuideInput() const { return flow->guideInput.Get(); }

    RecordingPresenter presenter;
    RecordingHud hud;
    // This pointer, `flow` and those in `rooms` do not own anything; the components belong to
    // their scene objects.
    RecordingCamera* camera = nullptr;
    TestNewbieFlow* flow = nullptr;
    std::vector<NewbieRoom*> rooms;
    // Template names asked of the creation hook, in order, including those for which nothing was
    // made.
    std::vector<std::string> created;
    std::vector<int32_t> steps;
};

} // namespace Wobbly::Testing
