#pragma once
// The base of items that act on their own user for a time. The server's use (`OnUsed`) starts the
// lifetime and sends "RpcUseClient"; every client applies the effect (`Use`) one frame later; at the
// end of the lifetime the server destroys the object over the network and every peer's copy undoes the
// effect (`DoClean`) once, also when the buff is cut short (overridden, switched off, level clean-up).
//
// A dedicated server never runs `Use`. So that the characters it simulates (bots and command-driven
// humans) get the effect on their authoritative walker too, and their phones see no correction, the
// server runs the walker part of the buff (`UseWalker`) a frame after `OnUsed` for those characters;
// `DoClean` undoes it (`CleanWalker`) only where it was applied.
#include "gear/core/GearMessageRelay.h"
#include "items/ItemBase.h"
#include "match/common/GamePlayerInfoStruct.h"

#include <vector>

namespace Wobbly
{

class ItemBuffBase : public ItemBase
{
public:
    static constexpr const char* kWaitToUseRoutine = "WaitToUse";
    static constexpr const char* kWaitToCleanRoutine = "WaitToClean";

    // ---------------- operations ----------------
    void OnUsed() override;
    void RpcUse();
    void RpcUseClient();
    // Records a character the buff reached (on the peer that controls the item view).
    void AddTriggerPlayer(PlayerBase* player);
    // Runs `DoClean` once.
    void Clean();
    bool Cleaned() const { return cleaned; }

    // The client's effect; the undo, safe where `Use` never ran.
    virtual void Use() = 0;
    virtual void DoClean() = 0;

    // ---------------- hooks ----------------
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    void Fields(Engine::FieldVisitor& f);

    float liveTime = 0.0f;
    std::vector<GamePlayerInfoStruct> _EffectPlayerList;

    CORVID_RPC_CLASS(ItemBuffBase, ItemBase, CORVID_RPC(RpcUseClient))

protected:
    // The walker part of the effect and its undo; the base changes nothing.
    virtual void UseWalker(AdvancedWalkerController& walker) { (void)walker; }
    virtual void CleanWalker(AdvancedWalkerController& walker) { (void)walker; }
    // For `Use`: applies the walker part where the owner is simulated on this peer.
    void ApplyWalkerHere();
    // For `DoClean`: undoes the walker part when this peer applied it.
    void RevokeWalkerHere();
    bool WalkerApplied() const { return walkerApplied; }

private:
    Engine::Routine WaitToUse();
    Engine::Routine WaitToClean();
    Engine::Routine WaitToUseOnServer();
    // The server simulates the owner's movement (a bot, or a human driven by commands).
    bool ServerSimulatesOwner() const;
    void SendAffectedPlayers();

    bool cleaned = false;
    bool walkerApplied = false;
};

} // namespace Wobbly
