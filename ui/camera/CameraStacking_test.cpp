// The camera stack: overlay lookup by culling-mask bits, stand-in cameras, brain settings, the depth
// switch and the device-camera preview.
#include "ui/camera/CameraStacking.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/DeviceCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Screen.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UITesting.h"
#include "match/LevelCameraBlend.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using FrameWork::CameraStackingManager;
using FrameWork::Components::CameraBrainData;
using FrameWork::Components::CameraStackingData;

namespace
{
// The device camera keeps its permission answer and device list as static state, so it is reset on
// both sides of a test; otherwise one test's devices would still be there for the next.
class CameraStackingTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        DeviceCamera::Reset();
    }
    void TearDown() override
    {
        DeviceCamera::Reset();
        ToolkitTest::TearDown();
    }
    Camera* MakeCamera(const char* name, int32_t mask)
    {
        auto* camera = SceneObject::Create(name)->AddComponent<Camera>();
        camera->cullingMask = mask;
        return camera;
    }
    // A base camera with overlays of the given masks, in order, and the manager on it.
    CameraStackingManager* MakeStack(std::initializer_list<std::pair<const char*, int32_t>> overlays)
    {
        SceneObject* base = SceneObject::Create("Base");
        // Kept inactive while it is put together: the manager's creation waits until the object
        // goes active, and by then the camera, the brain and the whole overlay list are in place.
        base->SetActive(false);
        Camera* camera = base->AddComponent<Camera>();
        brain = base->AddComponent<CameraBrain>();
        for (auto [name, mask] : overlays)
        {
            Camera* overlay = MakeCamera(name, mask);
            overlay->renderType = CameraRenderType::Overlay;
            overlay->SetEnabled(false);
            camera->AddOverlay(overlay);
            // Same order as the stack, so an index here is the stack position that a lookup is
            // expected to find.
            this->overlays.push_back(overlay);
        }
        auto* manager = base->AddComponent<CameraStackingManager>();
        base->SetActive(true);
        return manager;
    }
    CameraBrain* brain = nullptr;
    std::vector<Camera*> overlays;
};
} // namespace

TEST_F(CameraStackingTest, ALookupMatchesAnySharedBitAndTheFirstCameraOfAMaskWins)
{
    CameraStackingManager* manager = MakeStack({{"UI", 0b0011}, {"UI again", 0b0011}, {"Effects", 0b1100}});
    EXPECT_EQ(CameraStackingManager::Instance(), manager);
    struct Case
    {
        int32_t mask;
        int expected; // overlay index, -1 for none
    };
    // 0b0110 shares 0b0010 with the first overlay and 0b0100 with the third, so stack order
    // decides and index 0 is expected. Index 1 has the same mask as index 0 and must not come
    // back. 0 has no bit to share, so it gives null.
    for (const Case& c : {Case{0b0001, 0}, Case{0b0010, 0}, Case{0b0011, 0}, Case{0b0100, 2}, Case{0b1000, 2},
                          Case{0b0110, 0}, Case{0b10000, -1}, Case{0, -1}})
        EXPECT_EQ(manager->GetCamera(c.mask), c.expected < 0 ? nullptr : overlays[c.expected]) << c.mask;
}

TEST_F(CameraStackingTest, AStandInCopiesLensAndPoseAndAnUnmatchedCameraStaysOff)
{
    MakeStack({{"UI", 0b0010}});
    Camera* own = MakeCamera("SceneCamera", 0b0010);
    // Lens and pose are set before the stacking component is added, because on an active object it
    // is created at once and takes over the values it finds then.
    own->orthographic = true;
    own->fieldOfView = 35.0f;
    own->orthographicSize = 7.5f;
    own->GetTransform()->SetPosition({1, 2, 3});
    own->GetTransform()->SetEulerAngles({10, 20, 0});
    auto* data = own->GetSceneObject()->AddComponent<CameraStackingData>();
    Camera* overlay = overlays[0];
    EXPECT_FALSE(own->Enabled());
    EXPECT_EQ(data->_stackingCamera.Get(), overlay);
    EXPECT_TRUE(overlay->Enabled());
    EXPECT_TRUE(overlay->orthographic);
    EXPECT_EQ(overlay->fieldOfView, 35.0f);
    EXPECT_EQ(overlay->orthographicSize, 7.5f);
    EXPECT_EQ(overlay->GetTransform()->Position(), Vector3(1, 2, 3));
    EXPECT_LT(Quaternion::Angle(overlay->GetTransform()->Rotation(), own->GetTransform()->Rotation()), 0.01f);
    // The checks read the active flag of the overlay's scene object, not the camera's enabled
    // flag: turning the component off must hide the whole object, and turning it on must show it
    // again.
    data->SetEnabled(false);
    EXPECT_FALSE(overlay->GetSceneObject()->ActiveSelf());
    data->SetEnabled(true);
    EXPECT_TRUE(overlay->GetSceneObject()->ActiveSelf());

    Camera* stray = MakeCamera("Stray", 0b1000);
    auto* unmatched = stray->GetSceneObject()->AddComponent<CameraStackingData>();
    EXPECT_FALSE(stray->Enabled());
    EXPECT_EQ(unmatched->_stackingCamera.Get(), nullptr);
    unmatched->SetEnabled(false); // nothing to hide
    EXPECT_TRUE(overlay->GetSceneObject()->ActiveSelf());
}

