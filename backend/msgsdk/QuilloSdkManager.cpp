/*
 * Forwards account requests to the Android bridge class as static calls by method name. The
 * constructor takes the activity and class handles once, and the two private call helpers use them
 * as gates: CallBridge needs the class, CallWithActivity the activity. None of the calls returns a
 * result or reports that it was skipped.
 */
#include "backend/msgsdk/QuilloSdkManager.h"

#include "framework/sdk/AndroidBridge.h"

#include <memory>

namespace QuilloMsgSDK
{
namespace
{
std::unique_ptr<QuilloSdkManager>& Slot()
{
    static std::unique_ptr<QuilloSdkManager> instance;
    return instance;
}
} // namespace

QuilloSdkManager& QuilloSdkManager::Instance()
{
    // The first use builds the instance, and with it sends InitEngineCallMethod, so that call
    // precedes every other request made through Instance.
    if (!Slot())
        Slot() = std::make_unique<QuilloSdkManager>();
    return *Slot();
}

void QuilloSdkManager::ResetForTests()
{
    Slot().reset();
}

QuilloSdkManager::QuilloSdkManager()
{
    FrameWork::AndroidBridge& bridge = FrameWork::AndroidBridge::Get();
    androidJavaObject = bridge.CurrentActivity();
    androidCall = bridge.FindClass(BridgeClass);
    // Has to follow FindClass, because CallBridge returns early while androidCall is 0. A handle
    // of 42 is sent as "42", a missing activity as "0".
    CallBridge("InitEngineCallMethod", {std::to_string(androidJavaObject)});
}

QuilloSdkManager::~QuilloSdkManager()
{
    if (androidCall != 0)
        FrameWork::AndroidBridge::Get().ReleaseClass(androidCall);
}

void QuilloSdkManager::CallBridge(const char* method, const std::vector<std::string>& args)
{
    if (androidCall == 0)
        return;
    // The handle only shows that the class was found; the call itself names the class by its text.
    FrameWork::AndroidBridge::Get().CallStatic(BridgeClass, method, args);
}

void QuilloSdkManager::CallWithActivity(const char* method, const std::vector<std::string>& args)
{
    // The activity is not among the arguments: the bridge was given its handle by
    // InitEngineCallMethod in the constructor.
    if (androidJavaObject == 0)
        return;
    FrameWork::AndroidBridge::Get().CallStatic(BridgeClass, method, args);
}

void QuilloSdkManager::SetReceiverObjectMethod(const std::string& name)
{
    CallBridge("SetReceiverObjectMethod", {name});
}

void QuilloSdkManager::InitQuilloSDK(const std::string& area, int32_t acceptedPrivacy)
{
    QuilloSdkLog("init channel sdk area: " + area);
    CallBridge("InitQuilloSDK", {area, std::to_string(acceptedPrivacy)});
}

void QuilloSdkManager::QuilloSdkLog(const std::string& msg)
{
    CallBridge("QuilloSdkLog", {msg});
}

void QuilloSdkManager::QuilloLogin()
{
    QuilloSdkLog("QuilloLogin channel sdk area: ");
    CallBridge("QuilloLogin", {});
}

void QuilloSdkManager::QuilloExit()
{
    CallBridge("QuilloExit", {});
}

void QuilloSdkManager::QuilloTouristLogin()
{
    CallBridge("QuilloTouristLogin", {});
}

void QuilloSdkManager::QuilloBindTouristLogin(const std::string& userId)
{
    CallBridge("QuilloBindTouristLogin", {userId});
}

void QuilloSdkManager::ReadDeviceInfo() {}

void QuilloSdkManager::QuilloLogout()
{
    CallWithActivity("QuilloLogout", {});
}

void QuilloSdkManager::QuilloAppInfo()
{
    CallWithActivity("GetQuilloAppInfo", {});
}

void QuilloSdkManager::QuilloGameBehavior(const std::string& tip, const std::string& gameVer,
                                          const std::string& gameUserId, const std::string& serverId,
                                          const std::string& actionVaule)
{
    CallWithActivity("QuilloGameBehavior", {tip, gameVer, gameUserId, serverId, actionVaule});
}

} // namespace QuilloMsgSDK
