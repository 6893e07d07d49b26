#include "net/objects/views/CorvidAnimatorView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "framework/log/LogUtils.h"
#include "framework/text/StringFormat.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidStream.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

void CorvidAnimatorView::SynchronizedParameter::Fields(Engine::FieldVisitor& f)
{
    f.Field("Type", Type);
    f.Field("SynchronizeType", SynchronizeType);
    f.Field("Name", Name);
}

void CorvidAnimatorView::SynchronizedLayer::Fields(Engine::FieldVisitor& f)
{
    f.Field("SynchronizeType", SynchronizeType);
    f.Field("LayerIndex", LayerIndex);
}

void CorvidAnimatorView::Fields(Engine::FieldVisitor& f)
{
    f.Field("m_SynchronizeParameters", m_SynchronizeParameters);
    f.Field("m_SynchronizeLayers", m_SynchronizeLayers);
    f.Field("RuntimeSetupEnabled", RuntimeSetupEnabled);
}

bool CorvidAnimatorView::DoesLayerSynchronizeTypeExist(std::int32_t layerIndex) const
{
    return std::any_of(m_SynchronizeLayers.begin(), m_SynchronizeLayers.end(),
                       [layerIndex](const SynchronizedLayer& l) { return l.LayerIndex == layerIndex; });
}

bool CorvidAnimatorView::DoesParameterSynchronizeTypeExist(std::string_view name) const
{
    return std::any_of(m_SynchronizeParameters.begin(), m_SynchronizeParameters.end(),
                       [name](const SynchronizedParameter& p) { return p.Name == name; });
}

CorvidAnimatorView::SynchronizeType CorvidAnimatorView::GetLayerSynchronizeType(std::int32_t layerIndex) const
{
    for (const SynchronizedLayer& layer : m_SynchronizeLayers)
    {
        if (layer.LayerIndex == layerIndex)
        {
            return layer.SynchronizeType;
        }
    }
    return SynchronizeType::Disabled;
}

CorvidAnimatorView::SynchronizeType
CorvidAnimatorView::GetParameterSynchronizeType(std::string_view name) const
{
    for (const SynchronizedParameter& parameter : m_SynchronizeParameters)
    {
        if (parameter.Name == name)
        {
            return parameter.SynchronizeType;
        }
    }
    return SynchronizeType::Disabled;
}

void CorvidAnimatorView::SetLayerSynchronized(std::int32_t layerIndex, SynchronizeType synchronizeType)
{
    m_WasSynchronizeTypeChanged = true;
    for (SynchronizedLayer& layer : m_SynchronizeLayers)
    {
        if (layer.LayerIndex == layerIndex)
        {
            layer.SynchronizeType = synchronizeType;
            return;
        }
    }
    m_SynchronizeLayers.push_back({synchronizeType, layerIndex});
}

void CorvidAnimatorView::SetParameterSynchronized(std::string_view name, ParameterType type,
                                                  SynchronizeType synchronizeType)
{
    m_WasSynchronizeTypeChanged = true;
    for (SynchronizedParameter& parameter : m_SynchronizeParameters)
    {
        if (parameter.Name == name)
        {
            parameter.SynchronizeType = synchronizeType;
            return;
        }
    }
    m_SynchronizeParameters.push_back({type, synchronizeType, std::string(name)});
    m_raisedDiscreteTriggersCache.resize(m_SynchronizeParameters.size(), false);
}