TEST_F(CameraStackingTest, BrainDataReachTheBaseBrain)
{
    CameraStackingManager* manager = MakeStack({});
    SceneObject* holder = SceneObject::Create("BrainData");
    // The settings are handed to the brain at creation, so the holder stays inactive until the
    // fields are filled in; on an active object the defaults would go over instead.
    holder->SetActive(false);
    auto* data = holder->AddComponent<CameraBrainData>();
    data->UpdateMethod = CameraBrain::UpdateMethod::LateUpdate;
    data->BlendUpdateMethod = CameraBrain::BlendUpdateMethod::FixedUpdate;
    data->DefaultBlend = CameraBlendStyle::HardOut;
    data->BlendTime = 0.75f;
    data->BlenderSettings = "LobbyBlends";
    holder->SetActive(true);
    EXPECT_EQ(brain->updateMethod, CameraBrain::UpdateMethod::LateUpdate);
    EXPECT_EQ(brain->blendUpdateMethod, CameraBrain::BlendUpdateMethod::FixedUpdate);
    EXPECT_EQ(brain->defaultBlend.style, CameraBlendStyle::HardOut);
    EXPECT_EQ(brain->defaultBlend.time, 0.75f);
    EXPECT_EQ(brain->customBlends, "LobbyBlends");
    manager->SetBlendMethod(CameraBlendStyle::Linear, 1.5f);
    EXPECT_EQ(brain->defaultBlend.style, CameraBlendStyle::Linear);
    EXPECT_EQ(brain->defaultBlend.time, 1.5f);
    // A level's start cuts.
    Wobbly::RegisterCameraStackComponents();
    // Registering the components also installs this hook, which takes no arguments and reaches the
    // base brain by itself. It is asserted first, since an unset hook can't be called.
    ASSERT_TRUE(Wobbly::LevelCameraBlend::cutAtLevelStart);
    Wobbly::LevelCameraBlend::cutAtLevelStart();
    EXPECT_EQ(brain->defaultBlend.style, CameraBlendStyle::Cut);
    EXPECT_EQ(brain->defaultBlend.time, 0.0f);

    Camera* depth = MakeCamera("Depth", -1);
    depth->GetSceneObject()->AddComponent<RenderDepth>();
    EXPECT_EQ(depth->depthTextureMode, DepthTextureMode::Depth);
}

