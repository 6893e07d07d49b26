#pragma once
// A level-data list of listeners without arguments: each names an object of the level and a method,
// which raising calls on that object's signal receivers (Engine::SignalReceiver), in order. Code may add
// listeners of its own, called after the level's. Raising a list without listeners does nothing.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class LevelEventList
{
public:
    struct Listener
    {
        Engine::Ref<Engine::SceneObject> target;
        std::string method;

        void Fields(Engine::FieldVisitor& f)
        {
            f.Field("target", target);
            f.Field("method", method);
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
