#pragma once
// Test helper: a component that writes "<object>:<hook>" for every hook it receives.
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Engine
{

struct HookLog
{
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Add(const std::string& line) { Lines().push_back(line); }
    // Returns the lines so far and starts afresh.
    static std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(Lines());
        return out;
    }
};

class HookRecorder : public Component
{
public:
    void OnCreated() override { Add("Created"); }
    void OnBegin() override { Add("Begin"); }
    void OnActivated() override { Add("Activated"); }
    void OnDeactivated() override { Add("Deactivated"); }
    void OnFrame() override { Add("Frame"); }
    void OnLateFrame() override { Add("LateFrame"); }
    void OnPhysicsStep() override { Add("PhysicsStep"); }
    void OnDestroyed() override { Add("Destroyed"); }
    void OnApplicationQuit() override { Add("Quit"); }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }

    // Written instead of the object's name when set.
    std::string label;

private:
    void Add(const char* hook) { HookLog::Add((label.empty() ? GetName() : label) + ":" + hook); }
};

} // namespace Engine
