#pragma once
// The predicted-command behaviour of a human character. On the owning phone it turns the input source
// into one `PlayerCommandInput` per tick and executes it at once on the command walker; the battle
// server executes the same inputs authoritatively; the owner compares its result of a tick with the
// server's and, beyond small tolerances, restores the server's state and replays the later ticks.
// Only the continuous part of control travels as commands; one-off actions are remote calls.
#include "net/objects/commands/CommandBehaviour.h"
#include "player/commands/PlayerCommandInput.h"
#include "player/commands/PlayerCommandResult.h"

namespace Engine
{
class FieldVisitor;
class RagdollBehaviour;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerControllerCmd;
class CharacterKeyboardInput;
class Player;
class TurnTowardControllerVelocity;
class TurnTowardControllerVelocityCmd;

class PlayerCommandController
    : public Corvid::Network::CommandBehaviour<PlayerCommandInput, PlayerCommandResult>
{
public:
    // Rotations whose dot product exceeds this count as equal.
    static constexpr float kSameRotationDot = 0.999999f;

    float allowedPosDiff = 0.01f;
    float allowedVecDiff = 0.002f;
    float allowedRotDiff = 0.01f;

    // The checks a corrected tick failed (a tick may fail several), counted at each correction this
    // behaviour's comparison asked for.
    struct CorrectionCauses
    {
        int64_t corrections = 0;
        int64_t state = 0;
        int64_t position = 0;
        int64_t velocity = 0;
        int64_t rotation = 0;
        int64_t control = 0;
    };
    const CorrectionCauses& Causes() const { return causes; }

    bool LostBalance() const { return lostBalance; }
    void SetLostBalance(bool value) { lostBalance = value; }
    bool GoodToJump() const { return goodToJump; }
    bool Initialised() const { return initialised; }
    bool RagdollFrozen() const { return ragdollFrozen; }

    // The angle between two rotations in degrees: 0 above kSameRotationDot, else 2 acos |dot|.
    static float RotationAngle(Engine::Quaternion a, Engine::Quaternion b);
    // The comparison of a local and a server result with the tolerances.
    bool ResultsEqual(const PlayerCommandResult& local, const PlayerCommandResult& server) const;
    // The checks of ResultsEqual that fail, as a mask of kState, kPosition... (0: equal).
    uint32_t Mismatch(const PlayerCommandResult& local, const PlayerCommandResult& server) const;
    static constexpr uint32_t kState = 1;
    static constexpr uint32_t kPosition = 2;
    static constexpr uint32_t kVelocity = 4;
    static constexpr uint32_t kRotation = 8;
    static constexpr uint32_t kControl = 16;

    void OnBegin() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    void Fields(Engine::FieldVisitor& f);

    // --- the command layer's steps (public for tests) ---
    void SimulateController(PlayerCommandInput& input, bool& isMilestoneFrame) override;
    void ExecuteCommand(CommandType& command, bool resetState, bool isResimulate,
                        bool& isMilestoneFrame) override;
    void CollectResult(PlayerCommandResult& result, bool isResimulate) override;
    bool LocalAndRemoteResultEqual(const CommandType& command) override;
    bool SkipAllCorrection() override;
    void BeforeCorrection() override;
    void AfterCorrection() override;

protected:
    Corvid::Network::InputCheck SanitizeInput(PlayerCommandInput& input) override;
    void HoldInput(PlayerCommandInput& input) override;
    void DoSimulate(int32_t, int32_t, bool) override {}
    // The body keeps still through physics steps without a tick and gets its velocity back for the
    // next: the character moves only by the ticks its phone's inputs ran.
    void ServerHold(bool hold) override;

private:
    void Initialise();
    void Switch(bool on);
    bool OnBattleServer() const;

    Player* player = nullptr;
    AdvancedWalkerControllerCmd* controller = nullptr;
    CharacterKeyboardInput* characterInput = nullptr;
    Engine::Rigidbody* rigidBody = nullptr;
    Engine::Transform* trans = nullptr;
    Engine::RagdollBehaviour* ragdollBehaviour = nullptr;
    TurnTowardControllerVelocityCmd* turnCmd = nullptr;
    TurnTowardControllerVelocity* turn = nullptr;
    bool initialised = false;
    bool goodToJump = true;
    bool lostBalance = false;
    bool ragdollFrozen = false;
    bool held = false;
    Engine::Vector3 heldVelocity;
    Engine::Vector3 heldAngularVelocity;
    CorrectionCauses causes;
    uint32_t lastMismatch = 0;
    int loseBalanceListener = 0;
    int regainBalanceListener = 0;
};

} // namespace Wobbly
