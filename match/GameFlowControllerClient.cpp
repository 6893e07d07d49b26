// The client side of the battle controller (phones and the client half of a host): authentication after
// the level scene's load, the own character at the start point the server named, reconnects, the end of
// a level and of the battle, the battle interface and the level camera, and the dispose.
#include "match/GameFlowController.h"

#include "engine/camera/Camera.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/ui/TouchGestures.h"
#include "framework/config/AppConfig.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "match/BattleClientPresentation.h"
#include "match/CorvidGameFlowManager.h"
#include "match/NetworkStart.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/ICameraBinding.h"
#include "net/objects/adaptor/CorvidNetworkAuthenticator.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/Player.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/SavePoint.h"

#include <stdexcept>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;

bool StartIndexArrived()
{
    const Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton();
    return manager != nullptr && manager->receiveClientStartPositionIndex;
}

// The battle interface and the level camera are presentation templates that a process may lack (the
// headless client has neither): it says so once per template and goes on without.
bool PresentationTemplateExists(const char* address, bool& reported)
{
    if (FrameWork::ResourceLoader::Store().Exists(FrameWork::ResourceLoader::Resolve(address)))
        return true;
    if (!reported)
    {
        reported = true;
        Engine::Log::Info(std::string("GameFlowController: no ") + address +
                          " template; the battle goes on without it");
    }
    return false;
}

bool& UiReported()
{
    static bool reported = false;
    return reported;
}

bool& CameraReported()
{
    static bool reported = false;
    return reported;
}

bool& MainCameraReported()
{
    static bool reported = false;
    return reported;
}
} // namespace

// ---------------- level scene, authentication, own character ----------------

void GameFlowController::OnLevelSceneLoaded()
{
    if (Instance() != this || !isClient())
        return;
    Corvid::Network::CorvidNetworkManager* manager = Manager();
    Corvid::Network::CorvidNetworkAuthenticator* authenticator =
        manager != nullptr ? manager->authenticator.Get() : nullptr;
    if (authenticator == nullptr || _modeController.IsIndependent)
        OnClientAuthenticated();
    else
        authenticator->OnClientAuthenticate();
    GameEventAdapter::OnAsyncSceneLoaded.Invoke();
}

void GameFlowController::OnClientAuthenticated()
{
    GameEventAdapter::OnClientAuthenticated.Invoke();
    InstantiatePlayer();
}

void GameFlowController::InstantiatePlayer()
{
    if (isClient())
        StartRoutine("InstantiatePlayer", InstantiatePlayerAfterReceiveStartIndex());
}

Engine::Routine GameFlowController::InstantiatePlayerAfterReceiveStartIndex()
{
    co_await Engine::WaitUntil(&StartIndexArrived);
    Corvid::Network::CorvidNetworkManager* manager = Manager();
    if (manager == nullptr)
        co_return;
    Engine::Transform* point = manager->GetStartPosition(manager->clientStartPositionIndex);
    const Engine::Vector3 position = point != nullptr ? point->Position() : Engine::Vector3::Zero();
    Engine::SceneObject* character =
        CorvidNetwork::Instantiate(kPlayerTemplateName, position, Engine::Quaternion::Identity(), 0);
    if (character != nullptr && point != nullptr)
    {
        ResetBehaviourBase* respawn = character->GetComponent<ResetBehaviourBase>();
        SavePoint* savePoint = point->GetSceneObject()->GetComponent<SavePoint>();
        if (respawn != nullptr && savePoint != nullptr)
            respawn->SetSavePoint(savePoint);
    }
    GameEventAdapter::OnStartClient.Invoke();
}

// ---------------- connection and reconnects ----------------

void GameFlowController::OnConnected()
{
    NetworkBehaviorAdapter::OnConnected();
    if (Instance() != this || !isClientOnly())
        return;
    GameEventAdapter::OnStartClient.Invoke();
    GameEventAdapter::OnConnected.Invoke();
}

void GameFlowController::OnDisconnected(Corvid::Network::DisconnectCause cause)
{
    NetworkBehaviorAdapter::OnDisconnected(cause);
    // Only a phone reconnects: a dedicated server or a host that lost its link has nowhere to join.
    // A battle that is over, or whose objects were disposed, is left.
    if (Instance() != this || !isClientOnly() || _isGameOver || _isDisposed)
        return;
    GameEventAdapter::OnDisconnected.Invoke(cause);
    StartRoutine("DelayTry", DelayTry(kRetryDelay));
}

