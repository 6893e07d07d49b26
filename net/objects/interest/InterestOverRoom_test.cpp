/*
 * Runs interest groups through a whole room: phones spawn walkers inside a region, each walker's
 * handle subscribes its phone to the cells around it, and the view's group for a pass decides
 * which phones receive that pass. The first test follows three phones, two close together and one
 * in the far corner, and counts what their copies read. The second checks that a region without
 * usable levels or send order keeps the view in the first group. Group changes are counted from
 * the operations the harness taps, so both tests pump until these have arrived before comparing
 * numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/interest/AOIHandle.h"
#include "net/objects/interest/CullRegion.h"
#include "net/objects/interest/ReadyMadeObservables.h"
#include "net/objects/views/CorvidTransformView.h"
#include "net/room/protocol/OperationCode.h"

namespace Corvid::Network::Testing
{
namespace
{

// A walker: a view with a transform view, a probe that counts what its copies read, and a region
// handle.
std::shared_ptr<const Engine::ObjectTemplate> WalkerTemplate()
{
    const nlohmann::json document = {{"root",
                                      {{"id", 1},
                                       {"name", "Walker"},
                                       {"components",
                                        {{{"type", "CorvidNetworkView"},
                                          {"id", 2},
                                          {"fields", {{"observableSearch", 1}, {"Synchronization", 1}}}},
                                         {{"type", CorvidTransformView::TypeName}, {"id", 3}},
                                         {{"type", "StateProbe"}, {"id", 4}},
                                         {{"type", AOIHandleRegion::TypeName}, {"id", 5}}}}}}};
    Engine::LoadErrors errors("Walker");
    return Engine::ObjectTemplate::Parse(document, "Walker", errors);
}

class InterestOverRoomTest : public HarnessRoomTest
{
protected:
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        // Goes before the template is parsed, since the template names the transform view and the
        // region handle by their registered type names.
        RegisterReadyMadeObservables();
        auto walker = WalkerTemplate();
        ASSERT_NE(walker, nullptr);
        target.RegisterTemplate("Walker", walker);
        target.AllowClientTemplate("Walker");
    }

    // A 200 x 200 region on X and Z around the origin.
    CullRegion* Region(std::initializer_list<Engine::Vector2> levels, std::vector<std::uint8_t> order,
                       std::uint8_t firstGroup = 1)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Terrain");
        // The object stays inactive until the first group id, the levels and the order are set,
        // because the tree is built and numbered at activation.
        object->SetActive(false);
        object->GetTransform()->SetLocalScale({200.0f, 1.0f, 200.0f});
        auto* region = object->AddComponent<CullRegion>();
        region->FIRST_GROUP_ID = firstGroup;
        region->NumberOfSubdivisions = static_cast<std::int32_t>(levels.size());
        std::size_t i = 0;
        for (const Engine::Vector2 level : levels)
        {
            region->Subdivisions[i++] = level;
        }
        // There may be no slot for the configured levels, as with an empty list; the order is then
        // dropped.
        if (std::vector<std::uint8_t>* slot = region->SendOrder())
        {
            *slot = std::move(order);
        }
        object->SetActive(true);
        return region;
    }

    // Spawns a walker for the owner and waits until the owner and all the others hold its view.
    // The id is predicted, not returned by the facade: the owner's second walker gets actor number
    // * MAX_VIEW_IDS + 2. This holds only while the owner's views are all spawned here, and the
    // count goes on after a walker is destroyed.
    std::int32_t Walker(NetworkPeer& owner, Engine::Vector3 at, std::initializer_list<NetworkPeer*> others)
    {
        owner.Run([&] { CorvidNetwork::Instantiate("Walker", at, Engine::Quaternion::Identity()); });
        const std::int32_t viewId = owner.ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + ++spawned[&owner];
        EXPECT_TRUE(harness->PumpUntil(
            [&]
            {
                for (NetworkPeer* peer : others)
                {
                    if (!peer->View(viewId))
                    {
                        return false;
                    }
                }
                return owner.View(viewId) != nullptr;
            }));
        return viewId;
    }

    // Null when the peer has no such view or the object lacks the component.
    template <class C> static C* Get(NetworkPeer& peer, std::int32_t viewId)
    {
        CorvidNetworkView* view = peer.View(viewId);
        return view ? view->GetSceneObject()->GetComponent<C>() : nullptr;
    }

    // Moves the peer's own copy relative to where it is. The view must exist, as it is used
    // unchecked.
    static void Nudge(NetworkPeer& peer, std::int32_t viewId, Engine::Vector3 by)
    {
        Engine::Transform* transform = peer.View(viewId)->GetTransform();
        transform->SetPosition(transform->Position() + by);
    }

    // Counts the changes of all phones together since tapping began, so a test that cares about
    // one step compares with an earlier count.
    std::size_t GroupChanges() { return harness->Tapped(OperationCode::ChangeGroups).size(); }

    std::map<NetworkPeer*, int> spawned;
};

TEST_F(InterestOverRoomTest, NearPhonesGetEveryPassFarOnesTheRootShare)
{
    NetworkPeer& a = Join("1001");
    NetworkPeer& b = Join("1002");
    NetworkPeer& c = Join("1003");
    // Leaves are 50 x 50, with ids 2 to 17. The walkers of a and b both stand in leaf 2 and that
    // of c in leaf 17, so c shares nothing but the root group 1 with a.
    Region({{4, 4}}, {0, 1, 1, 1});
    const std::int32_t walker = Walker(a, {-90, 0, -90}, {&b, &c});
    const std::int32_t near = Walker(b, {-80, 0, -80}, {&a, &c});
    const std::int32_t far = Walker(c, {90, 0, 90}, {&a, &b});

    // Each phone's walker moves a little inside its cell until the phone has joined its groups.
    ASSERT_TRUE(harness->PumpUntil(
        [&]
        {
            Nudge(a, walker, {0.01f, 0, 0});
            Nudge(b, near, {0.01f, 0, 0});
            Nudge(c, far, {-0.01f, 0, 0});
            return GroupChanges() >= 3;
        }));
    harness->Settle();
    // One change per phone: the further small steps inside a cell must not send another.
    EXPECT_EQ(GroupChanges(), 3u);
    AOIHandleRegion* handle = Get<AOIHandleRegion>(a, walker);
    EXPECT_EQ(handle->interestGroup, (std::vector<std::uint8_t>{1, 2, 3, 6}));
    const AOIDebugTexts texts = handle->DebugTexts();
    // The inside cells are just the path from root to leaf; the subscribed ones add the
    // neighbouring leaves 3 and 6.
    EXPECT_EQ(texts.insideCells, "Inside cells:1 | 2 | ");
    EXPECT_EQ(texts.subscribedCells, "Subscribed cells:1 | 2 | 3 | 6 | ");

    StateProbe* nearCopy = Get<StateProbe>(b, walker);
    StateProbe* farCopy = Get<StateProbe>(c, walker);
    // Earlier reads are discarded, so that the counts below cover the eight passes alone.
    nearCopy->reads = 0;
    farCopy->reads = 0;
    // Reliable batches, grouped as unreliable ones are: this counts every pass's message, and under
    // load ENet's packet throttle may drop an unreliable one.
    a.View(walker)->mixedModeIsReliable = true;
    std::vector<int> groups;
    for (int pass = 0; pass < 8; ++pass)
    {
        a.Run([] { CorvidNetwork::RunViewUpdate(); });
        groups.push_back(a.View(walker)->Group);
        harness->Pump();
    }
    // Level 0 of the order stands for group 1 and level 1 for leaf group 2. Eight passes go twice
    // through the four entries, here starting from the second.
    EXPECT_EQ(groups, (std::vector<int>{2, 2, 2, 1, 2, 2, 2, 1}));
    ASSERT_TRUE(harness->PumpUntil([&] { return nearCopy->reads == 8; }));
    // Gives a surplus message time to arrive, so that the count of 8 is exact and not just reached
    // on the way.
    harness->Settle();
    EXPECT_EQ(nearCopy->reads, 8);
    // The far phone gets the two passes sent to the root group.
    EXPECT_EQ(farCopy->reads, 2);
    EXPECT_NEAR(Get<Engine::Transform>(c, walker)->Position().x, a.View(walker)->GetTransform()->Position().x,
                1.0f);

    // Crossing into the next cell along X: one change of groups.
    const std::uint32_t before = handle->GroupChanges();
    // From X of about -90 to about -40, which is the second X slice with the same Z column: leaf 2
    // + 4 = 6.
    Nudge(a, walker, {50, 0, 0});
    harness->Settle();
    EXPECT_EQ(handle->GroupChanges(), before + 1);
    EXPECT_EQ(GroupChanges(), 4u);
    EXPECT_EQ(handle->interestGroup[1], 6);
}

TEST_F(InterestOverRoomTest, WithoutUsableLevelsTheViewStaysInTheFirstGroup)
{
    struct Case
    {
        const char* name;
        std::initializer_list<Engine::Vector2> levels;
        std::vector<std::uint8_t> order;
        std::size_t errors;
    };
    const Case cases[] = {
        {"no subdivisions", {}, {}, 0},
        {"an empty send order", {{2, 2}}, {}, 1},
        {"an order naming level 2 of a one-level region", {{2, 2}}, {0, 2}, 1},
    };
    NetworkPeer& a = Join("1001");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        CullRegion* region = Region(c.levels, c.order, 7);
        // Taken before the spawn, so that the walker's first subscription is counted as the one
        // expected change.
        const std::size_t changes = GroupChanges();
        const std::int32_t walker = Walker(a, {-90, 0, -90}, {server});
        ASSERT_TRUE(harness->PumpUntil([&] { return GroupChanges() == changes + 1; }));
        EXPECT_EQ(a.View(walker)->Group, 7);
        for (int i = 0; i < 10; ++i)
        {
            // Ten steps of 5 go from X -90 to -40. In the 2 x 2 regions the low half reaches to 0,
            // so the walker never leaves its leaf and no further change is due.
            Nudge(a, walker, {5, 0, 0});
            a.Run([] { CorvidNetwork::RunViewUpdate(); });
            harness->Pump();
        }
        EXPECT_EQ(a.View(walker)->Group, 7);
        harness->Settle();
        EXPECT_EQ(GroupChanges(), changes + 1);
        // Ten passes with a bad order still leave one error, so it is not repeated on each pass.
        EXPECT_EQ(log.Lines(Engine::LogKind::Error).size(), c.errors);
        // Walker and region both go before the next case, which builds its own region in the same
        // room.
        a.Run([&] { CorvidNetwork::Destroy(a.View(walker)->GetSceneObject()); });
        Engine::Object::Destroy(region->GetSceneObject());
        harness->Settle();
    }
}

} // namespace
} // namespace Corvid::Network::Testing
