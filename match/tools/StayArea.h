#pragma once
// A test volume that scores whether a bot stayed inside for the expected time. The first bot collider
// (tagged "Player", carrying a bot input) that enters starts the clock; when such a collider leaves, or
// stopTime is called, the clock stops for good and the score is 100 when the stay lies strictly
// between `expectMin` and `expectMax` seconds, else 0. Later visits keep that score.
#include "match/tools/TestBase.h"

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class StayArea : public TestBase
{
public:
    static constexpr int32_t kPassPoint = 100;

    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // Starts the clock by hand, as an entering bot does.
    void startTime();
    // Stops the clock and scores the stay, as a leaving bot does.
    void stopTime();
    // No score and no stay; the clock stops. A volume that has scored stays locked.
    void initTest() override;

    void Fields(Engine::FieldVisitor& f);

    float expectMin = 0.0f;
    float expectMax = 0.0f;
    float duringTime = 0.0f;
    bool startTimeTrigger = false;
    bool triggerLock = false;

private:
    static bool IsBot(const Engine::Collider& collider);
};

} // namespace Wobbly
