#pragma once
// A level-data list of listeners: each names an object of the level and a method, which raising calls on
// that object's signal receivers (Engine::SignalReceiver), in order. A listener with an authored integer
// (`hasArgument`) calls the receivers that take one (IArgumentSignalReceiver) with it instead. Code may
// add listeners of its own, called after the level's. Raising a list without listeners does nothing.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

// A receiver of named signals that carry an authored integer (a tutorial step number, say).
class IArgumentSignalReceiver
{
public:
    virtual ~IArgumentSignalReceiver() = default;
    // True when the component has a method of that name (and ran it).
    virtual bool OnSignal(std::string_view signalName, int32_t argument) = 0;
};

class LevelEventList
{
public:
    struct Listener
    {
        Engine::Ref<Engine::SceneObject> target;
        std::string method;
        bool hasArgument = false;
        int32_t argument = 0;

        void Fields(Engine::FieldVisitor& f)
        {
            f.Field("target", target);
            f.Field("method", method);
            f.Field("hasArgument", hasArgument);
            f.Field("argument", argument);
        }
    };

    int AddListener(std::function<void()> listener) { return runtime.Add(std::move(listener)); }
    void RemoveListener(int id) { runtime.Remove(id); }
    bool HasListeners() const { return !listeners.empty() || runtime.HasListeners(); }
    void Invoke() const;

    void Fields(Engine::FieldVisitor& f) { f.Field("listeners", listeners); }

    std::vector<Listener> listeners;

private:
    Engine::Event runtime;
};

// The lists by what they serve: volumes entered and left, a floor breaking, a button pushed, the
// tutorial's teleport gate.
using VolumeEnterEvent = LevelEventList;
using VolumeExitEvent = LevelEventList;
using OnBreakEvent = LevelEventList;
using OnPushEvent = LevelEventList;
using OnTeleportEvent = LevelEventList;

} // namespace Wobbly
