#pragma once
// The input of a duck of the duck level (`Duck_AI`). The duck idles, now and then taking a short roam
// of 18 units along one of eight compass directions; when players come into its warning volume it
// flees from them after a random reaction delay, and calms down again after another one. One chaser:
// it runs 18 units straight away; two or more: it steps 9 units toward their sum and is confused
// (deaf) for 2 s. Every 0.2 s it may hop away when somebody stands in its small jump volume.
//
// The warning volume also tells the duck gate whom to credit and the players' tree tasks whether the
// duck is pressed by several. Server only; the per-frame step allocates nothing.
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/WarningArea.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "player/respawn/RespawnServices.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Wobbly
{

enum class DuckState : int32_t
{
    Idle = 0,
    Escape = 1,
};

class NpcCharacterInputDuck : public NpcCharacterInput, public IDuckCharacterInput
{
public:
    static constexpr std::array<int32_t, 16> _angles = {0, 45, 90, 135, 180, 225, 270, 315,
                                                        0, 45, 90, 135, 180, 225, 270, 315};
    static constexpr float _radius = 18.0f;
    static constexpr float kCheckPeriod = 0.2f;
    static constexpr float kRoamChance = 0.05f;

    NpcCharacterInputDuck();

    void Start() override;
    void OnFrame() override;

    DuckState duckState() const { return _duckState; }
    // The delayed change: ignored while another change waits for its delay.
    void SetDuckState(DuckState state);
    // More than one character in the warning volume.
    bool ControlledByMultiPlayer() const;
    // The warning volume's radius; 4 without a sphere or volume. Writing needs a volume.
    float WarningRadius();
    void SetWarningRadius(float radius);
    WarningArea* Warning() const { return _warningArea.Get(); }
    WarningArea* JumpWarning() const { return _warningJumpArea.Get(); }
    bool Lost() const { return _lost; }
    bool ChangeWaiting() const { return routineTiming; }

    // One of the eight compass points 18 units away that the navigation mesh connects, else the origin.
    Engine::Vector3 RoamingDestination();
    // One wake-up of the check routine: the evasive jump, then an idle duck's stand-or-roam.
    void Check();

    void Fields(Engine::FieldVisitor& f);

    float _escapeRadius = 18.0f;
    float _escapeRadius4MultiPlayer = 9.0f;
    float startEscapeDelay = 1.0f;  // template data
    float endEscapeDelay = 2.0f;    // template data
    float warningAreaRadius = 6.0f; // template data
    float jumpAreaRadius = 1.5f;    // template data
    float jumpProbability = 0.2f;   // template data
    Engine::Ref<WarningArea> _warningArea;
    Engine::Ref<WarningArea> _warningJumpArea;
    Engine::RoutineHandle delayRoutine;
    bool routineTiming = false;
    // The current escape point (a position); zero means none.
    Engine::Vector3 escapeDirection;
    // From the duck to each chaser, refilled each step.
    std::vector<Engine::Vector3> playerChasingDuck;
    // The view id of the first character ever collected as a chaser; never reset.
    int32_t firstControlledPlayerViewId = -1;
    bool _lost = false;
    float _lostTime = 2.0f;
    float _lostTickTime = 0.0f;

private:
    Engine::Routine CheckRoutine();
    Engine::Routine ChangeRoutine(DuckState state);
    // Collects the chasers the warning volume holds into `playerChasingDuck`.
    void CollectChasers();

    DuckState _duckState = DuckState::Idle;
};

} // namespace Wobbly
