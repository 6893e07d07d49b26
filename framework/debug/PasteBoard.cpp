#include "framework/debug/PasteBoard.h"

#include "engine/scene/SceneObject.h"
#include "framework/log/Log.h"
#include "framework/sdk/AndroidBridge.h"

#include <memory>

namespace Toolbox
{

namespace
{
std::unique_ptr<IPasteBoard>& Implementation()
{
    static std::unique_ptr<IPasteBoard> instance;
    return instance;
}

IPasteBoard& Board()
{
    if (!Implementation())
        Implementation() = std::make_unique<AndroidPasteBoard>();
    return *Implementation();
}

// Holds a class handle for one call; released however the call ends.
class ClassHandle
{
public:
    explicit ClassHandle(std::string_view className)
        : _bridge(FrameWork::AndroidBridge::Get()), _handle(_bridge.FindClass(className))
    {
    }
    ~ClassHandle()
    {
        if (_handle != 0)
            _bridge.ReleaseClass(_handle);
    }
    ClassHandle(const ClassHandle&) = delete;
    ClassHandle& operator=(const ClassHandle&) = delete;
    explicit operator bool() const { return _handle != 0; }

private:
    FrameWork::AndroidBridge& _bridge;
    int64_t _handle;
};

constexpr const char* kListenerMethods[] = {"onCopySuccess", "onPasteSuccess", "onCopyFail", "onPasteFail"};
} // namespace

std::string AndroidPasteBoard::Call(std::string_view method, const std::vector<std::string>& args)
{
    ClassHandle handle(kJavaClass);
    if (!handle)
        throw PasteBoardError("AndroidBridge: no Java class " + std::string(kJavaClass) + " for " + std::string(method));
    return FrameWork::AndroidBridge::Get().CallStatic(kJavaClass, method, args);
}

void AndroidPasteBoard::Copy(const std::string& text)
{
    Call("Copy", {text});
}

std::string AndroidPasteBoard::Paste()
{
    return Call("Paste", {});
}

void AndroidPasteBoard::SetListenerName(const std::string& objectName)
{
    Call("SetListener", {objectName});
}

void AndroidPasteBoard::IsCallBackMode(bool callBack)
{
    Call("IsCallBackMode", {callBack ? "true" : "false"});
}

void PasteBoard::Copy(const std::optional<std::string>& text)
{
    if (!text)
        return;
    Board().Copy(*text);
}

std::string PasteBoard::Paste()
{
    return Board().Paste();
}

void PasteBoard::IsCallBackMode(bool callBack)
{
    Engine::SceneObject* listener = NativeListener::Instance();
    if (listener->GetComponent<PasteBoardListener>() == nullptr)
    {
        listener->AddComponent<PasteBoardListener>();
        Board().SetListenerName(listener->GetName());
    }
    Board().IsCallBackMode(callBack);
}

void PasteBoard::Reset()
{
    Implementation().reset();
}

Engine::SceneObject* NativeListener::Instance()
{
    if (auto* existing = Engine::Object::FindObjectOfType<NativeListener>(true))
        return existing->GetSceneObject();
    Engine::SceneObject* object = Engine::SceneObject::Create(kObjectName);
    object->AddComponent<NativeListener>();
    return object;
}

void NativeListener::OnCreated()
{
    Engine::Object::KeepAcrossLoads(GetSceneObject());
}

void PasteBoardListener::OnCreated()
{
    const std::string name = GetSceneObject()->GetName();
    for (const char* method : kListenerMethods)
    {
        const bool failure = std::string_view(method).ends_with("Fail");
        const std::string label = method;
        FrameWork::AndroidBridge::Listen(name, method,
                                         [failure, label](std::string_view text)
                                         {
                                             const std::string line = "PasteBoard " + label + ": " + std::string(text);
                                             if (failure)
                                                 Framework::Log::Error(line);
                                             else
                                                 Framework::Log::Info(line);
                                         });
    }
}

void PasteBoardListener::OnDestroyed()
{
    const std::string name = GetSceneObject()->GetName();
    for (const char* method : kListenerMethods)
        FrameWork::AndroidBridge::StopListening(name, method);
}

} // namespace Toolbox
