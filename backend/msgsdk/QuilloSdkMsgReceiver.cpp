/*
 * Turns the bridge's texts into callbacks. OnCreated registers one listener for each name in
 * Methods under the scene object's name, each listener passes its text to Receive, and Receive
 * picks the callback by method name. OnDestroyed removes the listeners again.
 */
#include "backend/msgsdk/QuilloSdkMsgReceiver.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/sdk/AndroidBridge.h"

namespace QuilloMsgSDK
{
namespace
{
Engine::Ref<QuilloSdkMsgReceiver>& Current()
{
    static Engine::Ref<QuilloSdkMsgReceiver> current;
    return current;
}

void Raise(const QuilloSdkMsgReceiver::Answer& answer, std::string_view text)
{
    // Runs a copy, so a handler that replaces or clears its own callback field does not destroy
    // the function being executed.
    if (const QuilloSdkMsgReceiver::Answer handler = answer)
        handler(std::string(text));
}
} // namespace

QuilloSdkMsgReceiver* QuilloSdkMsgReceiver::Instance()
{
    return Current().Get();
}

// Two methods end in ExitResult: QuilloLogoutResult passes its text on, HandleLogout does not.
void QuilloSdkMsgReceiver::Receive(std::string_view method, std::string_view jsonStr)
{
    if (method == "QuilloInitResult")
        Raise(InitResult, jsonStr);
    else if (method == "QuilloLoginResult")
        Raise(LoginResult, jsonStr);
    else if (method == "QuilloBindResult")
        Raise(BindResult, jsonStr);
    else if (method == "ReadDeviceInfoResult")
        Raise(DeviceInfoResult, jsonStr);
    else if (method == "QuilloLogoutResult")
        Raise(ExitResult, jsonStr);
    else if (method == "QuilloAppInfoResult")
        Raise(AppInfoResult, jsonStr);
    else if (method == "HandleLogout")
        Raise(ExitResult, "");
    // QuilloExitResult and unknown methods raise nothing.
}

void QuilloSdkMsgReceiver::OnCreated()
{
    Current() = this;
    // Kept for OnDestroyed, which must stop listening under the same name even if the object was
    // renamed since.
    _listeningAs = GetSceneObject()->GetName();
    Engine::Ref<QuilloSdkMsgReceiver> self(this);
    for (const char* method : Methods)
        FrameWork::AndroidBridge::Listen(_listeningAs, method,
                                         [self, method](std::string_view text)
                                         {
                                             if (QuilloSdkMsgReceiver* receiver = self.Get())
                                                 receiver->Receive(method, text);
                                         });
}

void QuilloSdkMsgReceiver::OnDestroyed()
{
    // If a newer receiver has become Instance meanwhile, it must stay so when this older one goes.
    if (Current().Get() == this)
        Current() = Engine::Ref<QuilloSdkMsgReceiver>();
    for (const char* method : Methods)
        FrameWork::AndroidBridge::StopListening(_listeningAs, method);
}

} // namespace QuilloMsgSDK
