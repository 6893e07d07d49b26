#pragma once
// The animator: runs an AnimatorController's state machine on its scene object. Parameters by name or
// name hash, triggers, layers with weights, playing a state directly, state queries, a controller
// override, and clip events sent to the object's components (AnimationEventReceiver). Without poses to
// blend, a transition switches state at once; clips with curves pose the object's transforms.
// A scene or template names its controller by address ("controller"), loaded when the component is
// created, so that authored gear plays its clips, and raises their events at the clips' times, on every
// peer. Updating allocates nothing.
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

struct AnimatorStateInfo
{
    int32_t shortNameHash = 0;
    // Seconds played over the state's length: its integer part counts completed loops.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

class Animator : public Component
{
public:
    enum class UpdateMode : int32_t
    {
        Normal = 0,         // every frame, scaled time
        AnimatePhysics = 1, // every physics step
        UnscaledTime = 2,   // every frame, unscaled time
    };

    static int32_t StringToHash(std::string_view name);

    // Starts every layer in its default state with the parameters at their defaults. Setting a controller
    // made by CreateOverride from the current one keeps the current states, times and parameter values.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }
    // Replaces the controller by an override of the current one in which `entry` plays `clip`.
    void OverrideClip(std::string_view entry, std::shared_ptr<const AnimationClip> clip);

    float speed = 1.0f;
    bool applyRootMotion = false;
    UpdateMode updateMode = UpdateMode::Normal;

    // --- parameters (absent names read as 0 / false and ignore writes) ---
    const std::vector<AnimatorControllerParameter>& Parameters() const;
    int32_t ParameterCount() const { return static_cast<int32_t>(Parameters().size()); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int32_t hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int32_t hash, float value);
    int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int32_t GetInteger(int32_t hash) const;
    void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int32_t hash, int32_t value);
    // A trigger reads as a bool: set until a transition consumes it or it is reset.
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int32_t hash, bool value);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t hash);

    // --- layers and states ---
    int32_t LayerCount() const;
    const std::string& GetLayerName(int32_t layer) const;
    int32_t GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int32_t layer) const;
    void SetLayerWeight(int32_t layer, float weight);
    bool HasState(int32_t layer, int32_t stateHash) const;
    // Switches to the state now. layer -1: the first layer that has it. normalizedTime below 0 (the
    // default) starts it from its beginning.
    void Play(std::string_view stateName, int32_t layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity())
    {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int32_t stateHash, int32_t layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    // Empty for a layer that does not exist.
    const std::string& GetCurrentStateName(int32_t layer) const;

    // Advances by deltaTime seconds (times speed): state times, events, transitions, poses.
    void Update(float deltaTime);

    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void Fields(FieldVisitor& f);

private:
    struct ParameterValue
    {
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };
    struct LayerState
    {
        int32_t state = 0;
        double time = 0.0; // seconds in the current state
        float weight = 1.0f;
    };

    const AnimatorControllerParameter* Find(int32_t hash, int32_t& index) const;
    ParameterValue* Value(int32_t hash, AnimatorControllerParameterType type);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(int32_t layer, int32_t state, double time);

    std::shared_ptr<const AnimatorController> controller;
    std::string controllerAddress;
    std::vector<ParameterValue> values;
    std::vector<LayerState> layers;
};

} // namespace Engine
