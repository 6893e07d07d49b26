/*
 * Links a locally owned network view to the interest groups around its object along two paths.
 * Movement makes OnFrame recompute the active cells and send the changed subscriptions, while a
 * serialize call makes SetCorvidViewGroup pick the next group for the view. Both paths share
 * interestGroup, which, for an object inside the region, begins with its cell path from root to
 * leaf, so a level serves as an index. Activation has to come first, since it finds the view and
 * region and sets enabledForControl; OnBegin then checks the send order, and until that succeeds
 * AOIHandleRegion changes nothing on either path.
 */
#include "net/objects/interest/AOIHandle.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/log/LogUtils.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/interest/CullRegion.h"
#include "net/objects/views/CorvidNetworkView.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

void AOIHandle::Fields(Engine::FieldVisitor& f)
{
    f.Field("timeDurationUpdateInterestGroup", timeDurationUpdateInterestGroup);
}

void AOIHandle::OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&)
{
    // The serialize call serves purely as a tick: one call moves the send order on by one entry.
    SetCorvidViewGroup();
}

void AOIHandle::OnCorvidDeserializeView(CorvidReader&, const CorvidMessageInfo&) {}

// Ownership is read afresh on each use, because enabledForControl only records how it stood at
// activation.
CorvidNetworkView* AOIHandle::ControlledView()
{
    CorvidNetworkView* view = bView.Get();
    return view && view->IsMine() ? view : nullptr;
}

void AOIHandle::OnActivated()
{
    // Cleared first so that the early returns below leave the handle inactive; OnFrame then does
    // nothing until a later activation succeeds.
    enabledForControl = false;
    lastInterestGroupChange = 0.0f;
    if (!bView.Get())
    {
        bView = Engine::Ref<CorvidNetworkView>(GetComponent<CorvidNetworkView>());
        if (!bView.Get())
        {
            LogUtils::Error("Only Object with CorvidNetworkView can apply an AOIHandle components!");
            return;
        }
    }
    if (!bView->IsMine())
    {
        return;
    }
    if (!aoiManager.Get())
    {
        aoiManager = Engine::Ref<AOIManager>(Engine::Object::FindObjectOfType<AOIManager>());
    }
    previousInterestGroup.clear();
    interestGroup.clear();
    currentPosition = GetTransform()->Position();
    lastPosition = currentPosition;
    enabledForControl = true;
}

void AOIHandle::OnBegin()
{
    CorvidNetworkView* view = ControlledView();
    if (!enabledForControl || !view)
    {
        return;
    }
    const ViewStateScope scope(view);
    // Outside a room the setup is skipped, which leaves sendOrderUsable false in the region
    // handle.
    if (CorvidNetwork::InRoom())
    {
        InitViewGroup();
    }
}

void AOIHandle::OnFrame()
{
    if (!enabledForControl || !ControlledView())
    {
        return;
    }
    lastPosition = currentPosition;
    currentPosition = GetTransform()->Position();
    const float now = Engine::Time::RealtimeSinceStartup();
    // HaveInterestGroupChanged must stay last: it overwrites both group lists, so it may run only
    // when its result can be sent at once.
    if (lastPosition != currentPosition && now - lastInterestGroupChange >= timeDurationUpdateInterestGroup &&
        HaveInterestGroupChanged())
    {
        UpdateInterestGroups();
        // Only a sent change restarts the interval. With 0.1, a change at 5.0 s blocks checks
        // until 5.1 s, whereas a check that finds no change leaves the next moving frame free to
        // check again.
        lastInterestGroupChange = now;
    }
}

void AOIHandle::UpdateInterestGroups()
{
    if (!disableScratch)
    {
        disableScratch.emplace();
        enableScratch.emplace();
    }
    // The scratch list is reused between calls, so leftovers of the last change have to go before
    // the groups left are collected.
    disableScratch->clear();
    for (const std::uint8_t group : previousInterestGroup)
    {
        if (std::find(interestGroup.begin(), interestGroup.end(), group) == interestGroup.end())
        {
            disableScratch->push_back(group);
        }
    }
    // The whole current list is enabled, including groups already held. Going from {1, 2, 5} to
    // {1, 3, 5} disables {2} and enables {1, 3, 5}.
    enableScratch->assign(interestGroup.begin(), interestGroup.end());
    const ViewStateScope scope(bView.Get());
    CorvidNetwork::SetInterestGroups(disableScratch, enableScratch);
    ++groupChanges;
}

void AOIHandleRegion::OnActivated()
{
    AOIHandle::OnActivated();
    if (!enabledForControl)
    {
        return;
    }
    // The base class looks for any AOIManager; the cast gives null both when none was found and
    // when the one found is not a CullRegion.
    cullRegion = Engine::Ref<CullRegion>(dynamic_cast<CullRegion*>(aoiManager.Get()));
    if (!cullRegion.Get())
    {
        LogUtils::Error(
            "If you want to Run AOI function by cull region,Please add CullRegion component on the "
            "terrian Object in your game scene");
        enabledForControl = false;
        return;
    }
    // Room for every cell of the region twice over, so that no frame grows the lists.
    const std::size_t capacity = static_cast<std::size_t>(cullRegion->CellCount) * 2 + 4;
    // A list holds at most the cell path (4 entries at 3 subdivisions) plus each cell once. With
    // 21 cells that is 25 entries at most, and 46 are reserved.
    interestGroup.reserve(capacity);
    previousInterestGroup.reserve(capacity);
}

