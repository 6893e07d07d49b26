#include "framework/sdk/AndroidBridge.h"

#include "framework/log/Log.h"

namespace FrameWork
{

namespace
{
AndroidBridge*& Current()
{
    static AndroidBridge* bridge = nullptr;
    return bridge;
}

AbsentAndroidBridge& Absent()
{
    static AbsentAndroidBridge absent;
    return absent;
}

std::map<std::string, AndroidBridge::Answer, std::less<>>& Receivers()
{
    static std::map<std::string, AndroidBridge::Answer, std::less<>> receivers;
    return receivers;
}

std::string KeyOf(std::string_view objectName, std::string_view method)
{
    std::string key(objectName);
    key += '\n';
    key += method;
    return key;
}
} // namespace

AndroidBridge& AndroidBridge::Get()
{
    return Current() ? *Current() : Absent();
}

void AndroidBridge::Set(AndroidBridge* bridge)
{
    Current() = bridge;
}

void AndroidBridge::Listen(std::string_view objectName, std::string_view method, Answer answer)
{
    Receivers()[KeyOf(objectName, method)] = std::move(answer);
}

void AndroidBridge::StopListening(std::string_view objectName, std::string_view method)
{
    Receivers().erase(KeyOf(objectName, method));
}

bool AndroidBridge::Deliver(std::string_view objectName, std::string_view method, std::string_view text)
{
    auto it = Receivers().find(KeyOf(objectName, method));
    if (it == Receivers().end() || !it->second)
        return false;
    Answer answer = it->second; // the receiver may stop listening while it runs
    answer(text);
    return true;
}

void AndroidBridge::Reset()
{
    Receivers().clear();
    Current() = nullptr;
}

void AbsentAndroidBridge::Note()
{
    if (_logged)
        return;
    _logged = true;
    Framework::Log::Info("AndroidBridge: no Android side on this platform");
}

std::string AbsentAndroidBridge::CallStatic(std::string_view, std::string_view,
                                            const std::vector<std::string>&)
{
    Note();
    return {};
}

int64_t AbsentAndroidBridge::GetSystemService(std::string_view)
{
    Note();
    return 0;
}

int AbsentAndroidBridge::CallInt(int64_t, std::string_view, const std::vector<int>&)
{
    Note();
    return 0;
}

bool AbsentAndroidBridge::HasPermission(std::string_view)
{
    Note();
    return true;
}

void AbsentAndroidBridge::RequestPermission(std::string_view)
{
    Note();
}

} // namespace FrameWork
