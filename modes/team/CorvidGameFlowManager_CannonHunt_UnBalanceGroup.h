#pragma once
// The cannon level: the four-people team mans cannons (item 1020, without limit) and the twelve-people
// team runs for cover. The cannon's laser shot reports its hits on the server (`ICannonHuntFlow`); a
// hit of a runner by an operator, while the level plays, puts the runner out at once. The teams stand
// on the start points of groups 0 (runners) and 1 (operators) and take those group ids. A phone
// operator's controls and camera are set by "FourPeopleTeamSetting" on its own phone. Medals: 36 for
// the level's first hit, 34 for the operators tied at the most hits, 35 for every runner left. Main
// thread only.
#include "items/HuntLinks.h"
#include "modes/team/CorvidGameFlowManager_UnBalanceGroup.h"

#include <cstdint>
#include <unordered_map>

namespace Wobbly
{

// The operator's camera and buttons on a phone, through the battle presentation, which installs it;
// absent on a dedicated server, the steps are skipped.
class ICannonHuntPresentation
{
public:
    virtual ~ICannonHuntPresentation() = default;
    // The follow camera's horizontal orbit between the two angles, in degrees.
    virtual void LimitOrbit(float minDegrees, float maxDegrees) = 0;
    // The follow camera locked, not wrapping, its top, middle and bottom orbits at those heights and
    // every orbit aimed at that offset.
    virtual void LockCannonCamera(float top, float middle, float bottom, Engine::Vector3 aimOffset) = 0;
    virtual void SetJumpAndAttackButtons(bool enabled) = 0;

    static ICannonHuntPresentation* Current() { return current; }
    static void SetCurrent(ICannonHuntPresentation* presentation) { current = presentation; }

private:
    static inline ICannonHuntPresentation* current = nullptr;
};

class CorvidGameFlowManager_CannonHunt_UnBalanceGroup : public CorvidGameFlowManager_UnBalanceGroup,
                                                        public ICannonHuntFlow
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_CannonHunt_UnBalanceGroup";
    static constexpr int32_t kRunnerGroup = 0;
    static constexpr int32_t kOperatorGroup = 1;
    static constexpr int32_t kCannonItem = 1020;
    static constexpr uint32_t kMostHitsMedal = 34;
    static constexpr uint32_t kSurvivorMedal = 35;
    static constexpr uint32_t kFirstHitMedal = 36;
    static constexpr float kOrbitLimit = 90.0f;
    static constexpr float kOrbitLimitDelay = 0.4f;

    void DoCameraAnimation() override;
    void DoGameStart() override;
    void DoGameOver() override;
    void OnClientGameStart() override;

    // Server: a laser shot's hit; counted only for an operator hitting a runner while Gaming.
    void OnAttacking(PlayerBase& attacker, PlayerBase& hit) override;
    int32_t HitsOf(const PlayerBase& character) const;

    // ---------------- client handlers ----------------
    void RpcPlayerCaught(int32_t viewId);
    void FourPeopleTeamSetting(int32_t viewId);

    bool isFirstKill = true;
    // Hits not counted (outside Gaming, or not an operator hitting a runner).
    int32_t ignoredHits = 0;

    CORVID_RPC_CLASS(CorvidGameFlowManager_CannonHunt_UnBalanceGroup, CorvidGameFlowManager_UnBalanceGroup,
                     CORVID_RPC_SERVER_ONLY(RpcPlayerCaught), CORVID_RPC_SERVER_ONLY(FourPeopleTeamSetting))

private:
    Engine::Routine LimitOrbitLater();

    // Hits by the operator's uid.
    std::unordered_map<uint64_t, int32_t> _hits;
};

} // namespace Wobbly