bool CorvidAnimatorView::RuntimeAutoSetup()
{
    if (m_IsInitialized)
    {
        return true;
    }
    Engine::Animator* animator = GetComponentInChildren<Engine::Animator>();
    if (!animator)
    {
        return false;
    }
    for (const Engine::AnimatorControllerParameter& parameter : animator->Parameters())
    {
        const auto type = static_cast<ParameterType>(parameter.type);
        switch (type)
        {
        case ParameterType::Float:
        case ParameterType::Int:
        case ParameterType::Bool:
        case ParameterType::Trigger:
            m_SynchronizeParameters.push_back({type, SynchronizeType::Discrete, parameter.name});
            break;
        default:
            LogUtils::Error(FrameWork::Format("Not recognized animator parameter type {0}",
                                              static_cast<int>(parameter.type)));
            return false;
        }
    }
    for (std::int32_t layer = 0; layer < animator->LayerCount(); ++layer)
    {
        m_SynchronizeLayers.push_back({SynchronizeType::Discrete, layer});
    }
    m_raisedDiscreteTriggersCache.resize(m_SynchronizeParameters.size(), false);
    m_Animator = Engine::Ref<Engine::Animator>(animator);
    m_IsInitialized = true;
    return true;
}

void CorvidAnimatorView::OnCreated()
{
    m_Animator = Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>());
    m_raisedDiscreteTriggersCache.resize(m_SynchronizeParameters.size(), false);
}

void CorvidAnimatorView::OnFrame()
{
    Engine::Animator* animator = m_Animator.Get();
    if (!animator)
    {
        return;
    }
    CorvidNetworkView* view = corvidView();
    const bool mine = view != nullptr && view->IsMine();
    if (!mine)
    {
        const ViewStateScope scope(view);
        if (CorvidNetwork::IsConnected() || CorvidNetwork::OfflineMode())
        {
            animator->applyRootMotion = false;
        }
        return;
    }
    for (std::size_t i = 0; i < m_SynchronizeParameters.size(); ++i)
    {
        const SynchronizedParameter& parameter = m_SynchronizeParameters[i];
        if (parameter.SynchronizeType == SynchronizeType::Discrete &&
            parameter.Type == ParameterType::Trigger && animator->GetBool(parameter.Name))
        {
            m_raisedDiscreteTriggersCache[i] = true;
            break;
        }
    }
}

Engine::Animator* CorvidAnimatorView::AnimatorForSync()
{
    if (!m_Animator.Get() && RuntimeSetupEnabled && !m_IsInitialized)
    {
        RuntimeAutoSetup();
    }
    return m_Animator.Get();
}

void CorvidAnimatorView::OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo&)
{
    Engine::Animator* animator = AnimatorForSync();
    if (!animator)
    {
        return;
    }
    writer.Write(Value(m_WasSynchronizeTypeChanged));
    if (m_WasSynchronizeTypeChanged)
    {
        std::vector<std::uint8_t> types;
        types.reserve(m_SynchronizeLayers.size() + m_SynchronizeParameters.size());
        for (const SynchronizedLayer& layer : m_SynchronizeLayers)
        {
            types.push_back(static_cast<std::uint8_t>(layer.SynchronizeType));
        }
        for (const SynchronizedParameter& parameter : m_SynchronizeParameters)
        {
            types.push_back(static_cast<std::uint8_t>(parameter.SynchronizeType));
        }
        writer.Write(Value(std::move(types)));
        m_WasSynchronizeTypeChanged = false;
    }
    for (const SynchronizedLayer& layer : m_SynchronizeLayers)
    {
        if (layer.SynchronizeType == SynchronizeType::Discrete)
        {
            writer.Write(Value(animator->GetLayerWeight(layer.LayerIndex)));
        }
    }
    m_raisedDiscreteTriggersCache.resize(m_SynchronizeParameters.size(), false);
    for (std::size_t i = 0; i < m_SynchronizeParameters.size(); ++i)
    {
        const SynchronizedParameter& parameter = m_SynchronizeParameters[i];
        if (parameter.SynchronizeType != SynchronizeType::Discrete)
        {
            continue;
        }
        switch (parameter.Type)
        {
        case ParameterType::Float:
            writer.Write(Value(animator->GetFloat(parameter.Name)));
            break;
        case ParameterType::Int:
            writer.Write(Value(animator->GetInteger(parameter.Name)));
            break;
        case ParameterType::Bool:
            writer.Write(Value(animator->GetBool(parameter.Name)));
            break;
        case ParameterType::Trigger:
            if (!TriggerUsageWarningDone)
            {
                TriggerUsageWarningDone = true;
                LogUtils::Warning(
                    "CorvidAnimatorView: When using triggers, make sure this component is last in "
                    "the stack. A trigger raised between two sends can still be missed; send it as "
                    "a remote call where it must arrive.");
            }
            writer.Write(Value(static_cast<bool>(m_raisedDiscreteTriggersCache[i])));
            break;
        }
    }
    std::fill(m_raisedDiscreteTriggersCache.begin(), m_raisedDiscreteTriggersCache.end(), false);
}

