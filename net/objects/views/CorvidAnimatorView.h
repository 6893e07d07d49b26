#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/objects/views/NetworkViewBehaviour.h"

namespace Engine
{
class Animator;
}

namespace Corvid::Network
{

// Replicates the layer weights and named parameters of the animator on its object. Only Discrete
// entries travel; the controller writes, the others apply. Root motion is off on copies this peer
// does not control.
class CorvidAnimatorView : public NetworkViewBehaviour, public ICorvidObservable
{
public:
    static constexpr const char* TypeName = "CorvidAnimatorView";

    enum class ParameterType : std::int32_t
    {
        Float = 1,
        Int = 3,
        Bool = 4,
        Trigger = 9,
    };

    enum class SynchronizeType : std::uint8_t
    {
        Disabled = 0,
        Discrete = 1,
        Continuous = 2,
    };

    struct SynchronizedParameter
    {
        CorvidAnimatorView::ParameterType Type = CorvidAnimatorView::ParameterType::Float;
        CorvidAnimatorView::SynchronizeType SynchronizeType = CorvidAnimatorView::SynchronizeType::Disabled;
        std::string Name;

        void Fields(Engine::FieldVisitor& f);
    };

    struct SynchronizedLayer
    {
        CorvidAnimatorView::SynchronizeType SynchronizeType = CorvidAnimatorView::SynchronizeType::Disabled;
        std::int32_t LayerIndex = 0;

        void Fields(Engine::FieldVisitor& f);
    };

    bool TriggerUsageWarningDone = false;
    Engine::Ref<Engine::Animator> m_Animator;
    bool ShowLayerWeightsInspector = true;
    bool ShowParameterInspector = true;
    std::vector<SynchronizedParameter> m_SynchronizeParameters;
    std::vector<SynchronizedLayer> m_SynchronizeLayers;
    Engine::Vector3 m_ReceiverPosition;
    float m_LastDeserializeTime = 0.0f;
    bool m_WasSynchronizeTypeChanged = true;
    bool m_IsInitialized = false;
    bool RuntimeSetupEnabled = false;

    void Fields(Engine::FieldVisitor& f);

    bool DoesLayerSynchronizeTypeExist(std::int32_t layerIndex) const;
    bool DoesParameterSynchronizeTypeExist(std::string_view name) const;
    const std::vector<SynchronizedLayer>& GetSynchronizedLayers() const { return m_SynchronizeLayers; }
    const std::vector<SynchronizedParameter>& GetSynchronizedParameters() const
    {
        return m_SynchronizeParameters;
    }
    SynchronizeType GetLayerSynchronizeType(std::int32_t layerIndex) const;
    SynchronizeType GetParameterSynchronizeType(std::string_view name) const;
    void SetLayerSynchronized(std::int32_t layerIndex, SynchronizeType synchronizeType);
    void SetParameterSynchronized(std::string_view name, ParameterType type, SynchronizeType synchronizeType);
    // Takes every parameter and layer of the animator on the object or its children as Discrete.
    bool RuntimeAutoSetup();

    // Received updates refused since creation (a bad type array, a value that is not finite).
    std::uint32_t RefusedUpdates() const { return refusedUpdates; }

    void OnCreated() override;
    void OnFrame() override;

    void OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo& info) override;
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo& info) override;

private:
    // The triggers raised since the last send, one flag per parameter entry (kept per entry so that
    // collecting them every frame allocates nothing).
    std::vector<bool> m_raisedDiscreteTriggersCache;
    std::uint32_t refusedUpdates = 0;

    Engine::Animator* AnimatorForSync();
    void Refuse(const char* what);
};

} // namespace Corvid::Network
