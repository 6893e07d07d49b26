#include "framework/hotfix/AppdomainManager.h"

#include "framework/log/Log.h"

namespace FrameWork
{

namespace
{
AppdomainManager* _instance = nullptr;
bool _helperInitialised = false;

void RunHooks(const std::vector<AppdomainManager::RegistryHook>& hooks, DelegateRegistry& registry)
{
    const auto copy = hooks; // a hook may add hooks
    for (const auto& hook : copy)
        if (hook)
            hook(registry);
}
} // namespace

AppdomainManager* AppdomainManager::Instance()
{
    return _instance;
}

AppdomainManager::~AppdomainManager()
{
    if (_instance == this)
        _instance = nullptr;
}

void AppdomainManager::OnCreated()
{
    _instance = this;
}

void AppdomainManager::OnDestroyed()
{
    if (_instance == this)
        _instance = nullptr;
}

bool AppdomainManager::Register(const std::vector<uint8_t>* assembly, const std::vector<uint8_t>* symbols,
                                std::string_view assetName)
{
    if (assembly == nullptr)
        return false;
    if (_registered)
    {
        _lastError = "AppdomainManager: Register runs once; " + std::string(assetName) + " refused";
        Framework::Log::Error(_lastError);
        return false;
    }
    _registered = true;
    if (symbols != nullptr)
        Framework::Log::Info("AppdomainManager: debug symbols ignored (" + std::to_string(symbols->size()) +
                             " bytes)");
    std::string error;
    std::unique_ptr<BuiltInScriptDomain> domain = BuiltInScriptDomain::FromManifest(*assembly, assetName, error);
    if (!domain)
    {
        _lastError = error;
        Framework::Log::Error("AppdomainManager: " + error);
        return false;
    }
    RegisterDescriptors(domain->Delegates());
    _domain = std::move(domain);
    return true;
}

void AppdomainManager::RegisterDescriptors(DelegateRegistry& r)
{
    r.Adaptor("routine (enumerator)");
    // ScriptMessageAdaptor: the domain's classes that declare the four methods act as messages.
    r.Adaptor("backend message (merge, write, size, clear)");
    r.Adaptor("asynchronous state machine");
    r.RegisterMethodDelegate("error object");
    r.RegisterMethodDelegate("sprite");
    r.RegisterMethodDelegate("material");
    RunHooks(staticRegisterMethodDelegate, r);
    for (const char* types :
         {"float", "string", "int", "object", "int, int", "short", "ushort", "bool", "transform", "list of int",
          "int, list of string", "object, object", "bool, int", "string, script object", "script object",
          "byte array", "int, list of int", "list of script objects", "3D vector", "2D vector", "string, string"})
        r.RegisterMethodDelegate(types);
    r.RegisterFunctionDelegate("script object, bool");
    r.RegisterFunctionDelegate("script object, script object, int");
    r.RegisterMethodDelegate("list of int64");
    r.RegisterMethodDelegate("scene object, bool");
    r.RegisterMethodDelegate("int, short");
    r.RegisterFunctionDelegate("script object, int");
    r.RegisterMethodDelegate("list of int64, int");
    r.RegisterMethodDelegate("location fix");
    r.RegisterFunctionDelegate("script backend message, bool");
    RunHooks(staticRegisterFunctionDelegate, r);
    RunHooks(staticRegisterDelegateConvertor, r);
    r.RegisterDelegateConvertor("UI callback");
    r.RegisterDelegateConvertor("UI callback (bool)");
    r.RegisterDelegateConvertor("predicate (script object)");
    r.RegisterDelegateConvertor("comparison (script object, script object)");
    r.RegisterDelegateConvertor("UI callback (error object)");
    r.RegisterFunctionDelegate("script type descriptor, reflection type");
    r.RegisterFunctionDelegate("delegate, delegate");
    r.JsonBinding("engine value types");
    r.JsonBinding("float exported as double, double imported as float");
}

std::vector<std::shared_ptr<const ScriptType>> AppdomainManager::GetTypes() const
{
    return _domain ? _domain->GetTypes() : std::vector<std::shared_ptr<const ScriptType>>{};
}

std::any AppdomainManager::CallStatic(std::string_view typeName, std::string_view methodName,
                                      std::vector<std::any> args)
{
    if (!_domain)
        return {};
    const auto type = _domain->FindType(typeName);
    if (!type)
    {
        Framework::Log::Error("AppdomainManager: no script type " + std::string(typeName));
        return {};
    }
    const ScriptMethod* method = type->FindMethod(methodName, static_cast<int>(args.size()));
    if (method == nullptr || !method->isStatic)
    {
        Framework::Log::Error("AppdomainManager: no static method " + std::string(methodName) + " with " +
                              std::to_string(args.size()) + " parameters in " + std::string(typeName));
        return {};
    }
    return _domain->Invoke(*method, nullptr, args);
}

void AppdomainManager::ServerSetUserGuideProgress(uint32_t progress)
{
    if (_domain)
        CallStatic(kUserGuideType, "ServerSetUserGuideProgress", {std::any(progress)});
}

int32_t AppdomainManager::GetCurrentProgress()
{
    if (!_domain)
        return 0;
    const std::any result = CallStatic(kUserGuideType, "GetCurrentProgress", {});
    if (const int32_t* value = std::any_cast<int32_t>(&result))
        return *value;
    if (result.has_value())
        Framework::Log::Error("AppdomainManager: GetCurrentProgress gave no int");
    return 0;
}

std::optional<RoleInfoWrapper> AppdomainManager::GetRoleInfo()
{
    if (!_domain)
        return std::nullopt;
    const std::any result = CallStatic(kUserInfoType, "GetLocalRoleInfo", {});
    if (const RoleInfoWrapper* value = std::any_cast<RoleInfoWrapper>(&result))
        return *value;
    if (result.has_value())
        Framework::Log::Error("AppdomainManager: GetLocalRoleInfo gave no role record");
    return std::nullopt;
}

void AppdomainManager::ResetHooks()
{
    staticRegisterMethodDelegate.clear();
    staticRegisterFunctionDelegate.clear();
    staticRegisterDelegateConvertor.clear();
}

void DelegateRegister::Register()
{
    AppdomainManager* manager = AppdomainManager::Instance();
    if (manager == nullptr || manager->Appdomain() == nullptr)
    {
        Framework::Log::Error("DelegateRegister: no script domain");
        return;
    }
    DelegateRegistry& r = manager->Appdomain()->Delegates();
    r.RegisterMethodDelegate("PlayerBasicInfo");
    for (const char* target : {"UI callback (UI event data)", "tween float getter", "tween float setter",
                               "UI callback (float)", "tween completion", "UI callback (string)",
                               "UI callback (int)", "TweenValue.ValueToHandler", "UI callback (2D vector)",
                               "UI callback (scene object)"})
        r.RegisterDelegateConvertor(target);
    r.RegisterMethodDelegate("loaded scene instance");
    r.RegisterMethodDelegate("array of chat messages");
    r.RegisterMethodDelegate("uint32");
    r.RegisterFunctionDelegate("script backend message");
    r.RegisterFunctionDelegate("bool");
    r.RegisterMethodDelegate("UI event data");
    r.RegisterFunctionDelegate("float");
    for (const char* types :
         {"uint64", "uint64, uint32", "uint64, string", "uint32, string", "int, chat message",
          "string, array of chat messages", "script backend message", "scene object", "string, animator",
          "int, list of chat messages", "chat message", "pointer event data", "int, string", "bool, script object",
          "IPlayer", "string, object", "DisconnectCause", "callback", "list of script objects, callback",
          "string, uint16"})
        r.RegisterMethodDelegate(types);
}

void ScriptRuntimeHelper::Init()
{
    if (_helperInitialised)
        return;
    _helperInitialised = true;
    AppdomainManager::staticRegisterMethodDelegate.push_back(&ScriptRuntimeHelper::RegisterMethodDelegate);
    AppdomainManager::staticRegisterFunctionDelegate.push_back(&ScriptRuntimeHelper::RegisterFunctionDelegate);
    AppdomainManager::staticRegisterDelegateConvertor.push_back(&ScriptRuntimeHelper::RegisterDelegateConvertor);
}

void ScriptRuntimeHelper::RegisterMethodDelegate(DelegateRegistry& registry)
{
    registry.RegisterMethodDelegate("UserGuideSO");
    registry.RegisterMethodDelegate("bool, bool");
    registry.RegisterMethodDelegate("TeamMatesDisplayData");
}

void ScriptRuntimeHelper::RegisterFunctionDelegate(DelegateRegistry&) {}

void ScriptRuntimeHelper::RegisterDelegateConvertor(DelegateRegistry&) {}

void ScriptRuntimeHelper::Reset()
{
    _helperInitialised = false;
}

} // namespace FrameWork
