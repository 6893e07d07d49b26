#pragma once
// An animator controller: parameters, and layers of states with clips and transitions. Loaded from JSON:
//
//     { "parameters": [ { "name": "OnLand", "type": 9 }, { "name": "Speed", "type": 1, "defaultFloat": 0 } ],
//       "layers": [ { "name": "Base Layer", "defaultState": "Idle", "defaultWeight": 1,
//           "states": [ { "name": "Idle", "clip": "anim/idle", "length": 1, "speed": 1, "loop": true } ],
//           "transitions": [ { "from": "Any", "to": "Land", "hasExitTime": false, "exitTime": 1,
//               "conditions": [ { "parameter": "OnLand", "mode": 1, "threshold": 0 } ] } ] } ] }
//
// A state without a clip plays for `length` seconds. "from": "Any" is the any-state.
#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AssetStore;
class LoadErrors;

// The animation system's parameter type numbers.
enum class AnimatorControllerParameterType : int32_t
{
    Float = 1,
    Int = 3,
    Bool = 4,
    Trigger = 9,
};

enum class AnimatorConditionMode : int32_t
{
    If = 1,    // bool or trigger set
    IfNot = 2, // bool clear
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7,
};

struct AnimatorControllerParameter
{
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
    int32_t nameHash = 0;

    void Fields(FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("type", type);
        f.Field("defaultFloat", defaultFloat);
        f.Field("defaultInt", defaultInt);
        f.Field("defaultBool", defaultBool);
    }
};

struct AnimatorCondition
{
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int32_t parameterIndex = -1;

    void Fields(FieldVisitor& f)
    {
        f.Field("parameter", parameter);
        f.Field("mode", mode);
        f.Field("threshold", threshold);
    }
};

struct AnimatorTransition
{
    std::string from; // a state name, or "Any"
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of the source state
    float duration = 0.0f; // blend time; state changes are immediate here (no poses to blend)
    bool canTransitionToSelf = false;
    std::vector<AnimatorCondition> conditions;
    int32_t fromIndex = -1; // -1: any state
    int32_t toIndex = -1;

    void Fields(FieldVisitor& f)
    {
        f.Field("from", from);
        f.Field("to", to);
        f.Field("hasExitTime", hasExitTime);
        f.Field("exitTime", exitTime);
        f.Field("duration", duration);
        f.Field("canTransitionToSelf", canTransitionToSelf);
        f.Field("conditions", conditions);
    }
};

struct AnimatorState
{
    std::string name;
    std::string clipAddress; // "clip" in the asset
    float length = 1.0f;     // used when there is no clip
    float speed = 1.0f;
    bool loop = false; // used when there is no clip
    std::shared_ptr<const AnimationClip> clip;
    int32_t nameHash = 0;

    float Length() const { return clip ? clip->length : length; }
    bool Loops() const { return clip ? clip->loop : loop; }

    void Fields(FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("clip", clipAddress);
        f.Field("length", length);
        f.Field("speed", speed);
        f.Field("loop", loop);
    }
};

struct AnimatorControllerLayer
{
    std::string name;
    std::string defaultState;
    float defaultWeight = 1.0f;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // any-state transitions first, then in authored order
    int32_t defaultStateIndex = 0;

    void Fields(FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("defaultState", defaultState);
        f.Field("defaultWeight", defaultWeight);
        f.Field("states", states);
        f.Field("transitions", transitions);
    }

    int32_t FindState(int32_t hash) const;
};

class AnimatorController
{
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    void Fields(FieldVisitor& f)
    {
        f.Field("parameters", parameters);
        f.Field("layers", layers);
    }

    // Resolves names to indices and hashes; false (errors filled) for unknown states or parameters.
    bool Prepare(LoadErrors& errors);

    // Loads the controller and the clips its states name.
    static std::shared_ptr<const AnimatorController> Load(const AssetStore& store, std::string_view address);
    static std::shared_ptr<const AnimatorController> Load(std::string_view address);

    // A copy in which every state named `entry`, or playing a clip named `entry`, plays `clip` instead.
    std::shared_ptr<const AnimatorController> CreateOverride(std::string_view entry,
                                                             std::shared_ptr<const AnimationClip> clip) const;

    int32_t FindParameter(int32_t hash) const;
};

} // namespace Engine
