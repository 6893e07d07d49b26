#pragma once
// The ball game's bot director on the battle server: at the start of play it collects the attackers
// (state Chase) and goalkeepers (state Goaltender) and gives each goalkeeper its side's next defend
// volume; every physics step while the level plays it sends each attacker to where a ball will be one
// second later, spreading the attackers over the balls, and each goalkeeper to its volume's defend
// point. The ball flow hands it every emitted ball. Per step it allocates nothing.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "modes/field/BallBotDirector.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class DefendArea;
class NpcCharacterInput;

class NpcReviseTarget : public Engine::Component, public IBallBotDirector
{
public:
    static constexpr const char* TypeName = "NpcReviseTarget";
    // How far ahead a ball's position is predicted, in seconds.
    static constexpr float PREDICTION_TIME = 1.0f;
    // Attack targets' x wraps by this remainder.
    static constexpr int32_t ATTACK_AREA_LIMIT = 70;
    // The extra cost of a ball for every attacker already sent to it.
    static constexpr float kTakenBallCost = 20.0f;
    static constexpr float kNoBallCost = 9999.0f;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnPhysicsStep() override;

    // Collects the attackers and goalkeepers of the playing participants, and scales the volumes.
    void OnServerGameStart();
    // Drops balls that are gone.
    void PruneBalls();
    // The attackers' and goalkeepers' targets of this step.
    void ReviseTargets();
    // The predicted position of the cheapest ball for an attacker at `position`; its counter goes up.
    Engine::Vector3 GestCloserBall(std::vector<float>& counters, Engine::Vector3 position) const;

    void AddBall(Engine::SceneObject& ball) override;
    bool HasBall() const override { return !balls.empty(); }

    void Fields(Engine::FieldVisitor& f);

    std::vector<Engine::Ref<NpcCharacterInput>> npcAttacks;
    std::vector<Engine::Ref<NpcCharacterInput>> npcGoaltenders;
    std::vector<Engine::Ref<Engine::SceneObject>> balls;
    std::vector<Engine::Ref<DefendArea>> defendAreasRed;
    std::vector<Engine::Ref<DefendArea>> defendAreasBlue;

private:
    EventSubscriptions _events;
    // One counter per ball, refilled each step.
    std::vector<float> _counters;
};

} // namespace Wobbly