// Puts the view in the root group and subscribes to it. It reads bView and cullRegion unchecked,
// so InitViewGroup tests both before calling.
void AOIHandleRegion::KeepFirstGroup()
{
    CorvidNetworkView* view = bView.Get();
    view->Group = cullRegion->FIRST_GROUP_ID;
    const ViewStateScope scope(view);
    CorvidNetwork::SetInterestGroups(cullRegion->FIRST_GROUP_ID, true);
}

void AOIHandleRegion::InitViewGroup()
{
    CullRegion* region = cullRegion.Get();
    CorvidNetworkView* view = bView.Get();
    if (!region || !view)
    {
        return;
    }
    // While this is false, HaveInterestGroupChanged and SetCorvidViewGroup return early, so the
    // group set by KeepFirstGroup is not replaced.
    sendOrderUsable = false;
    if (region->NumberOfSubdivisions <= 0)
    {
        KeepFirstGroup();
        return;
    }
    const std::vector<std::uint8_t>* order = region->SendOrder();
    // SetCorvidViewGroup uses the entries as indexes into interestGroup without a further check.
    // With 2 subdivisions the levels 0, 1 and 2 pass and a 3 rejects the order.
    const bool usable =
        order && !order->empty() &&
        std::all_of(order->begin(), order->end(),
                    [region](std::uint8_t level) { return level <= region->NumberOfSubdivisions; });
    if (!usable || !region->CellTree.RootNode)
    {
        LogUtils::Error("AOIHandleRegion on " + GetSceneObject()->GetName() + ": the send order for " +
                        std::to_string(region->NumberOfSubdivisions) +
                        " subdivision levels is empty or names a level the region does not have; its updates "
                        "stay in group " +
                        std::to_string(region->FIRST_GROUP_ID) + ".");
        KeepFirstGroup();
        return;
    }
    sendOrderUsable = true;
    // Registers the handle with its view just once, even if the setup runs again; a second entry
    // could advance the send order twice in a pass.
    if (std::find_if(view->ObservedComponents.begin(), view->ObservedComponents.end(),
                     [this](const Engine::Ref<Engine::Component>& c)
                     { return c.Get() == this; }) == view->ObservedComponents.end())
    {
        view->ObservedComponents.emplace_back(this);
    }
}

// Guarantees an entry for each level from 0 to NumberOfSubdivisions. An empty list with 2
// subdivisions and first group 1 becomes {1, 1, 1}.
void AOIHandleRegion::PadInterestGroup()
{
    const CullRegion* region = cullRegion.Get();
    while (static_cast<std::int32_t>(interestGroup.size()) <= region->NumberOfSubdivisions)
    {
        interestGroup.push_back(region->FIRST_GROUP_ID);
    }
}

bool AOIHandleRegion::HaveInterestGroupChanged()
{
    CullRegion* region = cullRegion.Get();
    if (!region || region->NumberOfSubdivisions <= 0 || !sendOrderUsable)
    {
        return false;
    }
    previousInterestGroup.assign(interestGroup.begin(), interestGroup.end());
    region->GetActiveCells(GetTransform()->Position(), interestGroup);
    PadInterestGroup();
    const auto leaf = static_cast<std::size_t>(region->NumberOfSubdivisions);
    // Equal sizes mean that the old list was padded too, so the leaf index is valid in both. On
    // the first check the old list is empty and the sizes differ, which counts as a change.
    return previousInterestGroup.size() != interestGroup.size() ||
           previousInterestGroup[leaf] != interestGroup[leaf];
}

void AOIHandleRegion::SetCorvidViewGroup()
{
    CullRegion* region = cullRegion.Get();
    CorvidNetworkView* view = bView.Get();
    if (!region || !view || !sendOrderUsable)
    {
        return;
    }
    PadInterestGroup();
    const std::vector<std::uint8_t>* order = region->SendOrder();
    if (!order || order->empty())
    {
        return;
    }
    // The index advances before use, so a rotation starting at 0 begins with the second entry.
    // With order {0, 2, 1, 2} and path {1, 2, 5}, the first pass picks level 2 and thus group 5.
    orderIndex = (orderIndex + 1) % static_cast<std::int32_t>(order->size());
    view->Group = interestGroup[(*order)[static_cast<std::size_t>(orderIndex)]];
}

AOIDebugTexts AOIHandleRegion::DebugTexts()
{
    AOIDebugTexts texts;
    const CorvidNetworkView* view = ControlledView();
    const CullRegion* region = cullRegion.Get();
    if (!view || !region)
    {
        return texts;
    }
    texts.group = "CorvidNetworkView Group: " + std::to_string(view->Group);
    texts.insideCells = "Inside cells:";
    texts.subscribedCells = "Subscribed cells:";
    for (std::size_t i = 0; i < interestGroup.size(); ++i)
    {
        const std::string entry = std::to_string(interestGroup[i]) + " | ";
        // The first NumberOfSubdivisions + 1 entries are the path slots. With 1 subdivision and
        // {1, 3, 2, 4}, cells 1 and 3 are listed as inside and all four as subscribed.
        if (static_cast<std::int32_t>(i) <= region->NumberOfSubdivisions)
        {
            texts.insideCells += entry;
        }
        texts.subscribedCells += entry;
    }
    return texts;
}

} // namespace Corvid::Network
