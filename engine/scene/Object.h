#pragma once
// The common base of scene objects and components: an instance id, a name, and destruction that
// every Ref<T> to the object observes.
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique within one Runtime; never reused while it lives.
    int32_t GetInstanceId() const { return instanceId_; }

    virtual const std::string& GetName() const { return name_; }
    virtual void SetName(std::string_view name) { name_ = name; }

    // True once the engine has destroyed the object; its handles then read as absent. An object
    // whose destruction is only requested (Destroy without Immediate) is not destroyed yet.
    bool IsDestroyed() const { return destroyed_; }
    // True from the Destroy request on.
    bool IsDestroyRequested() const { return destroyRequested_ || destroyed_; }

    // Destroys the object at the end of the current frame (or of the next one when called between
    // frames), or `delay` seconds of game time later. Destroying a scene object takes its children
    // and components with it.
    static void Destroy(Object* object, float delay = 0.0f);
    template <class T> static void Destroy(const Ref<T>& object, float delay = 0.0f)
    {
        Destroy(object.Get(), delay);
    }
    // Destroys now: hooks run and handles read as absent on return. The memory is released at the end
    // of the frame, so a hook may destroy its own object immediately.
    static void DestroyImmediate(Object* object);
    template <class T> static void DestroyImmediate(const Ref<T>& object) { DestroyImmediate(object.Get()); }

    // Keeps the object's hierarchy (its root scene object) alive across single scene loads by moving
    // it to the kept-across-loads scene.
    static void KeepAcrossLoads(Object* object);

    // Every live component of type T on scene objects of loaded scenes, in hierarchy order.
    // Defined in SceneObject.h.
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);

protected:
    // Called by the runtime when destruction happens (not on request); the subclass runs its hooks.
    virtual void DestroyNow() = 0;
    void MarkDestroyed();

private:
    friend class Runtime;
    friend RefBlock* RefBlockOf(const Object* object);

    RefBlock* refBlock_;
    std::string name_;
    int32_t instanceId_;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
};

inline RefBlock* RefBlockOf(const Object* object)
{
    return object->refBlock_;
}

} // namespace Engine
