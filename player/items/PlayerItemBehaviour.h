#pragma once
// The item slot of one character, human or bot. It holds the id of at most one item, has the item
// object created on the server when the holder presses the item button, has it used when the button
// is released, and keeps the items still active on the character, against which the mix rule is
// applied. It relays a few item effects on the character to every peer, lets the server switch buffs
// off, and drives the item use of bots. The server decides everything; the phone that controls the
// character only asks, and every request it makes is checked here: the slot binds items to its own
// character, uses each item object once, takes no requests faster than a press can make them, and
// refuses non-numbers and values out of range. Refusals are counted and logged at the 1st, 2nd, 4th ...
//
// Slot states: Empty (no id) -> Held (`SetItem`) -> Requested (press, `_itemGened`) -> Bound (the item
// object arrived, `SetPlayerItem`) -> Using (release: the wait-to-use routine) -> Empty, or Held again
// for the unlimited bomb and unlimited items. Resets return every state to Empty.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "match/common/MatchEnums.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/commands/RateLimitedLog.h"
#include "player/character/CharacterServices.h"
#include "player/items/GearItemType.h"
#include "player/items/ItemSlotServices.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class CharacterInput;
class PlayerBase;

// Why the slot refused a request of a phone (or a relay that names another character).
enum class ItemRequestRefusal : int32_t
{
    NotOwnView,      // a generation for a view that is not this character's
    NoItemHeld,      // a generation while the slot holds no item
    ItemPending,     // a generation while the last item object still waits for its use
    TooFast,         // generations closer together than a press and release can be
    NoItemObject,    // a use without an item object
    AlreadyUsed,     // a second use of one item object
    NotANumber,      // a non-finite angle, position or time
    NotOwnItem,      // aim updates for an item the character does not hold
    NotACharacter,   // an aim target that is no character
    OutOfReach,      // a banana peel far from the character
    NotOwnCharacter, // an effect relay that names another character's view
    NotBound,        // a use of an item object bound to no character
    CoolingDown,     // a use of a cooled-down item before its cool-down is over
    NotTouchedPeel,  // a peel clean for an object that is no peel the character touches
    Count,
};

class PlayerItemBehaviour : public Corvid::Network::NetworkBehaviorAdapter, public ICharacterItemSlot
{
public:
    // Sound of a pick-up.
    static constexpr int32_t kPropSound = 18;
    // Two generations of one slot need at least this much game time between them.
    static constexpr float kMinItemRequestInterval = 0.1f;
    // Aim angles (degrees) and aim-controller angles are clamped to +-this.
    static constexpr float kMaxAimAngle = 360.0f;
    // An aim position is kept within this distance of the character.
    static constexpr float kMaxAimReach = 100.0f;
    // A character cleans only a banana peel this close to it.
    static constexpr float kBananaPeelReach = 8.0f;
    // Effect times of the relays are clamped to 0..this (seconds).
    static constexpr float kMaxEffectSeconds = 30.0f;
    // A cooled-down item's use may arrive this much early (send jitter of an honest phone).
    static constexpr float kCoolDownTolerance = 0.2f;
    static constexpr const char* kWaitToUseRoutine = "WaitToUse";
    static constexpr const char* kShootWhenFallRoutine = "ShootWhenFall";

    PlayerItemBehaviour();
    ~PlayerItemBehaviour() override;

    void Fields(Engine::FieldVisitor& f);

    // ---------------- properties ----------------
    int32_t ItemID() const { return itemId; }
    GearItemType ItemType() const { return static_cast<GearItemType>(itemId); }
    bool HasItem() const { return itemId >= 0; }
    bool bItemGened() const { return _itemGened; }
    void SetItemGened(bool gened) { _itemGened = gened; }
    // Drops destroyed entries of `currentItems`; true when live ones remain.
    bool UsingItem();

    // ---------------- server ----------------
    // Gives the character an item; a negative id keeps the held one (a box touched while holding).
    void SetItem(int32_t id);
    void DelaySetItem(int32_t id, float delay);
    // A bot uses its held item now, aiming by `ratio` (0..1); false when it cannot yet.
    bool NpcUseItem(float ratio);
    void DisableAllBuff();
    void DisableSeeThroughBuff();
    void DisableHideBuff();
    // The server reset on the server, the client reset on a client (both on a host).
    void Reset();
    void ResetSelfServer();
    void ResetSelfClient();

    // ---------------- client ----------------
    void OnItemStartPress();
    void OnItemEndPress();
    // The item binding hands over the created item object (on the server for a bot).
    void SetPlayerItem(IPlayerItem& item);
    void SyncVarTransform(int32_t itemViewId, Engine::Vector3 euler, float yaw);
    void SyncVarAimTransform(int32_t itemViewId, int32_t aimedViewId);
    void DestroyStickyBuff();
    void CmdCleanBananaPeel(Engine::SceneObject* peel);

    // ---------------- effect relays (sent by whichever peer applies the effect) ----------------
    void SpawnMagnetLineEffectAll(Engine::Vector3 position);
    void DestroyMagnetLineEffectAll();
    void SpawnImmuneAll();
    void DestroyImmuneAll();
    void SpawnElectricShockAll(float time);
    void SpawnIceCubeAll(float time);
    void DestroyIceCubeAll();

    // ---------------- ICharacterItemSlot ----------------
    void EndAllItemEffects() override { DisableAllBuff(); }

