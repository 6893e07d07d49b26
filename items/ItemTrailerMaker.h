#pragma once
// A level designer's tool: placed in a test scene that runs as server or host, it fires the listed
// thrown items once from the first character it finds and draws the flight curve of each item's world
// object, as a line or as a row of marker objects. It takes no part in a battle; the items it fires
// are local copies.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class LineRenderer;
class Rigidbody;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class ItemBase;
class ItemObjectBase;

class ItemTrailerMaker : public Engine::Component
{
public:
    enum class TrailType : int32_t
    {
        LineStrip = 0,
        Mesh = 1,
        LineMesh = 2,
    };

    struct ItemTrail
    {
        std::string transmitterTemplate;
        float delta = 0.0f;
        Engine::Ref<ItemBase> trail;
        Engine::Ref<ItemObjectBase> item;
        Engine::Ref<Engine::SceneObject> go;
        Engine::Ref<Engine::Rigidbody> rigidbody;
        std::vector<Engine::Vector3> controlPoints;
        std::vector<Engine::Vector3> positions;
        Engine::Ref<Engine::LineRenderer> line;

        void Fields(Engine::FieldVisitor& f);
    };

    // Sampled points of each curve.
    static constexpr int kSamples = 100;
    // Frames the recorder waits for a delayed throw's world object.
    static constexpr int kWaitFrames = 600;

    void OnBegin() override;
    void OnFrame() override;

    // The point of a trail's curve at t (clamped to 0..1).
    static Engine::Vector3 CurvePoint(const ItemTrail& trail, float t);
    // A marker's turn along the curve direction d: (pitch, yaw, 0).
    static Engine::Vector3 MarkerEuler(Engine::Vector3 d);

    void Fields(Engine::FieldVisitor& f);

    int32_t points = 0;
    TrailType trailType = TrailType::LineStrip;
    float width = 1.0f;
    int32_t segment = 100;
    std::string lineMaterial;
    float scale = 1.0f;
    int32_t count = 20;
    bool rotate = true;
    std::string trailObject;
    std::vector<ItemTrail> itemTrails;

private:
    Engine::Routine Record();
    void Fire(ItemTrail& trail, int32_t ownerViewId);
    void Draw(ItemTrail& trail);
    void Tune(Engine::LineRenderer& line) const;
};

} // namespace Wobbly
