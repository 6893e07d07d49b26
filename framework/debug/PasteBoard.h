#pragma once
// The clipboard bridge: the front end copies text to the phone's clipboard through a Java class of the
// Android build, whose results come back by method name to the scene object "NativeListener". Every
// platform uses the Android implementation; where the Java class is missing (a desktop) each call fails
// with the bridge's error, raised after the class handle is released. Main thread only.
#include "engine/scene/Component.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine
{
class SceneObject;
}

namespace Toolbox
{

// A clipboard call that the Java side could not take.
class PasteBoardError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class IPasteBoard
{
public:
    virtual ~IPasteBoard() = default;
    virtual void Copy(const std::string& text) = 0;
    virtual std::string Paste() = 0;
    virtual void SetListenerName(const std::string& objectName) = 0;
    virtual void IsCallBackMode(bool callBack) = 0;
};

class AndroidPasteBoard final : public IPasteBoard
{
public:
    static constexpr const char* kJavaClass = "com.toolbox.pasteboard.PasteBoard";

    void Copy(const std::string& text) override;
    std::string Paste() override;
    void SetListenerName(const std::string& objectName) override;
    void IsCallBackMode(bool callBack) override;

private:
    std::string Call(std::string_view method, const std::vector<std::string>& args);
};

class PasteBoard
{
public:
    // Nothing for none.
    static void Copy(const std::optional<std::string>& text);
    static std::string Paste();
    // Makes sure the listener object carries a PasteBoardListener (naming it to the Java side once).
    static void IsCallBackMode(bool callBack);
    static void Reset();
};

// Keeps the scene object "NativeListener" across scene loads.
class NativeListener : public Engine::Component
{
public:
    static constexpr const char* kObjectName = "NativeListener";
    // Made on first use.
    static Engine::SceneObject* Instance();
    void OnCreated() override;
};

// The Java side's results: successes logged at info level, failures at error level.
class PasteBoardListener : public Engine::Component
{
public:
    void OnCreated() override;
    void OnDestroyed() override;
};

} // namespace Toolbox
