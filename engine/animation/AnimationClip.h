#pragma once
// A clip: curves on properties of transforms under the animated object, and events at clip times.
// Loaded from a JSON asset:
//
//     { "name": "emit", "length": 2, "loop": false,
//       "curves": [ { "path": "", "property": "localPosition.y", "curve": { "keys": [ { "time": 0, ... } ] }
//       } ], "events": [ { "time": 2, "functionName": "OnAnimationFinished" } ] }
//
// Properties: localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z; a path names a child
// transform ("arm/hand"; empty for the object itself).
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEvent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AssetStore;
class Transform;

enum class ClipProperty : int32_t
{
    None = -1,
    LocalPositionX = 0,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

struct ClipCurve
{
    std::string path;
    std::string property;
    AnimationCurve curve;
    ClipProperty target = ClipProperty::None; // resolved from `property` on load

    void Fields(FieldVisitor& f)
    {
        f.Field("path", path);
        f.Field("property", property);
        f.Field("curve", curve);
    }
};

class AnimationClip
{
public:
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events; // sorted by time on load

    void Fields(FieldVisitor& f);

    // Resolves properties and sorts events; false (logged) for an unknown property.
    bool Prepare(std::string_view file);
    void AddEvent(AnimationEvent animationEvent);

    static std::shared_ptr<const AnimationClip> Load(const AssetStore& store, std::string_view address);
    static std::shared_ptr<const AnimationClip> Load(std::string_view address);

    bool HasCurves() const { return !curves.empty(); }
    // Poses the transforms under root at clip time `time` (clamped to the clip).
    void SampleAnimation(Transform* root, float time) const;
    // Calls the events with lastTime < event time <= time (clip times, lastTime < time), on target.
    void FireEvents(SceneObject* target, float lastTime, float time) const;
    // Clip time of a state time: wrapped for looping clips, clamped otherwise.
    float ClipTime(double stateTime) const;
    // Events between two state times, loops included (at most one pass per loop, bounded).
    void FireEventsBetween(SceneObject* target, double lastStateTime, double stateTime) const;
};

} // namespace Engine
