#pragma once
// The framework's view of the Android side: static calls of a Java class by class and method name,
// the current activity's system services, the audio-recording permission, and answers that the Java
// side sends by method name with one text to a named scene object. A desktop or a battle server has
// no Android side: the absent bridge logs once and does nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork
{

class AndroidBridge
{
public:
    using Answer = std::function<void(std::string_view text)>;

    virtual ~AndroidBridge() = default;

    // A static method of a Java class with text arguments; its result as text ("" for none).
    virtual std::string CallStatic(std::string_view className, std::string_view method,
                                   const std::vector<std::string>& args) = 0;
    // A system service of the current activity ("audio", "clipboard" ...); 0 when there is none.
    virtual int64_t GetSystemService(std::string_view name) = 0;
    // An int method of an object that GetSystemService gave.
    virtual int CallInt(int64_t object, std::string_view method, const std::vector<int>& args) = 0;
    virtual bool HasPermission(std::string_view permission) = 0;
    // A handle of a Java class, 0 when there is no such class (always without an Android side); each
    // handle found is released once.
    virtual int64_t FindClass(std::string_view className)
    {
        (void)className;
        return 0;
    }
    virtual void ReleaseClass(int64_t handle) { (void)handle; }
    // A handle of the current activity, 0 when there is none (always without an Android side).
    virtual int64_t CurrentActivity() { return 0; }
    // Asks the user; the answer is not awaited.
    virtual void RequestPermission(std::string_view permission) = 0;

    // The bridge in use (the absent one unless set); null goes back to the absent one.
    static AndroidBridge& Get();
    static void Set(AndroidBridge* bridge);

    // Answers from the Java side: a receiver per scene object name and method name.
    static void Listen(std::string_view objectName, std::string_view method, Answer answer);
    static void StopListening(std::string_view objectName, std::string_view method);
    // False when nothing listens there.
    static bool Deliver(std::string_view objectName, std::string_view method, std::string_view text);
    // Forgets the receivers and the bridge, for a fresh runtime.
    static void Reset();
};

class AbsentAndroidBridge final : public AndroidBridge
{
public:
    std::string CallStatic(std::string_view className, std::string_view method,
                           const std::vector<std::string>& args) override;
    int64_t GetSystemService(std::string_view name) override;
    int CallInt(int64_t object, std::string_view method, const std::vector<int>& args) override;
    bool HasPermission(std::string_view permission) override;
    void RequestPermission(std::string_view permission) override;

private:
    void Note();
    bool _logged = false;
};

} // namespace FrameWork
