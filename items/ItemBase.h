#pragma once
// The component of every item object: the networked object that exists while a character uses an
// item. The server creates it from the item's template when the owner presses the item button (or a
// bot decides), binds it to its owner (`SetPlayer`, then "RpcSetPlayerNrClient" on the clients, and a
// human owner's phone takes the item view while it aims), and the item slot calls `OnUsed` on the
// server at the release. Afterwards it acts as a buff on its user or releases a world object.
//
// Where the owner is simulated the item may change the owner's walker: on the owner's phone
// (`OwnerIsLocalPlayer`) and on the server or host (`OwnerIsLocalAI`, true there for every bound item).
// Items made while the level still waits are removed by the server once it stops waiting, and every
// phone drops its copies when the count-down begins.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/GearItemRules.h"
#include "player/items/GearItemType.h"
#include "player/items/ItemSlotServices.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cstdint>
#include <string>

namespace Engine
{
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class ItemBase : public Corvid::Network::NetworkBehaviorAdapter, public IPlayerItem
{
public:
    ItemBase();
    ~ItemBase() override;

    // ---------------- the tests on ids ----------------
    static bool IsInstant(int32_t id) { return GearItemRules::IsInstant(id); }
    static bool IsBuff(int32_t id) { return GearItemRules::IsBuff(id); }
    static GearItemMixType GetGearItemMixType(int32_t preItemType, int32_t curItemType)
    {
        return GearItemRules::GetGearItemMixType(preItemType, curItemType);
    }

    // ---------------- owner ----------------
    bool HasOwner() const override { return static_cast<bool>(OwnerPlayer); }
    bool OwnerIsLocalPlayer();
    bool OwnerIsLocalAI();
    // The owner's walker while it exists and is enabled.
    AdvancedWalkerController* OwnerWalker() const;

    // Server: binds the item to the character of the view.
    void SetPlayer(int32_t viewId, bool isAI) override;
    void RpcSetPlayerNr(int32_t viewId);
    void RpcSetPlayerNrClient(int32_t viewId);
    // Destroys the object on this peer only.
    void DestroySelf();

    // ---------------- operations ----------------
    void OnUsed() override = 0;
    Engine::Vector3 GetItemPosition(float ratio) override;
    float GetItemAngle(float ratio) override;
    // The aim step, each frame on the owner's phone for items that are not instant.
    virtual void ShowItemController(AdvancedWalkerController& owner);
    virtual void Prepare() {}

    // ---------------- IPlayerItem ----------------
    Engine::Component& ItemComponent() override { return *this; }
    ItemBase* AsItemBase() override { return this; }
    int32_t ItemType() const override { return static_cast<int32_t>(type); }
    float ShootAngle() const override { return shootAngle; }
    void SetShootAngle(float angle) override { shootAngle = angle; }
    Engine::Vector3 ShootPosition() const override { return position; }
    void SetShootPosition(Engine::Vector3 value) override { position = value; }
    bool UnLimited() const override { return _unLimited; }
    // Only an item that comes back after each use has a cool-down between uses.
    float CoolDown() const override { return _unLimited ? CD : 0.0f; }

    bool ShowSlideBar() const { return showSlideBar; }
    bool HasCD() const { return _hasCD; }
    const std::string& Icon() const { return icon; }

    // ---------------- hooks ----------------
    void OnBegin() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Template data (the item's own fields follow in subclasses).
    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    GearItemType type = GearItemType::Empty;
    GearItemMainType gearItemMainType = GearItemMainType::defencial;
    bool isInstant = false;
    bool showSlideBar = false;
    bool _unLimited = false;
    bool _hasCD = false;
    float CD = 0.0f;
    std::string icon;
    Engine::Ref<Corvid::Network::CorvidNetworkView> OwnerPlayer;
    Engine::Ref<PlayerBase> OwnerPlayerBase;
    Engine::Ref<Engine::SceneObject> OwnerGo;
    Engine::Ref<AdvancedWalkerController> Owner;
    float shootAngle = 0.0f;
    Engine::Vector3 position;

    static constexpr const char* kWaitToDestroyRoutine = "WaitToDestroy";

    CORVID_RPC_CLASS(ItemBase, NetworkBehaviorAdapter, CORVID_RPC(RpcSetPlayerNrClient))

protected:
    // The server's clean-up of an item made while the level waits.
    Engine::Routine WaitToDestroy();
    // The level still waits for its players (clients never leave Waiting, so this is a server test).
    static bool LevelIsWaiting();
    // The character of a view: the owner references from its object (not `OwnerPlayerBase`).
    void TakeOwnerFrom(Corvid::Network::CorvidNetworkView& view);

private:
    uint64_t countSubscription = 0;
};

} // namespace Wobbly
