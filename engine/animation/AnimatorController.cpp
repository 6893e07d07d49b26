#include "engine/animation/AnimatorController.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"

#include <algorithm>
#include <map>

namespace Engine
{

int32_t AnimatorControllerLayer::FindState(int32_t hash) const
{
    for (size_t i = 0; i < states.size(); ++i)
    {
        if (states[i].nameHash == hash)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t AnimatorController::FindParameter(int32_t hash) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i].nameHash == hash)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool AnimatorController::Prepare(LoadErrors& errors)
{
    for (AnimatorControllerParameter& p : parameters)
    {
        p.nameHash = Animator::StringToHash(p.name);
        switch (p.type)
        {
        case AnimatorControllerParameterType::Float:
        case AnimatorControllerParameterType::Int:
        case AnimatorControllerParameterType::Bool:
        case AnimatorControllerParameterType::Trigger:
            break;
        default:
            errors.Add("parameters", "parameter \"" + p.name + "\" has an unknown type");
            return false;
        }
    }
    for (size_t l = 0; l < layers.size(); ++l)
    {
        AnimatorControllerLayer& layer = layers[l];
        const std::string path = "layers[" + std::to_string(l) + "]";
        if (layer.states.empty())
        {
            errors.Add(path, "a layer needs at least one state");
            return false;
        }
        for (AnimatorState& s : layer.states)
        {
            s.nameHash = Animator::StringToHash(s.name);
            if (!(s.length >= 0.0f))
                s.length = 0.0f;
        }
        layer.defaultStateIndex = 0;
        if (!layer.defaultState.empty())
        {
            layer.defaultStateIndex = layer.FindState(Animator::StringToHash(layer.defaultState));
            if (layer.defaultStateIndex < 0)
            {
                errors.Add(path, "default state \"" + layer.defaultState + "\" does not exist");
                return false;
            }
        }
        for (AnimatorTransition& t : layer.transitions)
        {
            t.fromIndex = t.from == "Any" ? -1 : layer.FindState(Animator::StringToHash(t.from));
            t.toIndex = layer.FindState(Animator::StringToHash(t.to));
            if ((t.from != "Any" && t.fromIndex < 0) || t.toIndex < 0)
            {
                errors.Add(path, "transition " + t.from + " -> " + t.to + " names a missing state");
                return false;
            }
            for (AnimatorCondition& c : t.conditions)
            {
                c.parameterIndex = FindParameter(Animator::StringToHash(c.parameter));
                if (c.parameterIndex < 0)
                {
                    errors.Add(path, "condition names a missing parameter \"" + c.parameter + "\"");
                    return false;
                }
            }
        }
        std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                              [](const AnimatorTransition& t) { return t.fromIndex < 0; });
    }
    return true;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view address)
{
    return Load(AssetStore::Main(), address);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const AssetStore& store,
                                                                   std::string_view address)
{
    LoadErrors errors{std::string(address)};
    std::optional<nlohmann::json> doc = store.LoadJson(address, errors);
    if (!doc || !doc->is_object())
    {
        if (errors.Empty())
            errors.Add("", "expected an object");
        errors.LogAll();
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(address);
    JsonFieldReader reader(*doc, "", errors);
    controller->Fields(reader);
    if (!errors.Empty() || !controller->Prepare(errors))
    {
        errors.LogAll();
        return nullptr;
    }
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    for (AnimatorControllerLayer& layer : controller->layers)
    {
        for (AnimatorState& s : layer.states)
        {
            if (s.clipAddress.empty())
                continue;
            auto it = clips.find(s.clipAddress);
            if (it == clips.end())
                it = clips.emplace(s.clipAddress, AnimationClip::Load(store, s.clipAddress)).first;
            s.clip = it->second;
            if (!s.clip)
            {
                errors.Add("", "state \"" + s.name + "\" names a missing clip \"" + s.clipAddress + "\"");
                errors.LogAll();
                return nullptr;
            }
        }
    }
    return controller;
}

std::shared_ptr<const AnimatorController>
AnimatorController::CreateOverride(std::string_view entry, std::shared_ptr<const AnimationClip> clip) const
{
    auto copy = std::make_shared<AnimatorController>(*this);
    for (AnimatorControllerLayer& layer : copy->layers)
    {
        for (AnimatorState& s : layer.states)
        {
            if (s.name == entry || (s.clip && s.clip->name == entry))
                s.clip = clip;
        }
    }
    return copy;
}

} // namespace Engine
