#pragma once
// The bot input of the hunt levels. The bot roams: every 4 s it heads 40 units along one of eight
// compass directions (starting from a random one), taking the first destination that lies within 52
// units of the world's origin and that the navigation mesh connects, else the origin. Once a second it
// looks at the characters in its warning volume: a hunter (group 1) goes for a hunted character
// (group 0) and, once the level has started the hunt, attacks when it can; a hunted bot flees 40 units
// away from the hunters it sees. Server only.
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/WarningArea.h"
#include "engine/scene/Ref.h"
#include "match/HuntBotLinks.h"

#include <array>
#include <cstdint>

namespace Wobbly
{

enum class HuntState : int32_t
{
    FreeMove = 0,
    Hunt = 1,
    Escape = 2,
};

class NpcCharacterInputHunt : public NpcCharacterInput, public IHuntBotInput
{
public:
    static constexpr std::array<int32_t, 16> _angles = {0, 45, 90, 135, 180, 225, 270, 315,
                                                        0, 45, 90, 135, 180, 225, 270, 315};
    static constexpr float _radius = 40.0f;
    // A roaming destination lies at most this far from the world's origin.
    static constexpr float kRoamLimit = 52.0f;
    static constexpr float kPathPeriod = 4.0f;
    static constexpr float kStartWarningRadius = 19.0f;
    static constexpr int32_t kHunterGroup = 1;
    static constexpr int32_t kHuntedGroup = 0;

    void Start() override;
    void OnFrame() override;

    // The warning volume's radius; 4 without a sphere or without a volume. Writing needs a volume.
    float WarningRadius() override;
    void SetWarningRadius(float radius) override;
    void SetAttackInterval(float seconds) override { attackInterval = seconds; }
    HuntState GetHuntState() const { return _huntState; }
    WarningArea* Warning() const { return _warningArea.Get(); }

    // A roaming destination from the bot's position (see above).
    Engine::Vector3 RoamingDestination();
    // The point 40 units from the bot away from the given hunters' sum of directions (the bot's own
    // position when they cancel out).
    Engine::Vector3 EscapePoint(Engine::Vector3 awayFromSum) const;
    // One hunt decision: hunt, flee or roam by what the warning volume holds; a hunter may attack.
    void HuntDecision();

    float attackIntervalTick = 0.0f;
    float attackInterval = 1.0f;
    // Set when the level flow formats its bots' states; hunters attack only after it.
    bool isHuntStart = false;

private:
    Engine::Routine PathRoutine();

    Engine::Ref<WarningArea> _warningArea;
    HuntState _huntState = HuntState::FreeMove;
};

} // namespace Wobbly