void GameFlowController::OnJoinRoomFailed(int16_t code, const std::string& message)
{
    NetworkBehaviorAdapter::OnJoinRoomFailed(code, message);
    if (Instance() != this || !isClientOnly() || _isGameOver || _isDisposed)
        return;
    StartRoutine("DelayTry", DelayTry(kRetryDelay));
}

void GameFlowController::CheckAndReTry()
{
    StartRoutine("DelayTry", DelayTry(kRetryDelay));
}

// The tries are shared by every drop of the battle: a reconnect that works does not give them back.
Engine::Routine GameFlowController::DelayTry(float seconds)
{
    co_await Engine::WaitForSeconds(seconds);
    // A battle disposed meanwhile (the player left it) is not joined again.
    if (_isDisposed)
        co_return;
    if (_retryCount < MAX_RETRY_COUNT)
    {
        ++_retryCount;
        Engine::Log::Info("GameFlowController: reconnecting, try " + std::to_string(_retryCount) + " of " +
                          std::to_string(MAX_RETRY_COUNT));
        if (NetworkStart* start = _networkStarter.Get())
            start->StartClient();
        co_return;
    }
    Engine::Log::Warning("GameFlowController: the battle server cannot be reached after " +
                         std::to_string(MAX_RETRY_COUNT) + " tries");
    GameEventAdapter::OnNetworkError.Invoke();
    _retryCount = 0;
    if (UserGuide.enterGameSucceedOrFailed)
        UserGuide.enterGameSucceedOrFailed();
    if (UserGuide.waitEnterGame)
        UserGuide.waitEnterGame(false);
}

// ---------------- the end of a level and of the battle ----------------

void GameFlowController::PlayLevelEndSound()
{
    IBattleClientPresentation* presentation = IBattleClientPresentation::Current();
    const Player* human = dynamic_cast<const Player*>(LocalPlayer());
    if (presentation == nullptr || human == nullptr)
        return;
    std::string prefix;
    try
    {
        prefix = ConfigManager::GetRole(human->RoleId()).EquipmentPreName();
    }
    catch (const std::exception&)
    {
        Engine::Log::Warning("GameFlowController: role " + std::to_string(human->RoleId()) +
                             " is not in the role table; no end-of-level sound");
        return;
    }
    presentation->PlaySound("Death_" + prefix);
}

void GameFlowController::RpcLevelOverClient(const std::string& result)
{
    GameEventAdapter::OnClientLevelCompleted.Invoke(result);
    PlayLevelEndSound();
    if (CorvidGameFlowManager::ClearGearFactoryPool)
        CorvidGameFlowManager::ClearGearFactoryPool();
}

void GameFlowController::RpcGameOverClient()
{
    _isGameOver = true;
    PlayLevelEndSound();
    const AppConfig* config = AppConfig::Instance();
    const Engine::Scene* active = Engine::Runtime::Get().Scenes().GetActiveScene();
    const bool tutorial = config != nullptr && active != nullptr &&
                          active->Name() == config->Config().relaxConfig.newGuideLevel.sceneName;
    if (tutorial)
        GameEventAdapter::OnClientGameOver.Invoke();
    else
        StartRoutine(RaiseClientGameOver(kClientGameOverDelay));
    StartRoutine(DisposeAfter(kClientDisposeDelay));
}

Engine::Routine GameFlowController::RaiseClientGameOver(float delay)
{
    co_await Engine::WaitForSeconds(delay);
    GameEventAdapter::OnClientGameOver.Invoke();
}

Engine::Routine GameFlowController::DisposeAfter(float delay)
{
    co_await Engine::WaitForSeconds(delay);
    Dispose();
}

void GameFlowController::Dispose()
{
    _isDisposed = true;
    StopRoutine("DelayTry");
    _modeController.Dispose();
    if (NetworkStart* start = _networkStarter.Get())
        start->Dispose();
    if (CorvidGameFlowManager::DisposeGearFactory)
        CorvidGameFlowManager::DisposeGearFactory();
    if (Engine::SceneObject* ui = _gameUI.Get())
        Engine::Object::Destroy(ui);
    _gameUI = nullptr;
    if (Engine::SceneObject* camera = _camera.Get())
        FrameWork::AssetAddressExt::AssetAddressRelease(camera);
    _camera = nullptr;
    if (Engine::SceneObject* camera = _mainCamera.Get())
        Engine::Object::Destroy(camera);
    _mainCamera = nullptr;
    if (IBattleClientPresentation* presentation = IBattleClientPresentation::Current())
        presentation->DisposeMessageFeed();
    if (DisposeBattleMessages)
        DisposeBattleMessages();
}

