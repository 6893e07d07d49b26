#pragma once
// Game-start spawners on the first gear base, server only. They replace the base's server start-up, so
// on a battle server they never run the gear loop.
//   - RandomCreatItem: at the server's game start, each candidate point in order is taken with an even
//     chance and gets a networked object drawn by weight from `Item`, child of the spawner, up to
//     `CreatNum` objects;
//   - CreatePropPoint: marks the place of one prop of the item battle; its game-start handler does
//     nothing, and RpcCreatProp (which nothing calls) would make the prop named by `itemType` there.
#include "gear/core/CorvidGearBase.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Wobbly
{

class RandomCreatItem : public CorvidGearBase
{
public:
    struct ItemInfo
    {
        // The networked template's name ("template" in level files).
        std::string templateName;
        float ratio = 0.0f;
        void Fields(Engine::FieldVisitor& f);
    };

    // The subscription goes with the component however it goes.
    ~RandomCreatItem() override;
    void OnStartServer() override;
    void OnDestroyed() override;

    // The weighted pick: the first entry whose running sum reaches a draw in [0, total]; the last one
    // when rounding leaves none; -1 for an empty list.
    int32_t RandomItem() const;
    void CreatItems();

    void Fields(Engine::FieldVisitor& f);

    std::vector<ItemInfo> Item;
    std::vector<Engine::Ref<Engine::SceneObject>> CreatItemGameobject;
    int32_t CreatNum = 0;
    int32_t CreatedNum = 0;

    CORVID_RPC_CLASS(RandomCreatItem, CorvidGearBase)

private:
    GameEvent<>::Subscription gameStart = 0;
};

class CreatePropPoint : public CorvidGearBase
{
public:
    enum class ItemType : int32_t
    {
        AddNum = 0,
        AddSpeed = 1,
        AddPower = 2,
        AddShield = 3,
    };
    // The prop template a kind names.
    static const char* TemplateOf(ItemType type);

    ~CreatePropPoint() override;
    void OnStartServer() override;
    void OnDestroyed() override;
    // The game-start handler: nothing to do.
    void CreatProp() {}
    // Server: the prop of `itemType` at the point. The name falls outside the patterns: declared as
    // the server's call.
    void RpcCreatProp();

    void Fields(Engine::FieldVisitor& f);

    ItemType itemType = ItemType::AddNum;
    bool hasProp = false;

    CORVID_RPC_CLASS(CreatePropPoint, CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcCreatProp))

private:
    GameEvent<>::Subscription gameStart = 0;
};

} // namespace Wobbly
