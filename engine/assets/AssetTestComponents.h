#pragma once
// Components used by the asset tests (registered by their fixtures; not part of the library).
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Engine::AssetTests
{

enum class SpinMode
{
    Idle = 0,
    Slow = 1,
    Fast = 2,
};

class TestMarker : public Component
{
public:
    std::string label = "unset";
    Ref<TestMarker> friendMarker;
    // What the fields held when OnCreated ran.
    std::string labelAtCreation;
    int created = 0;
    int activated = 0;

    void Fields(FieldVisitor& f)
    {
        f.Field("label", label);
        f.Field("friend", friendMarker);
    }
    void OnCreated() override
    {
        ++created;
        labelAtCreation = label;
    }
    void OnActivated() override { ++activated; }
};

class TestSpinner : public Component
{
public:
    float speed = 1.0f;
    Vector3 axis = Vector3::Forward();
    SpinMode mode = SpinMode::Idle;
    Ref<Transform> pivot;
    Ref<SceneObject> lid;
    Ref<TestMarker> marker;
    std::vector<Vector3> waypoints;
    std::vector<std::string> names;
    float speedAtCreation = -1.0f;
    bool pivotSetAtCreation = false;

    void Fields(FieldVisitor& f)
    {
        f.Field("speed", speed);
        f.Field("axis", axis);
        f.Field("mode", mode);
        f.Field("pivot", pivot);
        f.Field("lid", lid);
        f.Field("marker", marker);
        f.Field("waypoints", waypoints);
        f.Field("names", names);
    }
    void OnCreated() override
    {
        speedAtCreation = speed;
        pivotSetAtCreation = static_cast<bool>(pivot);
    }
};

inline void RegisterTestComponents()
{
    ComponentRegistry::Register<TestMarker>("TestMarker");
    ComponentRegistry::Register<TestSpinner>("TestSpinner");
}

inline std::string TestContentDir()
{
    const char* src = std::getenv("CORVID_SOURCE_DIR");
    return std::string(src != nullptr ? src : ".") + "/content/engine_test";
}

} // namespace Engine::AssetTests
