/*
 * Start registers the components, gives the front end its session, loads the boot scene and keeps
 * a reference to the shell found in it. From there the front end is in control until it reports
 * the battle scene through the callback set in Start, which builds and starts the battle. Frame
 * has nothing to do before that moment. Failures that come after Start has returned are kept for
 * Error.
 */
#include "apps/client/PhoneRoad.h"

#include "apps/client/Frontend.h"
#include "apps/common/DevelopmentTools.h"
#include "backend/msgsdk/MessageSdkLinks.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIComponents.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/log/Log.h"
#include "framework/startup/GameStart.h"
#include "ui/toolkit/ScreenAdapters.h"

namespace Wobbly
{

PhoneRoad::PhoneRoad(HeadlessBattle::Options options, HeadlessBattle::Output output)
    : _options(std::move(options)), _output(std::move(output))
{
}

PhoneRoad::~PhoneRoad()
{
    // The callback captures this object, so it has to be taken back before the object goes.
    ClientFrontend::SetBattleSceneLoaded(nullptr);
}

bool PhoneRoad::Start()
{
    // The registrations stand before LoadScene, since the scene's components must be known by the
    // time it is built.
    Engine::RegisterUIComponents();
    // The sprites and font materials of the screens' templates go through the content's catalogue.
    FrameWork::ResourceLoader::InstallEngineAssetFields();
    FrameWork::RegisterStartupComponents();
    // Before the boot scene: the start-up shell adds the render-resolution limiter by name.
    Game::RegisterScreenAdapters();
    QuilloMsgSDK::MessageSdkLinks::RegisterComponents();
    ClientFrontend::Register();
    ClientFrontend::Session session;
    session.address = _options.address;
    session.port = _options.port;
    session.uid = _options.uid;
    session.token = _options.token;
    session.ticket = _options.ticket;
    ClientFrontend::SetSession(session);
    ClientFrontend::SetBattleSceneLoaded(
        [this](bool loaded)
        {
            if (!loaded)
            {
                // Start has long returned by now, so the failure is only noted here and shows
                // through Error().
                _battleSceneFailed = true;
                return;
            }
            // A second report of a loaded scene leaves the running battle alone.
            if (_battle)
                return;
            _battle = std::make_unique<HeadlessBattle>(_options, _output);
            _battle->Start();
            // Development builds only: the debug manager's tools, after the controller.
            StartDevelopmentTools(RuntimeType::client);
        });
    if (Engine::SceneLoader::Main().LoadScene(kBootScene) == nullptr)
    {
        Framework::Log::Error("client: the boot scene " + std::string(kBootScene) + " did not load");
        return false;
    }
    FrameWork::ScriptRuntimeHelper::Init();
    if (auto* shell = Engine::Object::FindObjectOfType<FrameWork::GameStart>())
        _shell = shell->GetSceneObject();
    if (_shell.Get() == nullptr)
    {
        Framework::Log::Error("client: the boot scene has no start-up shell");
        return false;
    }
    return true;
}

void PhoneRoad::Frame()
{
    if (_battle)
        _battle->Frame();
}

FrameWork::GameStart* PhoneRoad::Shell() const
{
    // Looked up on each call and null before Start or without a shell, so callers have to check
    // the result.
    Engine::SceneObject* shell = _shell.Get();
    return shell != nullptr ? shell->GetComponent<FrameWork::GameStart>() : nullptr;
}

std::string PhoneRoad::Error() const
{
    // The battle scene's failure goes before the shell's own error; without a shell the text is
    // empty.
    if (_battleSceneFailed)
        return "the battle scene did not load";
    const FrameWork::GameStart* shell = Shell();
    return shell != nullptr ? shell->StartError() : std::string();
}

} // namespace Wobbly