void CorvidAnimatorView::Refuse(const char* what)
{
    if (refusedUpdates++ == 0)
    {
        const CorvidNetworkView* view = corvidView();
        LogUtils::Warning(std::string("CorvidAnimatorView refused a received ") + what + " of view " +
                          std::to_string(view ? view->ViewID() : 0) + "; later refusals are only counted.");
    }
}

void CorvidAnimatorView::OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&)
{
    Engine::Animator* animator = AnimatorForSync();
    if (!animator)
    {
        return;
    }
    if (reader.ReadBoolean())
    {
        // Applied by position, so it must name every entry with a known type, or nothing is taken.
        const std::span<const std::uint8_t> types = reader.Reader().ReadBytesView();
        const std::size_t entries = m_SynchronizeLayers.size() + m_SynchronizeParameters.size();
        const bool valid = reader.Ok() && types.size() == entries &&
                           std::all_of(types.begin(), types.end(),
                                       [](std::uint8_t t) {
                                           return t <= static_cast<std::uint8_t>(SynchronizeType::Continuous);
                                       });
        if (!valid)
        {
            if (reader.Ok())
            {
                Refuse("type array");
                reader.Refuse();
            }
            return;
        }
        std::size_t next = 0;
        for (SynchronizedLayer& layer : m_SynchronizeLayers)
        {
            layer.SynchronizeType = static_cast<SynchronizeType>(types[next++]);
        }
        for (SynchronizedParameter& parameter : m_SynchronizeParameters)
        {
            parameter.SynchronizeType = static_cast<SynchronizeType>(types[next++]);
        }
    }
    for (const SynchronizedLayer& layer : m_SynchronizeLayers)
    {
        if (layer.SynchronizeType != SynchronizeType::Discrete)
        {
            continue;
        }
        const float weight = reader.ReadSingle();
        if (!reader.Ok())
        {
            return;
        }
        if (std::isfinite(weight) && weight >= 0.0f && weight <= 1.0f)
        {
            animator->SetLayerWeight(layer.LayerIndex, weight);
        }
        else
        {
            Refuse("layer weight");
        }
    }
    for (const SynchronizedParameter& parameter : m_SynchronizeParameters)
    {
        if (parameter.SynchronizeType != SynchronizeType::Discrete)
        {
            continue;
        }
        switch (parameter.Type)
        {
        case ParameterType::Float:
        {
            const float value = reader.ReadSingle();
            if (reader.Ok() && std::isfinite(value))
            {
                animator->SetFloat(parameter.Name, value);
            }
            else if (reader.Ok())
            {
                Refuse("float parameter");
            }
            break;
        }
        case ParameterType::Int:
        {
            const std::int32_t value = reader.ReadInt32();
            if (reader.Ok())
            {
                animator->SetInteger(parameter.Name, value);
            }
            break;
        }
        case ParameterType::Bool:
        {
            const bool value = reader.ReadBoolean();
            if (reader.Ok())
            {
                animator->SetBool(parameter.Name, value);
            }
            break;
        }
        case ParameterType::Trigger:
            if (reader.ReadBoolean() && reader.Ok())
            {
                animator->SetTrigger(parameter.Name);
            }
            break;
        }
        if (!reader.Ok())
        {
            return;
        }
    }
}

} // namespace Corvid::Network
