#pragma once
// The phone client's start-up shell, on the boot scene's object beside GameConfig. It keeps itself
// across scenes, reads the start-up files, waits for the network, asks the backend links whether this
// version may play and where the gateway is, starts the gateway and analytics, reads the front end's
// assembly asset (a manifest of built-in classes, see framework/hotfix) and hands over to its entry
// class. From the first frame on it steps the audio manager, then the frame clock and the timers, in
// place of the clock driver. Main thread only.
//
// A start that cannot go on ends with an error that names its cause (StartError); the loading screen
// stays. A failed version check shows the dialog with kVersionCheckFailedKey, whose confirm checks again.
#include "engine/assets/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/config/startup/AppConfig.h"
#include "framework/config/startup/Versioncheck.h"
#include "framework/hotfix/ScriptDomain.h"
#include "framework/startup/UpdateAlert.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace FrameWork
{

class GameStart : public Engine::Component
{
public:
    static constexpr int kExecutionOrder = -1000;

    static constexpr const char* kNetworkAlertKey = "网络连接失败，请您在设置中为Jumblet开启网络";
    static constexpr const char* kUpdateKey = "UI_POPUP_UPDATE_Desc";
    static constexpr const char* kVersionCheckFailedKey = "UI_POPUP_VERSION_CHECK_FAILED";
    static constexpr const char* kNoEntryClass = "需要设置外部启动类";
    static constexpr const char* kNoEntryMethod = "需要设置外部启动方法";
    // The resolution adapter, added by its registered name when a later build provides it.
    static constexpr const char* kDynamicResolution = "Game.DynamicResolution";

    // The per-frame steps, in order; tests may replace them.
    struct FrameSteps
    {
        void (*audio)();
        void (*tick)();
        void (*timers)();
    };
    static FrameSteps& Steps();

    std::string ExtensionName;
    Engine::Ref<UpdateAlert> _updateAlert;
    Framework::AppConfig _appConfig;

    void Fields(Engine::FieldVisitor& f);

    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Calls the entry object's method by name through the script domain; empty while there is none.
    virtual std::any MemberCall(const std::string& method, std::vector<std::any> args = {});
    void StartDomain(IScriptDomain* domain);
    // The version-check reply handler: null for a check that got no reply.
    void VersionCheckResult(const std::string* body);
    void ShowUpdateAlert(const Framework::Versioncheck& reply);

    // Empty while the start goes on or has handed over.
    const std::string& StartError() const { return _startError; }
    bool HandedOver() const { return _instance != nullptr; }
    bool VersionPassed() const { return _versionFlag; }
    UpdateAlert* Alert() const;
    IScriptDomain* Domain() const { return _domain; }
    ScriptObject* EntryObject() const { return _instance.get(); }

    // The assembly asset while it loads.
    struct AssemblyLoad;

private:
    Engine::Routine RunStart();
    Engine::Routine CheckNetWork(int waitTime);
    void Fail(const std::string& error);
    void ShowVersionCheckFailed(const std::string& reason);
    void CheckVersion();
    bool TakeAssembly();

    IScriptDomain* _domain = nullptr;
    std::unique_ptr<ScriptObject> _instance;
    std::string _startError;
    bool _versionFlag = false;
    int _failures = 0;
    bool _clockDriverWasAttached = false;
    std::shared_ptr<AssemblyLoad> _assembly;
};

void RegisterStartupComponents();

} // namespace FrameWork
