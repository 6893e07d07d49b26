#pragma once
// The phone platform's account SDK, reached through its Android bridge class
// com.quillo.halberd.EngineCallMethod by static calls (FrameWork::AndroidBridge); the bridge answers by
// method name to the scene object named with SetReceiverObjectMethod (QuilloSdkMsgReceiver). Without
// the bridge class (every platform but Android) the calls do nothing; without an activity the logout,
// application-information and behaviour calls do nothing. Arguments cross the framework's bridge as
// texts: the privacy flag as its decimal text, the activity as its handle's. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

class QuilloSdkManager
{
public:
    static constexpr const char* BridgeClass = "com.quillo.halberd.EngineCallMethod";

    static QuilloSdkManager& Instance();
    // Forgets the instance (its class handle released), for a fresh runtime.
    static void ResetForTests();

    void SetReceiverObjectMethod(const std::string& name);
    void InitQuilloSDK(const std::string& area, int32_t acceptedPrivacy);
    void QuilloSdkLog(const std::string& msg);
    void QuilloLogin();
    void QuilloExit();
    void QuilloTouristLogin();
    void QuilloBindTouristLogin(const std::string& userId);
    void ReadDeviceInfo();
    void QuilloLogout();
    void QuilloAppInfo();
    void QuilloGameBehavior(const std::string& tip, const std::string& gameVer, const std::string& gameUserId,
                            const std::string& serverId, const std::string& actionVaule);

    bool BridgeBound() const { return androidCall != 0; }
    bool HasActivity() const { return androidJavaObject != 0; }

    QuilloSdkManager();
    ~QuilloSdkManager();
    QuilloSdkManager(const QuilloSdkManager&) = delete;
    QuilloSdkManager& operator=(const QuilloSdkManager&) = delete;

private:
    void CallBridge(const char* method, const std::vector<std::string>& args);
    void CallWithActivity(const char* method, const std::vector<std::string>& args);

    int64_t androidJavaObject = 0;
    int64_t androidCall = 0;
};

} // namespace QuilloMsgSDK
