#pragma once
// What the capture gear asks of the classes that lie above it (the bulb, team and tutorial level flows,
// the occupy bots' input): small interfaces those classes implement when they land. The level flow is
// reached as the current rule object (`CorvidGameFlowManager::instance`) asked for the interface; a bot
// input as a component of the character. Tests install doubles. Main thread only.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class Material;
}

namespace Wobbly
{

class Bulb;
class CorvidGameFlowManager;
class PlayerBase;

// The light-bulb levels' rule object. Server calls unless said.
class IBulbFlow
{
public:
    virtual ~IBulbFlow() = default;
    // While Gaming: the points go to the team (negative points take them away).
    virtual void AddGroupPoint(int32_t points, int32_t teamIndex) = 0;
    // A player's personal score; ignored for a number of 0 or less.
    virtual void AddRelatePlayerScore(int32_t playerNr, int32_t score) = 0;
    // The fastest-return record of a character (a home-gate arrival).
    virtual void AddRelese(PlayerBase& character) = 0;
    // Adds to the character's recorded value for the re-capture medal.
    virtual void AddRelese(PlayerBase& character, int32_t amount) = 0;
    // A home-gate arrival of a team member.
    virtual void ReportGoal(int32_t teamIndex, int32_t viewId) = 0;
    // Every peer: the team's glow colour, transparent out of range.
    virtual Engine::Color GetEmissionColor(int32_t teamIndex) const = 0;
    // The character's `groupId`.
    virtual int32_t GetPlayerTeamIndex(const PlayerBase& character) const = 0;
    // The number of team records (`teamGroups`).
    virtual int32_t TeamCount() const = 0;

    // The current rule object when it is the bulb flow, else null.
    static IBulbFlow* Current();
};

// The team levels' rule object.
class ITeamFlow
{
public:
    virtual ~ITeamFlow() = default;
    // Ignored for index -1 or outside Gaming.
    virtual void AddGroupPoint(int32_t points, int32_t teamIndex) = 0;
    // Ignored for 0.
    virtual void AddRelatePlayerScore(int32_t playerNr, int32_t score) = 0;
    // 0 to 3 from the team-member table; -1 for a character that is not a member.
    virtual int32_t GetPlayerTeamIndex(const PlayerBase& character) const = 0;
    // Every peer: the team's glow and body materials, null out of range.
    virtual std::shared_ptr<Engine::Material> GetEmissionMateral(int32_t teamIndex) const = 0;
    virtual std::shared_ptr<Engine::Material> GetTeamMateral(int32_t teamIndex) const = 0;

    // The current rule object when it is a team flow other than the bulb flow, else null.
    static ITeamFlow* Current();
};

// The tutorial's rule object (flow type Newbie).
class INewbieFlow
{
public:
    virtual ~INewbieFlow() = default;
    // The tutorial's lit-bulb material.
    virtual std::shared_ptr<Engine::Material> bulbEmissionMateral() const = 0;

    // The current rule object when its flow type is Newbie and it is the tutorial flow, else null.
    static INewbieFlow* Current();
};

// The tutorial guide's input marks its character (the capture point counts it without the roster).
class IGuideCharacterInput
{
public:
    virtual ~IGuideCharacterInput() = default;
};

enum class OccupyState : int32_t
{
    Find = 0,
    RandomMove = 1,
    Occupy = 2,
};

// The occupy bot's input, a component of a bot character.
class IOccupyBotInput
{
public:
    static constexpr float randomMoveTimeLimit = 2.0f;

    virtual ~IOccupyBotInput() = default;
    virtual OccupyState GetOccupyState() const = 0;
    // Asked for Find, the input passes only half of the time and otherwise moves at random (clearing
    // its bulb); other states are stored as given.
    virtual void SetOccupyState(OccupyState state) = 0;
    virtual Bulb* GetBulb() const = 0;
    virtual void SetBulb(Bulb* bulb) = 0;
    virtual float GetRandomMoveTimer() const = 0;
    virtual void SetRandomMoveTimer(float seconds) = 0;
    // A navigation path to the target, which the bot then follows.
    virtual void ResetTarget(Engine::Vector3 target, bool usingOffset) = 0;
};

namespace CaptureFlow
{
// The rule object, or null.
CorvidGameFlowManager* RuleObject();
// The rule object exists and plays.
bool IsGaming();
} // namespace CaptureFlow

} // namespace Wobbly