    // ---------------- remote-call handlers ----------------
    void RpcSetItemClient(int32_t id, bool showEffect);
    void CmdGenItemCommand(int32_t viewId);
    void CmdUseItemCommand(float angle, Engine::Vector3 position);
    void CmdSyncVarTransform(int32_t itemViewId, Engine::Vector3 euler, float yaw);
    void CmdSyncVarAimTransform(int32_t itemViewId, int32_t aimedViewId);
    void CmdDestroyCurrentBuffCommand();
    void CmdCleanBananaPeelCommand(int32_t peelViewId);
    void CmdDisableAllBuff();
    void CmdDisableSeeThroughBuff();
    void CmdDisableHideBuff();
    void RpcSpawnMagnetLineEffectClient(Engine::Vector3 position);
    void RpcDestroyMagnetLineEffectClient();
    void RpcSpawnImmuneClient();
    void RpcDestroyImmuneClient();
    void RpcSpawnElectricShockClient(int32_t viewId, float time);
    void RpcSpawnIceCubeClient(int32_t viewId, float time);
    void RpcDestroyIceCubeClient();

    // ---------------- hooks ----------------
    void OnCreated() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStartLocalPlayer() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // ---------------- refusals ----------------
    uint32_t Refused(ItemRequestRefusal reason) const { return refusals[static_cast<size_t>(reason)]; }
    uint32_t RefusedTotal() const { return refusalLog.Occurrences(); }

    // ---------------- fields ----------------
    int32_t itemId = -1;
    bool _itemGened = false;
    Engine::Ref<CharacterInput> _input;
    Engine::Ref<AdvancedWalkerController> _controller;
    Engine::Ref<PlayerBase> _selfPlayer;
    std::string getItemEffect;
    bool isAI = false;
    bool useItemAI = true;
    bool AiUseItemWhenGet = true;
    // The component of the bot's trigger area, or none.
    Engine::Ref<Engine::Component> _aiTriggerArea;
    bool NeedGetItemEffect = true;
    ItemRef Item;
    ItemRef currentBuff;
    std::vector<ItemRef> currentItems;

    CORVID_RPC_CLASS(PlayerItemBehaviour, NetworkBehaviorAdapter, CORVID_RPC(RpcSetItemClient),
                     CORVID_RPC(CmdGenItemCommand), CORVID_RPC(CmdUseItemCommand),
                     CORVID_RPC(CmdSyncVarTransform), CORVID_RPC(CmdSyncVarAimTransform),
                     CORVID_RPC(CmdDestroyCurrentBuffCommand), CORVID_RPC(CmdCleanBananaPeelCommand),
                     CORVID_RPC_COMMAND(CmdDisableAllBuff), CORVID_RPC_COMMAND(CmdDisableSeeThroughBuff),
                     CORVID_RPC_COMMAND(CmdDisableHideBuff), CORVID_RPC(RpcSpawnMagnetLineEffectClient),
                     CORVID_RPC(RpcDestroyMagnetLineEffectClient), CORVID_RPC(RpcSpawnImmuneClient),
                     CORVID_RPC(RpcDestroyImmuneClient), CORVID_RPC(RpcSpawnElectricShockClient),
                     CORVID_RPC(RpcSpawnIceCubeClient), CORVID_RPC(RpcDestroyIceCubeClient))

private:
    CharacterInput* Input();
    AdvancedWalkerController* Controller();
    PlayerBase* SelfPlayer();
    int32_t OwnViewId();
    bool IsBot() const;

    // Creates the held item's object and binds it to this character (server).
    void GenerateItem();
    // The use on the server: the mix scan, then listing and starting the item. False when the new item
    // was refused by the mix rule.
    bool ApplyUse(IPlayerItem& item, float angle, Engine::Vector3 position, bool humanUse);
    // Drops destroyed entries; marks those the new type overrides; true when one refuses it.
    bool MixScan(int32_t newType, std::vector<IPlayerItem*>& overridden);
    void ClearSlot();
    void CountItemUse();
    void NetworkDestroy(IPlayerItem* item);
    void DestroyActiveItems(int32_t onlyType);
    ItemBase* TemplateOf(int32_t id) const;
    bool IsInstant(int32_t id) const;
    bool IsBuff(int32_t id) const;
    bool ItemExists() const { return static_cast<bool>(Item); }

    Engine::Routine WaitToUse();
    Engine::Routine ShootWhenFall();
    Engine::Routine NpcWaitToUseItem(float ratio);
    Engine::Routine DelaySetItemRoutine(int32_t id, float delay);
    Engine::Routine ElectricShockRoutine(float time);
    void ShowElectricShock(float time);
    void RemoveElectricEffect();

    void Unsubscribe();
    void SendToOthers(const char* method, const Corvid::Network::Value& arguments);
    void SendToAll(const char* method, const Corvid::Network::Value& arguments);
    void Refuse(ItemRequestRefusal reason, const char* request);

    // The item object of the last accepted use: a second use of it is refused.
    ItemRef lastUsedItem;
    // Game time of the last accepted use of each cooled-down item id (the phone's cool-down is only
    // shown there).
    std::vector<std::pair<int32_t, double>> lastCooledUse;
    // The server takes the item view back (the phone should have handed it over before the use).
    void TakeItemViewBack(IPlayerItem& item);
    // A use the server refused: the object would otherwise stay for the level.
    void DestroyRefused(IPlayerItem& item);
    double lastGenRequest = -1.0;
    Engine::RoutineHandle electricShockRoutine;
    bool electricShockShown = false;
    uint64_t serverGameStartSubscription = 0;
    uint64_t cameraAnimationSubscription = 0;
    uint64_t levelCompletedSubscription = 0;
    Engine::Ref<CharacterInput> subscribedInput;
    int itemStartPressListener = 0;
    int itemEndPressListener = 0;
    std::array<uint32_t, static_cast<size_t>(ItemRequestRefusal::Count)> refusals{};
    Corvid::Network::RateLimitedLog refusalLog;
};

} // namespace Wobbly
