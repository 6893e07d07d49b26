#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/objects/views/NetworkViewBehaviour.h"

namespace Corvid::Network
{

class AOIManager;
class CullRegion;

// The interest handle of a controlled networked object: keeps its actor subscribed to the groups
// around the object and chooses, at each send pass, the group its view's update goes to. As an
// observable it writes and reads no values. The base handle never changes groups.
class AOIHandle : public NetworkViewBehaviour, public ICorvidObservable
{
public:
    static constexpr const char* TypeName = "AOIHandle";

    Engine::Ref<AOIManager> aoiManager;
    std::vector<std::uint8_t> previousInterestGroup;
    std::vector<std::uint8_t> interestGroup;
    Engine::Ref<CorvidNetworkView> bView;
    Engine::Vector3 lastPosition;
    Engine::Vector3 currentPosition;
    float lastInterestGroupChange = 0.0f;
    float timeDurationUpdateInterestGroup = 0.1f;

    void Fields(Engine::FieldVisitor& f);

    void OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo& info) override;
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo& info) override;

    void OnActivated() override;
    void OnBegin() override;
    void OnFrame() override;

    virtual bool HaveInterestGroupChanged() { return false; }
    virtual void SetCorvidViewGroup() {}
    virtual void InitViewGroup() {}
    // The groups left and the groups taken go to the server in one change.
    void UpdateInterestGroups();

    // Group changes this handle sent (tests, overlays).
    std::uint32_t GroupChanges() const { return groupChanges; }

protected:
    // The view on this object, controlled here; null otherwise.
    CorvidNetworkView* ControlledView();
    bool enabledForControl = false;

private:
    std::optional<std::vector<std::uint8_t>> disableScratch;
    std::optional<std::vector<std::uint8_t>> enableScratch;
    std::uint32_t groupChanges = 0;
};

// The debug overlay's three texts, for a presentation layer to draw.
struct AOIDebugTexts
{
    std::string group;
    std::string insideCells;
    std::string subscribedCells;
};

// The interest handle over a cull region: subscribes to the active cells of the object's position
// and sends each pass to the group of its cell path that the region's send order names.
class AOIHandleRegion : public AOIHandle
{
public:
    static constexpr const char* TypeName = "AOIHandleRegion";

    std::int32_t orderIndex = 0;
    Engine::Ref<CullRegion> cullRegion;

    void OnActivated() override;
    bool HaveInterestGroupChanged() override;
    void SetCorvidViewGroup() override;
    void InitViewGroup() override;

    AOIDebugTexts DebugTexts();
    // Whether the send order was taken at start (an unusable one keeps the view in FIRST_GROUP_ID).
    bool SendOrderUsable() const { return sendOrderUsable; }

private:
    void PadInterestGroup();
    void KeepFirstGroup();
    bool sendOrderUsable = false;
};

} // namespace Corvid::Network
