#include "engine/animation/Animator.h"

#include "engine/assets/AssetAddresses.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Engine
{
namespace
{

const std::string kEmpty;
const std::vector<AnimatorControllerParameter> kNoParameters;

float Normalised(double time, float length)
{
    return length > 0.0f ? static_cast<float>(time / static_cast<double>(length)) : 0.0f;
}

// Whether a normalised exit time was reached between two normalised times of the state.
bool ExitTimeReached(float exitTime, float before, float after)
{
    if (after < exitTime)
        return false;
    if (exitTime >= 1.0f)
        return before < exitTime || (before == 0.0f && after >= exitTime);
    // Below 1 the exit point recurs in every loop.
    float k = std::floor(after - exitTime);
    return before < exitTime + k || (before == 0.0f && after >= exitTime);
}

} // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const
{
    return Animator::StringToHash(name) == shortNameHash;
}

int32_t Animator::StringToHash(std::string_view name)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : name)
    {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> next)
{
    const bool sameShape = controller && next && controller->parameters.size() == next->parameters.size() &&
                           controller->layers.size() == next->layers.size();
    if (sameShape)
    {
        // An override keeps the running states (matched by name) and the parameters.
        for (size_t l = 0; l < layers.size(); ++l)
        {
            int32_t hash = controller->layers[l].states[static_cast<size_t>(layers[l].state)].nameHash;
            int32_t s = next->layers[l].FindState(hash);
            layers[l].state = s >= 0 ? s : next->layers[l].defaultStateIndex;
        }
        controller = std::move(next);
        return;
    }
    controller = std::move(next);
    values.clear();
    layers.clear();
    if (!controller)
        return;
    values.resize(controller->parameters.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        const AnimatorControllerParameter& p = controller->parameters[i];
        values[i].f = p.defaultFloat;
        values[i].i = p.defaultInt;
        values[i].b = p.defaultBool;
    }
    layers.resize(controller->layers.size());
    for (size_t l = 0; l < layers.size(); ++l)
    {
        layers[l].state = controller->layers[l].defaultStateIndex;
        layers[l].time = 0.0;
        layers[l].weight = l == 0 ? 1.0f : controller->layers[l].defaultWeight;
    }
}

void Animator::OverrideClip(std::string_view entry, std::shared_ptr<const AnimationClip> clip)
{
    if (controller)
        SetController(controller->CreateOverride(entry, std::move(clip)));
}

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const
{
    return controller ? controller->parameters : kNoParameters;
}

const AnimatorControllerParameter* Animator::Find(int32_t hash, int32_t& index) const
{
    index = controller ? controller->FindParameter(hash) : -1;
    return index >= 0 ? &controller->parameters[static_cast<size_t>(index)] : nullptr;
}

Animator::ParameterValue* Animator::Value(int32_t hash, AnimatorControllerParameterType type)
{
    int32_t index = -1;
    const AnimatorControllerParameter* p = Find(hash, index);
    if (!p || p->type != type)
        return nullptr;
    return &values[static_cast<size_t>(index)];
}

float Animator::GetFloat(int32_t hash) const
{
    int32_t index = -1;
    const AnimatorControllerParameter* p = Find(hash, index);
    return p && p->type == AnimatorControllerParameterType::Float ? values[static_cast<size_t>(index)].f
                                                                  : 0.0f;
}

void Animator::SetFloat(int32_t hash, float value)
{
    if (ParameterValue* v = Value(hash, AnimatorControllerParameterType::Float))
        v->f = value;
}

int32_t Animator::GetInteger(int32_t hash) const
{
    int32_t index = -1;
    const AnimatorControllerParameter* p = Find(hash, index);
    return p && p->type == AnimatorControllerParameterType::Int ? values[static_cast<size_t>(index)].i : 0;
}

void Animator::SetInteger(int32_t hash, int32_t value)
{
    if (ParameterValue* v = Value(hash, AnimatorControllerParameterType::Int))
        v->i = value;
}

bool Animator::GetBool(int32_t hash) const
{
    int32_t index = -1;
    const AnimatorControllerParameter* p = Find(hash, index);
    return p &&
           (p->type == AnimatorControllerParameterType::Bool ||
            p->type == AnimatorControllerParameterType::Trigger) &&
           values[static_cast<size_t>(index)].b;
}

void Animator::SetBool(int32_t hash, bool value)
{
    if (ParameterValue* v = Value(hash, AnimatorControllerParameterType::Bool))
        v->b = value;
}

void Animator::SetTrigger(int32_t hash)
{
    if (ParameterValue* v = Value(hash, AnimatorControllerParameterType::Trigger))
        v->b = true;
}

void Animator::ResetTrigger(int32_t hash)
{
    if (ParameterValue* v = Value(hash, AnimatorControllerParameterType::Trigger))
        v->b = false;
}

int32_t Animator::LayerCount() const
{
    return static_cast<int32_t>(layers.size());
}

const std::string& Animator::GetLayerName(int32_t layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return kEmpty;
    return controller->layers[static_cast<size_t>(layer)].name;
}

int32_t Animator::GetLayerIndex(std::string_view name) const
{
    for (int32_t l = 0; l < LayerCount(); ++l)
    {
        if (controller->layers[static_cast<size_t>(l)].name == name)
            return l;
    }
    return -1;
}

