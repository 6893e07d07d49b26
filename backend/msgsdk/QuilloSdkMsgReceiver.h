#pragma once
// The account bridge's answers, on the scene object whose name the bridge was given: each answer by
// method name raises the matching callback with its text unchanged, when a handler is set. The most
// recently created receiver is Instance. Main thread.
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace QuilloMsgSDK
{

class QuilloSdkMsgReceiver final : public Engine::Component
{
public:
    using Answer = std::function<void(const std::string& jsonStr)>;

    // The bridge's method names.
    static constexpr const char* Methods[] = {
        "QuilloInitResult",     "QuilloLoginResult",  "QuilloExitResult",    "QuilloBindResult",
        "ReadDeviceInfoResult", "QuilloLogoutResult", "QuilloAppInfoResult", "HandleLogout"};

    static QuilloSdkMsgReceiver* Instance();

    Answer InitResult;
    Answer LoginResult;
    Answer BindResult;
    Answer DeviceInfoResult;
    Answer ExitResult;
    Answer AppInfoResult;

    // The answer of one method of the bridge.
    void Receive(std::string_view method, std::string_view jsonStr);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::string _listeningAs;
};

} // namespace QuilloMsgSDK
