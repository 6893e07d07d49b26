/*
 * Takes the client from the boot scene to its script entry class. OnBegin starts the coroutine
 * RunStart, which reads the files, waits in CheckNetWork, waits again until VersionCheckResult has
 * set _versionFlag, then loads the assembly asset and calls StartDomain. OnFrame runs beside it
 * and steps audio, ticks and timers. Errors in RunStart and StartDomain go through Fail, while a
 * failed version check only opens the dialog and leaves the coroutine waiting. OnDestroyed takes
 * the wiring down in an order that still lets the entry object be called.
 */
#include "framework/startup/GameStart.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Internet.h"
#include "engine/services/Screen.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/badword/WorldFilterManager.h"
#include "framework/config/AppConfig.h"
#include "framework/config/startup/JsonHelper.h"
#include "framework/config/startup/ResDefine.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/localization/BytesLocalizeParser.h"
#include "framework/localization/LocalizeConfigs.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/log/Log.h"
#include "framework/routine/RoutineManager.h"
#include "framework/sdk/AnalyticsManager.h"
#include "framework/sdk/BackendLinks.h"
#include "framework/startup/AppEntry.h"
#include "framework/startup/ExitGame.h"
#include "framework/startup/GameConfig.h"
#include "framework/startup/UpdateAlert.h"
#include "framework/startup/VersionDisplay.h"
#include "framework/time/FrameClockDriver.h"
#include "framework/time/TickManager.h"
#include "framework/time/TimerManager.h"

