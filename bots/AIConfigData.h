#pragma once
// The tuning of one bot strength in one level: the probabilities the bot inputs and the hint volumes
// throw their dice with. A content asset; each level with bots lists three, Strong, Medium, Weak.
// Two values are shared by every bot of the process.
#include "engine/assets/FieldVisitor.h"

#include <memory>
#include <string_view>

namespace Wobbly
{

class AIConfigData
{
public:
    // The starting attack chance of every automatic attack behaviour.
    static inline float AttackProbability = 0.05f;
    // The arrival distance of the generic bot input; a write through any input changes it for all.
    static inline float CheckDistance = 1.5f;

    // The tuning assets of the three strengths, Strong, Medium, Weak, by address.
    static constexpr const char* kLevelAssets[3] = {"AIConfigData_Strong", "AIConfigData_Medium",
                                                    "AIConfigData_Weak"};

    // A jump volume's chance of a single jump (also the level-32 input's jump to a far floor).
    float firstJump = 0.9f;
    // A jump volume's chance of a double or big jump.
    float doubleJump = 0.9f;
    // A wait volume's share of bots that run on (what the two below leave).
    float waitRun = 0.05f;
    // A wait volume's chance to jump and double-jump out of the wait.
    float waitDoubleJump = 0.1f;
    // A wait volume's chance to stop and wait (also the level-32 input's stop on the doll's warning).
    float waitReallyWait = 0.85f;
    // The ball-game director's scale of a goalkeeper's defend area.
    float defendAreaScale = 1.2f;
    // The level-9 input's chance, every 3 s, to wander for 1 s.
    float beFool = 0.0f;

    // True when a uniform draw from [0, 1] is below the probability.
    static bool GetDice(float probability);
    // The asset at a content address (through the catalogue); null, with the error logged, when none.
    static std::shared_ptr<const AIConfigData> Load(std::string_view address);

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