// ---------------- battle interface and level camera ----------------

void GameFlowController::SpawnUi()
{
    if (!isClient() || _gameUI.Get() != nullptr || !PresentationTemplateExists(kGameUiTemplate, UiReported()))
        return;
    Engine::SceneObject* ui = FrameWork::ResourceLoader::Instantiate(kGameUiTemplate);
    if (ui == nullptr)
        return;
    Engine::Object::KeepAcrossLoads(ui);
    _gameUI = ui;
}

namespace
{
// The right-screen drag of the level camera's touch area turns its follow camera, for the camera's life.
void WireCameraDrag(Engine::SceneObject& camera)
{
    ICameraBinding* binding = camera.GetComponentInChildren<ICameraBinding>(true);
    Engine::ScreenDragGesture* drag = camera.GetComponentInChildren<Engine::ScreenDragGesture>(true);
    if (binding == nullptr || drag == nullptr)
        return;
    Engine::Ref<Engine::Component> alive(dynamic_cast<Engine::Component*>(binding));
    drag->onDrag.AddListener(
        [alive, binding](Engine::Vector2 delta)
        {
            if (alive.Get() != nullptr)
                binding->Rotate(delta);
        });
}
} // namespace

void GameFlowController::InitLevelCamera()
{
    // The main camera comes first, at once: the follow camera binds to it.
    if (isClient() && _mainCamera.Get() == nullptr &&
        PresentationTemplateExists(kMainCameraTemplate, MainCameraReported()))
        if (Engine::SceneObject* camera = FrameWork::ResourceLoader::Instantiate(kMainCameraTemplate))
        {
            Engine::Object::KeepAcrossLoads(camera);
            _mainCamera = camera;
        }
    // One camera for the battle: a later local player (the next level's, or after a reconnect) takes
    // the one there is, or the one on its way.
    if (Engine::SceneObject* camera = _camera.Get())
    {
        PlayerBase* local = LocalPlayer();
        if (local == nullptr)
            return;
        if (ICameraBinding* binding = camera->GetComponentInChildren<ICameraBinding>(true))
            binding->Init(local->GetTransform(), Engine::Camera::Main());
        if (IBattleClientPresentation* presentation = IBattleClientPresentation::Current())
            presentation->BindLevelCamera(*camera, *local->GetTransform());
        return;
    }
    if (!isClient() || _cameraLoading || !PresentationTemplateExists(kLevelCameraTemplate, CameraReported()))
        return;
    _cameraLoading = true;
    Engine::Ref<GameFlowController> self(this);
    FrameWork::ResourceLoader::InstantiateAsync(
        kLevelCameraTemplate,
        [self](Engine::SceneObject* camera)
        {
            GameFlowController* controller = self.Get();
            if (controller == nullptr)
            {
                if (camera != nullptr)
                    FrameWork::AssetAddressExt::AssetAddressRelease(camera);
                return;
            }
            controller->_cameraLoading = false;
            if (camera == nullptr)
                return;
            controller->_camera = camera;
            WireCameraDrag(*camera);
            Engine::Object::KeepAcrossLoads(camera);
            camera->SetActive(true);
            camera->GetTransform()->SetPosition(Engine::Vector3::Zero());
            controller->InitLevelCamera();
        });
}

void GameFlowController::EnableCamera(bool enable)
{
    if (enable)
    {
        // A hide still waiting from the previous level's end would take the camera of this one.
        StopRoutine("HideLevelCamera");
        if (Engine::SceneObject* camera = _camera.Get())
            camera->SetActive(true);
        return;
    }
    if (_camera.Get() != nullptr)
        StartRoutine("HideLevelCamera", HideCameraAfter(kCameraHideDelay));
}

Engine::Routine GameFlowController::HideCameraAfter(float delay)
{
    co_await Engine::WaitForSeconds(delay);
    if (Engine::SceneObject* camera = _camera.Get())
        camera->SetActive(false);
}

} // namespace Wobbly