namespace FrameWork
{

namespace
{
void TickStep()
{
    Framework::TickManager::Update();
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix;
}
} // namespace

// Shared by RunStart and the load callback. A separate done flag is needed because a failed load
// also arrives, with null bytes, and has to end the wait.
struct GameStart::AssemblyLoad
{
    bool done = false;
    std::shared_ptr<const ResourceLoader::Bytes> bytes;
};

namespace
{
bool AssemblyArrived(const std::shared_ptr<GameStart::AssemblyLoad>& load);
}

GameStart::FrameSteps& GameStart::Steps()
{
    static FrameSteps steps{&Wobbly::AudioManager::Update, &TickStep, &TimerManager::Update};
    return steps;
}

void GameStart::Fields(Engine::FieldVisitor& f)
{
    f.Field("_updateAlert", _updateAlert);
}

UpdateAlert* GameStart::Alert() const
{
    return _updateAlert.Get();
}

void GameStart::OnCreated()
{
    Engine::SceneObject* self = GetSceneObject();
    Engine::Object::KeepAcrossLoads(self);
    if (UpdateAlert* alert = Alert())
        alert->Hide();
    Engine::Screen::SetSleepTimeout(Engine::Screen::kNeverSleep);
    BackendLinks::Get().AddMainThreadQueue(*self);
    RoutineManager::Instance();
    if (const Engine::ComponentRegistry::Entry* adapter = Engine::ComponentRegistry::Find(kDynamicResolution))
        adapter->add(*self);
    else
        Framework::Log::Info("GameStart: no " + std::string(kDynamicResolution) + " in this build; the resolution stays");
    if (!Engine::Tweens::IsInitialised())
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
    // The shell steps the clock itself, once a frame.
    _clockDriverWasAttached = FrameClockDriver::Attached();
    if (_clockDriverWasAttached)
        FrameClockDriver::Detach();
}

void GameStart::OnBegin()
{
    StartRoutine("start", RunStart());
}

void GameStart::OnFrame()
{
    // Read anew each frame, so a replaced step takes effect without restarting the shell.
    FrameSteps& steps = Steps();
    steps.audio();
    steps.tick();
    steps.timers();
}

void GameStart::OnDestroyed()
{
    // The routines stop first, so that RunStart cannot resume during the teardown. Then the
    // callbacks that hold `this` are cleared, so a late reply or a click on the dialog no longer
    // reaches this object.
    StopAllRoutines();
    BackendLinks& links = BackendLinks::Get();
    links.SetVersionCheckResult(nullptr);
    if (UpdateAlert* alert = Alert())
        alert->OnConfirm = nullptr;
    links.Destroy();
    try
    {
        // Must run while _instance and _domain are still set. Before a hand-over MemberCall
        // returns at once, so no script is called. A throw is caught here so that the steps below
        // still happen.
        MemberCall("OnShellDestroy");
    }
    catch (const std::exception& error)
    {
        Framework::Log::Error("GameStart: OnShellDestroy failed: " + std::string(error.what()));
    }
    _instance.reset();
    _domain = nullptr;
    if (_clockDriverWasAttached)
        FrameClockDriver::Attach();
}

// Only records and logs the cause. It does not end the coroutine, so a caller that must not go on
// has to return by itself.
void GameStart::Fail(const std::string& error)
{
    _startError = error;
    Framework::Log::Error("GameStart: " + error);
}

Engine::Routine GameStart::RunStart()
{
    // 1. Sound settings.
    AppEntry::SoundSettings().Load();
    co_await Engine::WaitForSeconds(0.75f);

    // 2. Bad-word filter, localisation (not awaited), settings asset.
    WorldFilterManager::Register();
    _versionFlag = false;
    Localization::LocalizeManager::SetLanguage(Localization::SystemLanguage::Chinese);
    {
        const auto configs = Localization::LocalizeConfigs::Instance();
        // Copied into the callback, because the load is not awaited and may finish after this
        // block has ended. The callback holds no `this` either, so it does not depend on the shell
        // still being there.
        std::vector<std::string> languages = configs ? configs->RegisterLanguage : std::vector<std::string>{};
        ResourceLoader::LoadAsync<ResourceLoader::Bytes>(
            "localize",
            [languages](std::shared_ptr<const ResourceLoader::Bytes> bytes)
            {
                if (!bytes)
                {
                    Framework::Log::Error("GameStart: no localisation table \"localize\"");
                    return;
                }
                Localization::BytesLocalizeParser parser(*bytes, languages);
                std::string error;
                if (!Localization::LocalizeManager::Register(parser, &error))
                    Framework::Log::Error("GameStart: localisation table \"localize\": " + error);
            });
    }
    co_await AppEntry::LoadAppSettings();
    // The await ends after a failed load too; this null check is what tells the two outcomes
    // apart.
    if (!AppEntry::AppSettings())
    {
        Fail(std::string("settings asset ") + Framework::ResDefine::AppSettingsFileName + " is missing or does not decode");
        co_return;
    }

    // 3. Version, TLS, configuration, deploy environment, loading screen, network.
    std::string error;
    if (!AppEntry::LoadVersionConfig(&error))
    {
        Fail(error);
        co_return;
    }
    // The links are looked up at each use: a wait may outlast the ones in use before it.
    BackendLinks::Get().SetUpTls();
    if (Wobbly::AppConfig::Instance() == nullptr)
        Wobbly::AppConfig::SetInstance(std::make_unique<Wobbly::AppConfig>());
    Wobbly::AppConfig& gameConfig = *Wobbly::AppConfig::Instance();
    gameConfig.SetPlatform(Wobbly::RuntimeType::client);
    auto appConfig = ResourceLoader::LoadJsonFromStreamingAssetsSync<Framework::AppConfig>(
        Framework::ResDefine::AppConfigPath, &error);
    if (!appConfig)
    {
        Fail(error.empty() ? std::string(Framework::ResDefine::AppConfigPath) + ": missing" : error);
        co_return;
    }
    _appConfig = std::move(*appConfig);
    const auto env = Framework::AppConfig::ParseDeployEnv(_appConfig.DeployEnv);
    if (!env)
    {
        Fail(std::string(Framework::ResDefine::AppConfigPath) + ": unknown DeployEnv \"" + _appConfig.DeployEnv + "\"");
        co_return;
    }
    gameConfig.EnableLog = _appConfig.EnableLog;
    GameConfig* config = GameConfig::Instance();
    if (config == nullptr)
    {
        Fail("the boot scene has no GameConfig");
        co_return;
    }
    config->IsDebugMode = false;
    config->DeployEnv = *env;
    BackendLinks::Get().SetDeployEnv(*env);
    gameConfig.DeployEnv = *env;
    // IsDebugMode was set to false just above, so this passes true and shows the loading screen,
    // despite the method's name.
    config->HideLoading(!config->IsDebugMode);
    // Two failed checks in a row, about two seconds, bring up the network alert. The coroutine
    // goes on only once the network is reachable.
    co_await CheckNetWork(2);

    // 4. Version check.
    BackendLinks::Get().SetVersionCheckResult([this](const std::string* body) { VersionCheckResult(body); });
    CheckVersion();
    // Only a usable reply with status 0 ends this wait. After a failed check or an update prompt
    // the start stays here, and a confirm on the failure dialog can still bring it on.
    co_await Engine::WaitUntil(&GameStart::VersionPassed, this);

    // 5. Entry settings, gateway, analytics, domain host, account bridge, assembly asset.
    config = GameConfig::Instance();
    if (config == nullptr)
    {
        Fail("the boot scene has no GameConfig");
        co_return;
    }
    if (config->EntryClassName.empty())
    {
        Fail(kNoEntryClass);
        co_return;
    }
    if (config->EntryMethodName.empty())
    {
        Fail(kNoEntryMethod);
        co_return;
    }
    ExtensionName = config->EntryClassName;
    // Comes after the entry settings are checked, so that a wrong setting starts nothing, and
    // after the version check, which has set the gate host by now.
    BackendLinks::Get().StartUp();
    {
        const auto settings = AppEntry::AppSettings();
        Analytics::AnalyticsManager::Inst().Init(settings ? &settings->Sdk.AnalyticsSdks : nullptr,
                                                 AppEntry::VersionConfig()->FullVersion());
    }
    AppdomainManager* manager = GetSceneObject()->GetComponent<AppdomainManager>();
    if (manager == nullptr)
        manager = GetSceneObject()->AddComponent<AppdomainManager>();
    BackendLinks::Get().SetReceiverObjectMethod(GetSceneObject()->GetName());
    // Copied because the name is still needed after the next wait, when config may no longer
    // exist.
    const std::string dllName = config->DllName;
    // The callback holds its own reference to this state and not `this`, so an asset that arrives
    // after the shell is gone writes to memory that still exists.
    _assembly = std::make_shared<AssemblyLoad>();
    ResourceLoader::LoadAsync<ResourceLoader::Bytes>(dllName,
                                                    [load = _assembly](std::shared_ptr<const ResourceLoader::Bytes> bytes)
                                                    {
                                                        load->bytes = std::move(bytes);
                                                        load->done = true;
                                                    });

    // 6. Once a frame until the asset arrives, then the hand-over.
    co_await Engine::WaitUntil(&AssemblyArrived, _assembly);
    if (!_assembly->bytes)
    {
        Fail("assembly asset " + dllName + " is missing");
        _assembly.reset();
        co_return;
    }
    const bool registered = manager->Register(_assembly->bytes.get(), nullptr, dllName);
    _assembly.reset();
    if (!registered)
    {
        Fail(manager->LastError());
        co_return;
    }
    manager->Appdomain()->Delegates().JsonBinding("JSON reader and writer redirections for script types");
    DelegateRegister::Register();
    StartDomain(manager->Appdomain());
}

namespace
{
bool AssemblyArrived(const std::shared_ptr<GameStart::AssemblyLoad>& load)
{
    return load->done;
}
} // namespace

// Checks once a second, after one frame, until the network is reachable. _failures is compared
// with == so that the alert opens once per count: with waitTime 2 it opens at the second failed
// check, and the third and later ones leave it alone. A confirm sets the count to 0, so the alert
// is back two failed checks later. Without a dialog the loop just goes on checking.
Engine::Routine GameStart::CheckNetWork(int waitTime)
{
    co_await Engine::NextFrame();
    _failures = 0;
    while (true)
    {
        co_await Engine::WaitForSeconds(1.0f);
        const bool reachable = Engine::Internet::Reachability() != Engine::NetworkReachability::NotReachable;
        ++_failures;
        UpdateAlert* alert = Alert();
        if (reachable)
        {
            if (alert != nullptr)
                alert->Hide();
            co_return;
        }
        if (_failures == waitTime && alert != nullptr && !alert->IsShow())
        {
            alert->Show();
            alert->OnConfirm = [this]
            {
                if (UpdateAlert* shown = Alert())
                    shown->Hide();
                _failures = 0;
            };
            alert->SetData(kNetworkAlertKey);
        }
    }
}

void GameStart::CheckVersion()
{
    const auto& version = AppEntry::VersionConfig();
    // RunStart gets here only after the version record was read; this guards the dereference
    // below.
    if (!version)
        return;
    BackendLinks::Get().CheckForUpdate(std::to_string(version->VersionCode), version->VersionName);
}

// Accepts a reply only if it decodes and its first gate is a wss URL; any other outcome opens the
// failure dialog. Further gates in the list are not used. Once a reply has passed, later ones are
// ignored, so they can neither change the gate nor open a dialog.
void GameStart::VersionCheckResult(const std::string* body)
{
    if (_versionFlag)
        return;
    if (body == nullptr)
    {
        ShowVersionCheckFailed("no reply");
        return;
    }
    std::string error;
    const auto reply = Framework::JsonHelper::DeserializeJSON<Framework::Versioncheck>(*body, &error);
    if (!reply)
    {
        ShowVersionCheckFailed("the reply does not decode: " + error);
        return;
    }
    if (reply->GateList.empty())
    {
        ShowVersionCheckFailed("the reply lists no gate");
        return;
    }
    const std::string& gate = reply->GateList.front().GateUrl;
    if (!StartsWith(gate, "wss://"))
    {
        ShowVersionCheckFailed("the first gate is not a wss URL");
        return;
    }
    // Set for a nonzero status too, although the start then waits behind the update prompt.
    BackendLinks::Get().SetGateHost(gate);
    if (reply->StatusCode == 0)
        _versionFlag = true;
    else
        ShowUpdateAlert(*reply);
}

void GameStart::ShowVersionCheckFailed(const std::string& reason)
{
    Framework::Log::Error("GameStart: version check failed: " + reason);
    UpdateAlert* alert = Alert();
    if (alert == nullptr)
        return;
    alert->Show();
    alert->OnConfirm = [this]
    {
        if (UpdateAlert* shown = Alert())
            shown->Hide();
        // May lead straight back into ShowVersionCheckFailed, which is why the dialog is hidden
        // first: hiding it afterwards would close the new one.
        CheckVersion();
    };
    alert->SetData(kVersionCheckFailedKey);
}

void GameStart::ShowUpdateAlert(const Framework::Versioncheck& reply)
{
    UpdateAlert* alert = Alert();
    if (alert == nullptr)
        return;
    alert->Show();
    // Replaces the network alert's handler: the prompt stays up.
    alert->OnConfirm = [url = reply.UpdateUrl]
    {
        // The URL was captured by value, since the reply is gone by the time of a click. An http
        // page is logged and not opened, and the prompt stays.
        if (StartsWith(url, "https://"))
            Engine::Internet::OpenURL(url);
        else
            Framework::Log::Error("GameStart: update page refused, not an https URL: " + url);
    };
    alert->SetData(kUpdateKey);
}

void GameStart::StartDomain(IScriptDomain* domain)
{
    _domain = domain;
    if (domain == nullptr)
        return;
    GameConfig* config = GameConfig::Instance();
    const std::string method = config != nullptr ? config->EntryMethodName : std::string();
    const auto type = domain->FindType(ExtensionName);
    if (!type)
    {
        Fail("entry class " + ExtensionName + " is not a script type of the assembly");
        return;
    }
    // Exactly one parameter, because the entry method receives the shell's scene object.
    if (type->FindMethod(method, 1) == nullptr)
    {
        Fail("entry class " + ExtensionName + " has no method " + method + " with one parameter");
        return;
    }
    // Set before the entry method runs, since MemberCall needs the instance; HandedOver is
    // therefore already true inside that method.
    _instance = domain->Instantiate(*type);
    if (!_instance)
    {
        Fail("entry class " + ExtensionName + " has no default constructor");
        return;
    }
    try
    {
        MemberCall(method, {std::any(GetSceneObject())});
    }
    catch (const std::exception& error)
    {
        Fail("entry method " + method + " failed: " + error.what());
    }
}

// Finds the method by name and by the number of arguments, so a call with a wrong count is logged
// like a missing method. Without a domain or an entry object it returns an empty value and logs
// nothing. What the script throws passes through to the caller; both callers in this file catch
// it.
std::any GameStart::MemberCall(const std::string& method, std::vector<std::any> args)
{
    if (_domain == nullptr || !_instance)
        return {};
    const auto type = _domain->FindType(ExtensionName);
    const ScriptMethod* found = type ? type->FindMethod(method, static_cast<int>(args.size())) : nullptr;
    if (found == nullptr)
    {
        Framework::Log::Error("GameStart: " + ExtensionName + " has no method " + method);
        return {};
    }
    return _domain->Invoke(*found, _instance.get(), args);
}

// Has to run before a component is looked up by one of these names, since ComponentRegistry::Find
// matches on the registered string.
void RegisterStartupComponents()
{
    Engine::ComponentRegistry::Register<GameStart>("GameStart");
    Engine::ComponentRegistry::Register<GameConfig>("GameConfig");
    Engine::ComponentRegistry::Register<UpdateAlert>("UpdateAlert");
    Engine::ComponentRegistry::Register<VersionDisplay>("VersionDisplay");
    Engine::ComponentRegistry::Register<ExitGame>("ExitGame");
}

} // namespace FrameWork
