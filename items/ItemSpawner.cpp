/*
 * Creates networked objects at points in the level, on the server alone. Both spawners subscribe
 * to the server's game-start event when their server side starts, and give the subscription back
 * when destroyed, because the handler holds a bare `this`. For the random spawner the event leads
 * through a coin toss per point and a weighted pick to an instantiated child. The prop point's
 * handler is empty, and its prop comes from a direct call.
 */
#include "items/ItemSpawner.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "net/objects/facade/CorvidNetwork.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;

void RandomCreatItem::ItemInfo::Fields(Engine::FieldVisitor& f)
{
    f.Field("template", templateName);
    f.Field("ratio", ratio);
}

// These names are the keys of the level files. `CreatedNum` is left out, so it is run-time state
// that starts at 0.
void RandomCreatItem::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("Item", Item);
    f.Field("CreatItemGameobject", CreatItemGameobject);
    f.Field("CreatNum", CreatNum);
}

void RandomCreatItem::OnStartServer()
{
    // 0 stands for no subscription. The test keeps a repeated start-up from adding a second
    // handler, which would run the spawning twice per game start.
    if (gameStart == 0)
        gameStart = GameEventAdapter::OnServerGameStart.Add([this] { CreatItems(); });
}

RandomCreatItem::~RandomCreatItem()
{
    // Covers a component that goes without `OnDestroyed`; after that call the id is already 0.
    GameEventAdapter::OnServerGameStart.Remove(gameStart);
}

void RandomCreatItem::OnDestroyed()
{
    GameEventAdapter::OnServerGameStart.Remove(gameStart);
    gameStart = 0;
    CorvidGearBase::OnDestroyed();
}

int32_t RandomCreatItem::RandomItem() const
{
    if (Item.empty())
        return -1;
    float total = 0.0f;
    for (const ItemInfo& entry : Item)
        total += entry.ratio;
    // For ratios 1 and 3 the total is 4: a draw of 2.5 passes the first sum, 1, and is met by the
    // second, 4, giving index 1.
    const float r = Engine::Random::Range(0.0f, total);
    float sum = 0.0f;
    for (size_t i = 0; i < Item.size(); ++i)
    {
        sum += Item[i].ratio;
        // Equality counts as reached. With all ratios 0 the draw is 0 and the first sum is 0, so
        // the first entry is taken.
        if (sum >= r)
            return static_cast<int32_t>(i);
    }
    // Rounding left the draw above the running sum: the last entry, instead of drawing again for ever.
    return static_cast<int32_t>(Item.size()) - 1;
}

void RandomCreatItem::CreatItems()
{
    if (!isServer())
        return;
    for (const Engine::Ref<Engine::SceneObject>& point : CreatItemGameobject)
    {
        // The integer range excludes its upper end, so this yields 0 or 1. A point that loses the
        // toss uses up none of the cap.
        if (Engine::Random::Range(0, 2) == 0)
            continue;
        // The count is not reset here, so another game start fills only what the cap has left. A
        // cap of 0 makes nothing.
        if (CreatedNum >= CreatNum)
            break;
        const int32_t pick = RandomItem();
        // Nothing to make from an empty list.
        if (pick < 0)
            break;
        if (!point)
            continue;
        const std::string& name = Item[static_cast<size_t>(pick)].templateName;
        const Corvid::Network::ViewStateScope scope(corvidView());
        Engine::SceneObject* created = CorvidNetwork::Instantiate(name, point->GetTransform()->Position(),
                                                                  Engine::Quaternion::Identity());
        if (created == nullptr)
        {
            Engine::Log::Error("RandomCreatItem: the template " + name + " did not instantiate");
            // A failed point does not count towards the cap, so later points can still fill it.
            continue;
        }
        created->GetTransform()->SetParent(GetTransform(), true);
        ++CreatedNum;
    }
}

// ---------------------------------------------------------------------------------------------

const char* CreatePropPoint::TemplateOf(ItemType type)
{
    switch (type)
    {
    case ItemType::AddNum:
        return "AddNum";
    case ItemType::AddSpeed:
        return "AddSpeed";
    case ItemType::AddPower:
        return "AddPower";
    case ItemType::AddShield:
        return "AddShield";
    }
    // Reached by a value outside the enumeration, which a number cast to the type can hold.
    return "";
}

void CreatePropPoint::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("itemType", itemType);
    f.Field("hasProp", hasProp);
}

void CreatePropPoint::OnStartServer()
{
    if (gameStart == 0)
        gameStart = GameEventAdapter::OnServerGameStart.Add([this] { CreatProp(); });
}

CreatePropPoint::~CreatePropPoint()
{
    GameEventAdapter::OnServerGameStart.Remove(gameStart);
}

void CreatePropPoint::OnDestroyed()
{
    GameEventAdapter::OnServerGameStart.Remove(gameStart);
    gameStart = 0;
    CorvidGearBase::OnDestroyed();
}

// The prop is neither parented to the point nor counted, so each call makes another.
void CreatePropPoint::RpcCreatProp()
{
    if (!isServer())
        return;
    const Corvid::Network::ViewStateScope scope(corvidView());
    CorvidNetwork::Instantiate(TemplateOf(itemType), GetTransform()->Position(),
                               Engine::Quaternion::Identity());
}

} // namespace Wobbly
