#pragma once
// The capture point of the team levels: level gear on the first gear base whose trigger volume counts,
// per team, the characters standing in it. On the battle server a tick advances an occupation timer by
// who is present; at `occupyTime` the point gets a new owner and OccupyComplete tells the subclass. The
// timer itself never travels: the server sends the rate mode ("RpcUpdateProgressClient") whenever it
// changes, and each client advances its own copy of the timer from the mode alone.
//
// Team index of a character: the team flow's member table when the rule object is the team flow, the
// character's `groupId` on the bulb flow, otherwise 1 for an object named with "Guard" and 0 else.
// An index outside `teamMemberCount` is logged and that character is not counted. A counted character
// that stops playing while inside (left, eliminated, deactivated) is counted out with the team it came
// in with at the next tick. Main thread only.
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Wobbly
{

class ITeamFlow;
class PlayerBase;

class OccupyGearBase : public CorvidGearBase
{
public:
    // Progress modes sent with "RpcUpdateProgressClient"(shouldIncrease, speedIndex).
    static constexpr int32_t kFrozenIndex = 10;
    static constexpr int32_t kDecayIndex = 0;
    static constexpr int32_t kDrainIndex = -1;
    static constexpr int32_t kRefillIndex = -2;
    static constexpr int32_t kHoldIndex = -3;

    OccupyGearBase();
    ~OccupyGearBase() override;

    // ---------------- engine and gear hooks ----------------
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void OnPlayerEnterServer(PlayerBase& player) override;
    void OnPlayerExitServer(PlayerBase& player) override;

    // ---------------- operations ----------------
    void OnServerGameStart();
    // The team of the present character who entered earliest (strictly before now), or -1.
    int32_t GetNextAvailableTeamIndex() const;
    // Server: the mode to the clients.
    void RpcClientProgress(bool shouldIncrease, int32_t speedIndex);
    // Client handler.
    void RpcUpdateProgressClient(bool shouldIncrease, int32_t speedIndex);

    bool IsOccupied() const { return isOccupied; }
    float occupyProgress() const { return occupyTime > 0.0f ? timer / occupyTime : 0.0f; }
    // The team flow when it is the rule object, else null.
    static ITeamFlow* GFM_T();
    // The team index of a character as this point reads it.
    int32_t TeamIndexOf(const PlayerBase& character) const;
    // Team-index refusals of all capture points (logged and counted).
    static uint64_t RefusedTeamIndices();

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    bool _gameStart = false;
    std::vector<int32_t> teamMemberCount;
    // Entry times by character in the order they entered.
    std::vector<std::pair<Engine::Ref<PlayerBase>, float>> playerEnterTime;
    std::vector<int32_t> PlayerInOccupyNR;
    float timer = 0.0f;
    bool isOccupied = false;
    bool canReOccupy = false;                                             // level data
    bool needEmptyOccupy = false;                                         // level data
    float occupyTime = 8.0f;                                              // level data
    float emptyOccupySpeed = 1.0f;                                        // level data
    std::array<float, 5> multiOccupySpeed{-2.0f, 1.0f, 1.5f, 1.8f, 2.0f}; // level data
    int32_t occupierTeamIndex = -1;
    int32_t preOccupierTeamIndex = -1;
    int32_t occupyOwner = -1;
    float lastTimer = -1.0f;
    bool lastFrameShouldIncrease = false;
    int32_t lastFrameMemeberCount = 0;
    bool lastFrameShouldEmptyOccupy = false;
    bool lastFrameShouldStayOccupy = false;
    bool isOccupyCompleteOnClient = false;
    bool shouldIncreaseOnClient = false;
    int32_t speedIndexOnClient = -1;
    float lastTimerOnClient = 0.0f;

    CORVID_RPC_CLASS(OccupyGearBase, CorvidGearBase, CORVID_RPC(RpcUpdateProgressClient))

protected:
    virtual void OccupyEnter() {}
    virtual void OccupyExit() {}
    virtual void OccupyComplete(int32_t lastOwner, int32_t currentOwner)
    {
        (void)lastOwner;
        (void)currentOwner;
    }
    virtual void OccupyStay(bool timerUpdate) { (void)timerUpdate; }

    // The game clock of entry times.
    static float GameClock();
    float EnterTimeOf(const PlayerBase& character) const;

private:
    // A number counted in, with the character and the team it came in with (-1: listed, not counted).
    struct Counted
    {
        int32_t nr = 0;
        Engine::Ref<PlayerBase> character;
        int32_t team = -1;
        // The tutorial guide, counted without the roster.
        bool guide = false;
    };

    bool IgnoresEntries() const;
    bool TeamInRange(int32_t team) const;
    void CountOut(size_t countedIndex, int32_t team);
    void RemoveEnterTime(const PlayerBase* character);
    // Counts out whoever stopped playing while inside.
    void DropGoneCharacters();
    void NeutralisingTick(float deltaTime);
    void CaptureTick(float deltaTime);
    int32_t CountOf(int32_t team) const;

    std::vector<Counted> _counted;
    uint64_t _gameStartSubscription = 0;
};

} // namespace Wobbly
