#pragma once
// Development aids of testers (development builds only, CORVID_DEV_TOOLS): the debug manager that adds
// the tools of the process's role, the keyboard cheats, the debug canvas, the frame-rate label and the
// debug console's options. Nothing here takes part in a normal match. Main thread only.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/audio/SoundManager.h"
#include "framework/config/AppConfig.h"
#include "framework/startup/OverlayLabel.h"

#include <functional>
#include <optional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Wobbly
{

class Player;

// The tools of a role on one object: the traffic overlay, the save-point cheat and the idle mover on
// clients and hosts, the keyboard commands on servers and hosts.
void AddDebugTools(Engine::SceneObject* self, RuntimeType role);

// Adds, at start, by the role of the application configuration: the traffic overlay, the save-point
// cheat and the idle mover on clients and hosts, the keyboard commands on servers and hosts.
class DebugManager : public Engine::Component
{
public:
    void OnBegin() override;
};

// The save-point groups of the active scene (root objects and their descendants), in scene order.
std::vector<Engine::Ref<Engine::SceneObject>> CollectSavePointGroups();

// X teleports the local human character onto the next save-point group of the scene.
class PlayerCheat : public Engine::Component
{
public:
    Player* p = nullptr;
    std::vector<Engine::Ref<Engine::SceneObject>> saveGroupObjs;
    int32_t curSavePointIndex = 0;

    void OnCreated() override;
    void OnFrame() override;
};

// Keyboard moves of its own object: T jump ahead, Q run fast, E leap, R fly, Y to a fixed place.
class CheatOn : public Engine::Component
{
public:
    void OnFrame() override;
};

class DebugCanvas : public Engine::Component
{
public:
    static DebugCanvas* instance;

    Engine::Ref<Engine::Text> timeText;
    Engine::Ref<Engine::Text> debugText;
    Engine::Ref<Engine::Transform> debugTransform;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnFrame() override;
    ~DebugCanvas() override;
    void OnDestroyed() override;
    void Log(const std::string& text);
    void LogTime(const std::string& text);
    // Switches the network-delay test of the battle's local human character on.
    void networkTest();
};

// The debug console's entries: named operations and properties (texts), found by name.
class DebugConsole
{
public:
    void AddOperation(std::string name, std::function<void()> operation);
    void AddProperty(std::string name, std::function<std::string()> get, std::function<bool(const std::string&)> set);
    // False for an unknown name or a value the property refuses.
    bool Invoke(std::string_view name);
    std::optional<std::string> Get(std::string_view name) const;
    bool Set(std::string_view name, const std::string& value);
    std::vector<std::string> Names() const;

private:
    struct Property
    {
        std::function<std::string()> get;
        std::function<bool(const std::string&)> set;
    };
    std::map<std::string, std::function<void()>, std::less<>> _operations;
    std::map<std::string, Property, std::less<>> _properties;
    std::vector<std::string> _order;
};

class DebugConsoleOptions
{
public:
    std::vector<Engine::Ref<Engine::SceneObject>> saveGroupObjs;
    std::string _curScenenName;
    int32_t _curSavePointIndex = 0;
    SoundType _soundType{};

    // Its entries, in the console.
    void Register(DebugConsole& console);

    void LogPlayerInfo();
    void LogCurLevelInfo();
    void ReachNextSavePoint();
    void PlaySound();
    void ResetPlayerCamere();
};

} // namespace Wobbly

namespace FrameWork
{

// The frame time and rate at the top left, in green, over the screen width and 2 % of its height.
class FPSDisplay : public Engine::Component
{
public:
    float _deltaTime = 0.0f;
    // Screen heights per font height.
    int32_t FontSize = 80;

    void OnFrame() override;
    void OnLateFrame() override;
    Engine::Text* Label() const { return _label.Label(); }

private:
    OverlayLabel _label;
};

} // namespace FrameWork
