#pragma once
// A duck of the duck level: a small bot character that is no participant (no profile, not in the
// roster). The duck cannon spawns it on the battle server and may first run it along a smooth path;
// then its own input (`NpcCharacterInputDuck`) makes it idle and flee. A duck worth more than 3 points
// is golden on every peer ("TurnGold4Client"); the duck gate credits its score. A special attack makes
// it hop; jump attacks and knock-downs do not apply to it. Characters outlive their level scene; a duck
// does not: the server removes it when the level it was spawned in is unloaded.
//
// `Duck_AI::Bots()` is how the cannon spawns, paths and counts ducks; the bots' registration installs it
// together with the gear's duck test. Main thread only.
#include "bots/NpcBehaviour.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/modes/party/PartyLinks.h"
#include "player/character/Player_AI.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Material;
class Object;
} // namespace Engine

namespace Wobbly
{

class IDuckBots;
class NpcCharacterInputDuck;
class SmoothPath;

// Registers the duck and scene-NPC characters and the duck input, and installs the ducks' side of the
// duck cannon and of the gear's duck test.
void RegisterDuckCharacters();

class Duck_AI : public Player_AI, public IOwnInputCharacter, public IDuckGateDuck
{
public:
    enum class PositionUnits : int32_t
    {
        // The whole path is 0 to 1.
        Normalized = 0,
    };
    static constexpr const char* kLookAddress = "smallDuck_ai";
    static constexpr int32_t kGoldAbove = 3;
    static constexpr float kPathEnd = 0.99f;

    // Duck objects alive in the process.
    static inline int32_t instanceCount = 0;
    // The score the cannon gives the ducks created from now on; none keeps the template's.
    static inline std::optional<int32_t> templateScore;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnStartServer() override;
    void OnStartClient() override;
    // A special attack: one hop. Jump attacks: nothing.
    void BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker) override;
    void BeJumpAttacked(PlayerBase& attacker, Engine::Vector3 knockBack) override;
    // Only removes the ragdoll.
    void SetRagdollMaster() override;
    void CreateAvatarOnServer() override;

    // IDuckGateDuck
    int32_t DuckScore() const override { return duckScore; }
    std::vector<PlayerBase*> WarningAreaPlayers() const override;

    // Server, right after the spawn: runs the duck along the path (a null path is stored, nothing moves).
    void SetPath(SmoothPath* path);
    // One frame of the path run; false once the run is over.
    bool StepPath(float deltaTime);
    void TurnGold();
    void TurnGold4Client();
    bool IsGold() const { return _gold; }
    NpcCharacterInputDuck* Input() const;

    void Fields(Engine::FieldVisitor& f);

    // The cannon's side of the ducks.
    static IDuckBots& Bots();

    float m_Speed = 1.0f;
    float m_Position = 0.0f;
    Engine::Ref<SmoothPath> m_Path;
    PositionUnits m_PositionUnits = PositionUnits::Normalized;
    mutable Engine::Ref<NpcCharacterInputDuck> input;
    std::shared_ptr<Engine::Material> GoldMaterial;
    int32_t duckScore = 1;
    // Parts of the template only a locally controlled character needs, removed on clients.
    std::vector<Engine::Ref<Engine::Object>> LocalPlayerOnly;

    CORVID_RPC_CLASS(Duck_AI, Player_AI, CORVID_RPC_SERVER_ONLY(TurnGold4Client))

private:
    void SmallDuckLook();
    void RemoveRagdoll();
    // The level the duck was spawned in has gone: so does the duck (server).
    void LeaveWithLevel();
    void PaintGold();
    Engine::Routine PathRun();

    bool _gold = false;
    bool _counted = false;
    std::string _levelScene;
    int _unloadListener = 0;
    Engine::RoutineHandle pathRoutine;
};

} // namespace Wobbly
