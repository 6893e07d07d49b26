/*
 * Keeps a session and a completion handler in function-local statics, so they can be set before
 * the front-end object exists. Enter reads the session into the configuration and the mediator,
 * then starts loading the battle scene. The end of that load reaches the handler as true or false.
 * Register and Declare tie the class and its two methods to the names they are called by.
 */
#include "apps/client/Frontend.h"

#include "engine/scene/SceneObject.h"
#include "framework/config/AppConfig.h"
#include "framework/loading/SceneLoaderManager.h"
#include "framework/log/Log.h"
#include "framework/startup/AppEntry.h"
#include "match/GameMediator.h"

namespace Wobbly
{

namespace
{
ClientFrontend::Session& TheSession()
{
    static ClientFrontend::Session session;
    return session;
}

std::function<void(bool)>& Loaded()
{
    static std::function<void(bool)> handler;
    return handler;
}
} // namespace

void ClientFrontend::SetSession(Session session)
{
    TheSession() = std::move(session);
}

const ClientFrontend::Session& ClientFrontend::CurrentSession()
{
    return TheSession();
}

void ClientFrontend::SetBattleSceneLoaded(std::function<void(bool)> handler)
{
    Loaded() = std::move(handler);
}

void ClientFrontend::Enter(Engine::SceneObject* shell)
{
    Framework::Log::Info("front end: entered from " + (shell != nullptr ? shell->GetName() : std::string("nothing")));
    FrameWork::AppEntry::InitCrashReport();
    const Session& session = TheSession();
    if (AppConfig::Instance() == nullptr)
        AppConfig::SetInstance(std::make_unique<AppConfig>());
    AppConfig& config = *AppConfig::Instance();
    config.Config().machine_ip = session.address;
    config.Config().port = static_cast<decltype(config.Config().port)>(session.port);
    // A uid of 0 means no session: the mediator keeps whatever it held.
    if (session.uid != 0)
    {
        GameMediator::SetUserId(session.uid);
        GameMediator::SetUserToken(session.token);
        GameMediator::SetTicketId(session.ticket);
        GameMediator::SetIsInit(true);
    }
    FrameWork::SceneLoaderParams load(kBattleScene);
    load.OnSuccess = [](Engine::Scene*)
    {
        Framework::Log::Info("front end: battle scene loaded");
        // Looked up when the load ends, so a handler set after Enter still counts. It is copied
        // before the call, so it may replace itself while running.
        if (auto handler = Loaded())
            handler(true);
    };
    load.OnFailure = []
    {
        Framework::Log::Error("front end: the battle scene did not load");
        if (auto handler = Loaded())
            handler(false);
    };
    FrameWork::SceneLoaderManager::Instance()->LoadSceneAsync(load);
}

void ClientFrontend::OnShellDestroy()
{
    Framework::Log::Info("front end: the shell is gone");
}

void ClientFrontend::Declare(FrameWork::ScriptClass<ClientFrontend>& c)
{
    // These strings are the run-time names; renaming a C++ method must not change them.
    c.Method("Enter", &ClientFrontend::Enter).Method("OnShellDestroy", &ClientFrontend::OnShellDestroy);
}

void ClientFrontend::Register()
{
    FrameWork::ScriptTypes::Register<ClientFrontend>(kFullName);
}

} // namespace Wobbly