float Animator::GetLayerWeight(int32_t layer) const
{
    return layer >= 0 && layer < LayerCount() ? layers[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int32_t layer, float weight)
{
    if (layer > 0 && layer < LayerCount()) // the base layer always weighs 1
        layers[static_cast<size_t>(layer)].weight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

bool Animator::HasState(int32_t layer, int32_t stateHash) const
{
    return layer >= 0 && layer < LayerCount() &&
           controller->layers[static_cast<size_t>(layer)].FindState(stateHash) >= 0;
}

void Animator::Play(int32_t stateHash, int32_t layer, float normalizedTime)
{
    if (!controller)
        return;
    if (layer < 0)
    {
        for (int32_t l = 0; l < LayerCount() && layer < 0; ++l)
        {
            if (HasState(l, stateHash))
                layer = l;
        }
    }
    if (layer < 0 || layer >= LayerCount())
        return;
    int32_t s = controller->layers[static_cast<size_t>(layer)].FindState(stateHash);
    if (s < 0)
        return;
    float length = controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].Length();
    double time =
        normalizedTime > 0.0f ? static_cast<double>(normalizedTime) * static_cast<double>(length) : 0.0;
    Enter(layer, s, time);
}

void Animator::Enter(int32_t layer, int32_t state, double time)
{
    LayerState& ls = layers[static_cast<size_t>(layer)];
    ls.state = state;
    ls.time = time;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const
{
    AnimatorStateInfo info;
    if (layer < 0 || layer >= LayerCount())
        return info;
    const LayerState& ls = layers[static_cast<size_t>(layer)];
    const AnimatorState& s =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    info.shortNameHash = s.nameHash;
    info.length = s.Length();
    info.normalizedTime = Normalised(ls.time, info.length);
    info.speed = s.speed;
    info.loop = s.Loops();
    return info;
}

const std::string& Animator::GetCurrentStateName(int32_t layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return kEmpty;
    const LayerState& ls = layers[static_cast<size_t>(layer)];
    return controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)].name;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const
{
    for (const AnimatorCondition& c : t.conditions)
    {
        const AnimatorControllerParameter& p = controller->parameters[static_cast<size_t>(c.parameterIndex)];
        const ParameterValue& v = values[static_cast<size_t>(c.parameterIndex)];
        float number = p.type == AnimatorControllerParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode)
        {
        case AnimatorConditionMode::If:
            ok = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = number > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = number < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = number == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = number != c.threshold;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::Update(float deltaTime)
{
    if (!controller)
        return;
    const std::shared_ptr<const AnimatorController> running = controller; // handlers may swap it
    const float dt = deltaTime * speed;
    for (size_t l = 0; l < layers.size(); ++l)
    {
        const AnimatorControllerLayer& layer = running->layers[l];
        const AnimatorState& state = layer.states[static_cast<size_t>(layers[l].state)];
        const double before = layers[l].time;
        const double after = before + static_cast<double>(dt * state.speed);
        layers[l].time = after < 0.0 ? 0.0 : after;
        if (state.clip && layers[l].weight > 0.0f)
        {
            state.clip->FireEventsBetween(GetSceneObject(), before, layers[l].time);
            if (controller != running || !IsActiveAndEnabled())
                return;
        }
        // Pose from the state that ran this update, before a transition leaves it.
        if (state.clip && state.clip->HasCurves() && layers[l].weight > 0.0f)
            state.clip->SampleAnimation(GetTransform(), state.clip->ClipTime(layers[l].time));
        const float length = state.Length();
        const float nBefore = Normalised(before, length);
        const float nAfter = Normalised(layers[l].time, length);
        for (const AnimatorTransition& t : layer.transitions)
        {
            if (t.fromIndex >= 0 && t.fromIndex != layers[l].state)
                continue;
            if (t.fromIndex < 0 && t.toIndex == layers[l].state && !t.canTransitionToSelf)
                continue;
            if (t.hasExitTime && !ExitTimeReached(t.exitTime, nBefore, nAfter))
                continue;
            if (!t.hasExitTime && t.conditions.empty())
                continue; // never taken, as in the editor
            if (!ConditionsHold(t))
                continue;
            for (const AnimatorCondition& c : t.conditions)
            {
                if (running->parameters[static_cast<size_t>(c.parameterIndex)].type ==
                    AnimatorControllerParameterType::Trigger)
                    values[static_cast<size_t>(c.parameterIndex)].b = false;
            }
            Enter(static_cast<int32_t>(l), t.toIndex, 0.0);
            break;
        }
    }
}

void Animator::OnCreated()
{
    if (controller || controllerAddress.empty())
        return;
    // A missing or broken controller is logged by the loader; the animator then stays without one.
    if (auto loaded =
            AnimatorController::Load(AssetAddresses::Store(), AssetAddresses::Resolve(controllerAddress)))
        SetController(std::move(loaded));
}

void Animator::Fields(FieldVisitor& f)
{
    f.Field("controller", controllerAddress);
}

void Animator::OnFrame()
{
    if (updateMode == UpdateMode::Normal)
        Update(Time::DeltaTime());
    else if (updateMode == UpdateMode::UnscaledTime)
        Update(Time::UnscaledDeltaTime());
}

void Animator::OnPhysicsStep()
{
    if (updateMode == UpdateMode::AnimatePhysics)
        Update(Time::DeltaTime());
}

} // namespace Engine
