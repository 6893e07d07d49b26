#pragma once
// The client's one hot-fix bridge: the component on the shell's object that holds the script domain
// and offers native code its three named calls into the script types. It exists only where the
// start-up shell made it, so never on a battle server, where every call gives its empty result.
//
// Register reads the assembly asset as a manifest of built-in classes (ScriptDomain.h); anything else
// is refused with an error naming the asset and Appdomain stays null. Debug symbols are ignored.
#include "engine/scene/Component.h"
#include "framework/hotfix/ScriptDomain.h"
#include "framework/util/RoleInfoWrapper.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork
{

class AppdomainManager : public Engine::Component
{
public:
    using RegistryHook = std::function<void(DelegateRegistry&)>;

    static constexpr const char* kUserGuideType = "Game.View.UI.UserGuideMediator";
    static constexpr const char* kUserInfoType = "Game.UserInfoModel";

    // Extra registrations run during Register (multicast: each added hook runs, in order).
    static inline std::vector<RegistryHook> staticRegisterMethodDelegate;
    static inline std::vector<RegistryHook> staticRegisterFunctionDelegate;
    static inline std::vector<RegistryHook> staticRegisterDelegateConvertor;

    // Null unless the shell made the component.
    static AppdomainManager* Instance();

    ~AppdomainManager() override;
    void OnCreated() override;
    void OnDestroyed() override;

    // Nothing for null bytes. True when the asset made a domain; false, with the error logged and kept
    // in LastError, when it was refused (a second call is refused too: Register runs once).
    bool Register(const std::vector<uint8_t>* assembly, const std::vector<uint8_t>* symbols,
                  std::string_view assetName = "assembly");
    IScriptDomain* Appdomain() const { return _domain.get(); }
    const std::string& LastError() const { return _lastError; }

    // The loaded script types; empty without a domain.
    std::vector<std::shared_ptr<const ScriptType>> GetTypes() const;

    // The tutorial's progress, saved and read through the user-guide type; 0 / nothing without a domain,
    // a missing type or method (logged).
    void ServerSetUserGuideProgress(uint32_t progress);
    int32_t GetCurrentProgress();
    // The local player's role; none without a domain, a missing type or method (logged).
    std::optional<RoleInfoWrapper> GetRoleInfo();

    // A static method by type and method name; empty (error logged) for a missing type or method. The
    // method's own exception reaches the caller.
    std::any CallStatic(std::string_view typeName, std::string_view methodName, std::vector<std::any> args);

    // Forgets the hooks; for tests.
    static void ResetHooks();

private:
    void RegisterDescriptors(DelegateRegistry& registry);

    std::unique_ptr<IScriptDomain> _domain;
    std::string _lastError;
    bool _registered = false;
};

// The game's own delegate signatures and converters, registered with the current domain.
class DelegateRegister
{
public:
    // Nothing (logged) without AppdomainManager or its domain.
    static void Register();
};

// Adds three more method signatures through the register-method hook.
class ScriptRuntimeHelper
{
public:
    // Once per process; a second call adds nothing.
    static void Init();
    static void RegisterMethodDelegate(DelegateRegistry& registry);
    static void RegisterFunctionDelegate(DelegateRegistry& registry);
    static void RegisterDelegateConvertor(DelegateRegistry& registry);
    static void Reset();
};

} // namespace FrameWork