TEST_F(CameraStackingTest, ThePreviewWaitsForPermissionAndTurnsWithTheScreen)
{
    SceneObject* canvas = UITesting::MakeCanvas();
    auto* image = UITesting::MakeWidget<RawImage>(canvas, "Preview", {0.5f, 0.5f}, {0, 0}, {400, 300});
    image->GetSceneObject()->SetActive(false);
    auto* controller = SceneObject::Create("Lobby")->AddComponent<Game::DeviceCameraController>();
    controller->cameraRawImage = image;
    EXPECT_FALSE(Game::DeviceCameraController::CheckWebCamDeviceNum());

    // Denied: nothing plays, nothing is shown.
    controller->StartCamCon();
    Frames(3);
    EXPECT_EQ(DeviceCamera::State(), DeviceCamera::Permission::Pending);
    DeviceCamera::AnswerPermission(false);
    // A device is offered as well, so only the refusal can be what keeps the preview off.
    DeviceCamera::SetDevices({"front"});
    Frames(3);
    EXPECT_FALSE(controller->IsPlaying());
    EXPECT_EQ(image->Texture(), nullptr);

    // Granted, then the device appears.
    DeviceCamera::Reset();
    // A second start after the reset, which cleared the refusal and the device list; the refused
    // attempt must not block it.
    controller->StartCamCon();
    DeviceCamera::AnswerPermission(true);
    Frames(2);
    EXPECT_FALSE(controller->IsPlaying()); // no camera yet
    DeviceCamera::SetDevices({"back", "front"});
    // Set before the camera starts, because the requested width is expected to follow the screen:
    // 2400.
    Screen::SetResolution(2400, 1080);
    Frames(2);
    ASSERT_TRUE(controller->IsPlaying());
    ASSERT_NE(controller->cameraTexture, nullptr);
    EXPECT_EQ(controller->cameraTexture->deviceName, "back");
    EXPECT_EQ(controller->cameraTexture->requestedWidth, 2400);
    EXPECT_EQ(controller->cameraTexture->requestedFPS, 60);
    EXPECT_TRUE(controller->cameraTexture->IsPlaying());
    Frames(1);
    EXPECT_TRUE(image->GetSceneObject()->ActiveSelf());

    struct Case
    {
        ScreenOrientation orientation;
        float z;
    };
    // LandscapeRight comes first, so the step to LandscapeLeft also shows that the half turn is
    // undone: 180, then 0. A frame follows each change to let the controller react.
    for (const Case& c :
         {Case{ScreenOrientation::LandscapeRight, 180.0f}, Case{ScreenOrientation::LandscapeLeft, 0.0f},
          Case{ScreenOrientation::Portrait, 0.0f}})
    {
        Screen::SetOrientation(c.orientation);
        Frames(1);
        EXPECT_NEAR(image->GetTransform()->LocalEulerAngles().z, c.z, 0.01f)
            << static_cast<int>(c.orientation);
    }
    EXPECT_EQ(image->Texture(), controller->cameraTexture);

    // The controller keeps its texture after stopping, and the last check reads through that
    // pointer. Stopping must end the texture's own playback as well as clear the controller's
    // flag.
    controller->StopWork();
    EXPECT_FALSE(controller->IsPlaying());
    EXPECT_FALSE(controller->cameraTexture->IsPlaying());
}

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "framework/routine/RoutineManager.h"
#include "match/common/GameEventAdapter.h"
#include "ui/camera/CameraPieces.h"
#include "ui/camera/LobbyCameras.h"

#include <cstdlib>

TEST_F(CameraStackingTest, TheLobbyFixturesGroupsGoLiveAndRunTheirActionsAfterTheDelay)
{
    // Routines live in shared static state, so it is reset here and again at the end; a delay left
    // running by another test must not fire in this one.
    FrameWork::RoutineManager::Reset();
    Wobbly::RegisterCameraComponents();
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    AssetStore store(std::string(root != nullptr ? root : ".") + "/content");
    SceneLoader loader(store);
    ASSERT_NE(loader.LoadScene("LobbyCameras"), nullptr);
    auto* manager =
        SceneObject::Find("LobbyCameras")->GetComponent<FrameWork::Controller::LobbyCameraManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->CameraGroupList.size(), 4u);
    // Index 1 is taken to be the Team group, so this test depends on the order of the groups in
    // the scene.
    VirtualCameraBase* teamFar = manager->CameraGroupList[1].Far.Get();
    VirtualCameraBase* teamNear = manager->CameraGroupList[1].Near.Get();
    ASSERT_NE(teamFar, nullptr);

    struct Case
    {
        bool matchDuringDelay;
        int actions;
        int nearPriority;
    };
    // Both cases ask for the Team environment. Undisturbed, the action runs once and the near
    // camera ends at priority 100; when a match success arrives during the delay, the action is
    // dropped and the near camera ends at 0.
    for (const Case& c : {Case{false, 1, 100}, Case{true, 0, 0}})
    {
        int actions = 0;
        Wobbly::GameEventAdapter::OnMatchSuccessc.Invoke(false);
        // The action captures this iteration's counter by reference, so it must have run or been
        // dropped before the iteration ends.
        Wobbly::GameEventAdapter::OnSwitchEnvironmentTo.Invoke(
            {Wobbly::EnvironmentEnum::Team, [&] { ++actions; }});
        Frames(2, 0.1f); // live, then 0.1 s into the delay
        if (c.matchDuringDelay)
            Wobbly::GameEventAdapter::OnMatchSuccessc.Invoke(true);
        Frames(8, 0.1f);
        EXPECT_EQ(actions, c.actions) << c.matchDuringDelay;
        EXPECT_EQ(teamNear->Priority(), c.nearPriority) << c.matchDuringDelay;
        // Back to the hall between cases.
        Wobbly::GameEventAdapter::OnMatchSuccessc.Invoke(false);
        Wobbly::GameEventAdapter::OnCutEnvironmentToFar.Invoke({Wobbly::EnvironmentEnum::Hall, nullptr});
        Frames(8, 0.1f);
    }
    // The manager's hub subscriptions go with its object.
    Object::DestroyImmediate(manager->GetSceneObject());
    FrameWork::RoutineManager::Reset();
}
